#!/usr/bin/env bash
# The solver's background job built for the web (zugkraft-solve-node, under
# node: slices on Emscripten fibers) on a few shipped levels: it must find
# what the same search finds without slices (the program checks that), and
# the desktop's zugkraft-lvl replay must complete its input in the time it
# names. (The search breaks ties between equal scores as the C++ library's
# sort does, so the web build may find another input than the desktop.)
# Usage: solve_same_test.sh DESKTOP_BIN SOURCE_DIR SOLVE_NODE_JS
set -uo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
web_solve=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
tmp=$(mktemp -d /tmp/zk-solve-same-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

failed=0
for level in "01 Erster Zug" "06 Umweg"; do
  (cd "$src/data/lvl" && node "$web_solve" "$level.mvq" 250 >"$tmp/web.solution" 2>"$tmp/web.err")
  code=$?
  cat "$tmp/web.err"
  ticks=$(sed -n '1s/.*: completed in \([0-9]*\) ticks.*/\1/p' "$tmp/web.solution")
  result=$(cd "$src/data/lvl" && "$desktop/zugkraft-lvl" replay "$level.mvq" "$tmp/web.solution" | tail -n 1)
  if [ "$code" -ne 0 ] || [ -z "$ticks" ] || [[ "$result" != "result: completed ticks=$ticks "* ]]; then
    failed=$((failed + 1))
    echo "solve_same: $level: the web build's job (exit $code, $ticks ticks) against the desktop's replay: $result"
  else
    echo "solve_same: $level: $(head -n 1 "$tmp/web.solution"); the desktop's replay: $result"
  fi
done
[ "$failed" -eq 0 ]
