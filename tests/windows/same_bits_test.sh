#!/usr/bin/env bash
# The Windows level tool (zugkraft-lvl.exe replay under Wine) against the
# desktop's zugkraft-lvl replay: every shipped level with its solution, every
# case the desktop's replay tests replay (test_level_tool writes them out),
# and the playthrough test's level with its solution must give the same
# output to the last byte, the same messages and the same exit status. The
# level files are named by their UTF-8 names ("26 Käfig.mvq"), which reach
# the Windows tool as wide arguments.
# Usage: same_bits_test.sh DESKTOP_BIN SOURCE_DIR WINDOWS_BUILD_DIR
set -uo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
tool=$build/bin/zugkraft-lvl.exe
# shellcheck source=tests/windows/wine_env.sh
source "$src/tests/windows/wine_env.sh"
tmp=$(mktemp -d /tmp/zk-win-same-bits-XXXXXX)
trap 'wine_env_stop; rm -rf "$tmp"' EXIT
wine_env_init "$build" || exit 1

cases=0 differing=0
# same LABEL DIR LEVEL INPUT: one replay by both, from DIR.
same() {
  local label=$1 dir=$2 level=$3 input=$4
  cases=$((cases + 1))
  (cd "$dir" && "$desktop/zugkraft-lvl" replay "$level" "$input" >"$tmp/desktop.out" 2>"$tmp/desktop.err"
   echo "exit $?" >>"$tmp/desktop.err")
  (cd "$dir" && wine "$tool" replay "$level" "$input" >"$tmp/win.out" 2>"$tmp/win.err"
   echo "exit $?" >>"$tmp/win.err")
  if ! cmp -s "$tmp/desktop.out" "$tmp/win.out" || ! cmp -s "$tmp/desktop.err" "$tmp/win.err"; then
    differing=$((differing + 1))
    echo "same_bits: $label replays differently on Windows:"
    diff "$tmp/desktop.out" "$tmp/win.out" | head -n 6
    diff "$tmp/desktop.err" "$tmp/win.err" | head -n 4
  fi
}

shipped=0
for solution in "$src"/levels/*.solution; do
  name=$(basename "$solution" .solution)
  same "$name" "$src/data/lvl" "$name.mvq" "$solution"
  shipped=$((shipped + 1))
done

mkdir "$tmp/cases"
ZK_REPLAY_CASES=$tmp/cases "$desktop/test_level_tool" --gtest_filter='Replay.*' >"$tmp/gtest.log" 2>&1 ||
  { cat "$tmp/gtest.log"; echo "same_bits: the desktop's replay tests fail"; exit 1; }
tests=0
for level in "$tmp"/cases/*.mvq; do
  [ -e "$level" ] || break
  same "replay test case $(basename "$level" .mvq)" "$tmp/cases" "$(basename "$level")" "$(basename "$level" .mvq).txt"
  tests=$((tests + 1))
done

same "playthrough test" "$src/tests/e2e/lvl" "01 Zieh.mvq" "$src/tests/faults/01 Zieh.solution"

echo "same_bits: $cases replays ($shipped shipped solutions, $tests replay test cases, 1 playthrough), $differing differ"
[ "$shipped" -gt 0 ] && [ "$tests" -gt 0 ] && [ "$differing" -eq 0 ]
