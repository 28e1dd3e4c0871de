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

# shellcheck source=tests/support/same_bits.sh
source "$src/tests/support/same_bits.sh"
same_bits_run "on Windows" wine "$tool" replay
