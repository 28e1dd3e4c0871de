# The comparison both builds' same-bits tests run: every shipped level with
# its solution, every case the desktop's replay tests replay (test_level_tool
# writes them out) and the playthrough test's level, replayed by the
# desktop's zugkraft-lvl and by the other build's replay, must give the same
# output to the last byte, the same messages and the same exit status.
# Source it with desktop, src and tmp set; call
#   same_bits_run WHERE COMMAND...
# where COMMAND LEVEL INPUT replays one input in the other build (run in the
# level's folder) and WHERE names it in messages ("on Windows"). Its exit
# status is the test's.

# same_bits_one WHERE LABEL DIR LEVEL INPUT COMMAND...: one replay by both.
same_bits_one() {
  local where=$1 label=$2 dir=$3 level=$4 input=$5
  shift 5
  same_bits_cases=$((same_bits_cases + 1))
  (cd "$dir" && "$desktop/zugkraft-lvl" replay "$level" "$input" >"$tmp/desktop.out" 2>"$tmp/desktop.err"
   echo "exit $?" >>"$tmp/desktop.err")
  (cd "$dir" && "$@" "$level" "$input" >"$tmp/other.out" 2>"$tmp/other.err"
   echo "exit $?" >>"$tmp/other.err")
  if ! cmp -s "$tmp/desktop.out" "$tmp/other.out" || ! cmp -s "$tmp/desktop.err" "$tmp/other.err"; then
    same_bits_differing=$((same_bits_differing + 1))
    echo "same_bits: $label replays differently $where:"
    diff "$tmp/desktop.out" "$tmp/other.out" | head -n 6
    diff "$tmp/desktop.err" "$tmp/other.err" | head -n 4
  fi
}

same_bits_run() {
  local where=$1 shipped=0 tests=0 solution name level
  shift
  same_bits_cases=0 same_bits_differing=0
  for solution in "$src"/levels/*.solution; do
    name=$(basename "$solution" .solution)
    same_bits_one "$where" "$name" "$src/data/lvl" "$name.mvq" "$solution" "$@"
    shipped=$((shipped + 1))
  done

  mkdir "$tmp/cases"
  ZK_REPLAY_CASES=$tmp/cases "$desktop/test_level_tool" --gtest_filter='Replay.*' >"$tmp/gtest.log" 2>&1 ||
    { cat "$tmp/gtest.log"; echo "same_bits: the desktop's replay tests fail"; return 1; }
  for level in "$tmp"/cases/*.mvq; do
    [ -e "$level" ] || break
    same_bits_one "$where" "replay test case $(basename "$level" .mvq)" "$tmp/cases" "$(basename "$level")" \
      "$(basename "$level" .mvq).txt" "$@"
    tests=$((tests + 1))
  done

  same_bits_one "$where" "playthrough test" "$src/tests/e2e/lvl" "01 Zieh.mvq" "$src/tests/faults/01 Zieh.solution" "$@"

  echo "same_bits: $same_bits_cases replays ($shipped shipped solutions, $tests replay test cases, 1 playthrough), $same_bits_differing differ"
  [ "$shipped" -gt 0 ] && [ "$tests" -gt 0 ] && [ "$same_bits_differing" -eq 0 ]
}
