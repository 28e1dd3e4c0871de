#!/usr/bin/env bash
# A packager's configuration: with ZK_TESTS off the build looks up neither
# GoogleTest nor Google Benchmark (CMake refuses a REQUIRED package that is
# disabled, so the configure itself would fail), nor FreeType and the other
# libraries only the tests and asset generators need, and it has the game and
# the level tool but no test, benchmark, fuzz replay or generator target.
# Configures only; builds nothing.
#
# Usage: configure_test.sh SOURCE_DIR CMAKE
set -uo pipefail
src=$(cd "$1" && pwd)
cmake=$2
tmp=$(mktemp -d /tmp/zk-configure-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

if ! "$cmake" -S "$src" -B "$tmp" -DZK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$tmp.log" 2>&1; then
  echo "FAIL: configure with ZK_TESTS=OFF and GTest, benchmark disabled:"
  sed 's/^/  /' "$tmp.log"
  rm -f "$tmp.log"
  exit 1
fi
rm -f "$tmp.log"
echo "ok   configures with GTest and benchmark disabled"
failed=0
looked=$(grep -E '^(GTEST_|GMOCK_|GTest_DIR|benchmark_DIR|FREETYPE_|X11_|VORBISENC_)' "$tmp/CMakeCache.txt" |
  grep -v -- '-NOTFOUND$' | cut -d: -f1 | sed -E 's/^(GTEST|GMOCK|FREETYPE|X11|VORBISENC)_.*/\1/' | sort -u |
  tr '\n' ' ')
if [ -n "$looked" ]; then
  echo "FAIL: looked up what only the tests need: $looked"
  failed=1
else
  echo "ok   no GoogleTest, Google Benchmark, FreeType, X11 or vorbisenc in the cache"
fi
targets=$("$cmake" --build "$tmp" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')
for t in zugkraft zugkraft-lvl; do
  echo "$targets" | grep -qx "$t" && echo "ok   target $t" || { echo "FAIL: no target $t"; failed=1; }
done
extra=$(echo "$targets" | grep -E '^(test_|bench_|fuzz_|zk-gen-|zk-screenshot|zk-compare|.*_links_alone)' | tr '\n' ' ')
if [ -n "$extra" ]; then
  echo "FAIL: targets that only the tests need: $extra"
  failed=1
else
  echo "ok   no test, benchmark, fuzz, generator or layer-check target"
fi
[ $failed -eq 0 ] && echo "configure_test: passed"
exit $failed
