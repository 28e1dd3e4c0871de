#!/usr/bin/env bash
# The level tool's replay built for the web (zugkraft-replay-node, under node)
# against the desktop's zugkraft-lvl replay: every shipped level with its
# solution, every case the desktop's replay tests replay (test_level_tool
# writes them out), and the playthrough test's level with its solution must
# give the same output to the last byte, the same messages and the same exit
# status.
# Usage: same_bits_test.sh DESKTOP_BIN SOURCE_DIR REPLAY_NODE_JS
set -uo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
web_replay=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
tmp=$(mktemp -d /tmp/zk-same-bits-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# shellcheck source=tests/support/same_bits.sh
source "$src/tests/support/same_bits.sh"
same_bits_run "in the web build" node "$web_replay"
