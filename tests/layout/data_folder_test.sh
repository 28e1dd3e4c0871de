#!/usr/bin/env bash
# Where the real game and the level tool find their data: the program's own
# folder when it holds gfx/ (the build tree), else ../share/zugkraft beside
# it (an installed tree, also after it was moved, and when started through a
# symbolic link); with neither, one line naming both places and exit code 1.
# The game runs without a display here, so getting past the data folder shows
# as the display's message; the data itself is read only after that.
#
# Usage: data_folder_test.sh BIN_DIR SOURCE_DIR. Needs no display.
set -uo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
[ -x "$bin/zugkraft" ] && [ -x "$bin/zugkraft-lvl" ] || { echo "data_folder_test: no game in $bin"; exit 1; }

tmp=$(mktemp -d /tmp/zk-datafolder-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
no_display="Zugkraft: cannot open the display: DISPLAY and WAYLAND_DISPLAY are not set"

# An installed tree: the programs in PREFIX/bin, the data in PREFIX/share/zugkraft.
install_tree() {
  mkdir -p "$1/bin" "$1/share/zugkraft"
  cp "$bin/zugkraft" "$bin/zugkraft-lvl" "$1/bin/"
  cp -R "$src/data/." "$1/share/zugkraft/"
}
install_tree "$tmp/usr"
mkdir -p "$tmp/bare/bin"
cp "$bin/zugkraft" "$bin/zugkraft-lvl" "$tmp/bare/bin/"

failed=0
# check NAME PROGRAM STATUS LINE [ARGS...]: PROGRAM, started from another
# folder without a display, ends with STATUS and exactly the one line LINE.
check() {
  local name=$1 program=$2 want_status=$3 want=$4 status
  shift 4
  (cd "$tmp/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp/run" \
    timeout -s KILL 10 "$program" "$@") 2>"$tmp/stderr" >/dev/null
  status=$?
  if [ $status -eq "$want_status" ] && [ "$(cat "$tmp/stderr")" = "$want" ]; then
    echo "ok   [$name] exit $status: $want"
  else
    failed=$((failed + 1))
    echo "FAIL [$name] exit $status (want $want_status), standard error:"
    sed 's/^/  /' "$tmp/stderr"
    echo "  wanted: $want"
  fi
}

check "build tree: its own folder" "$bin/zugkraft" 1 "$no_display"
check "installed: ../share/zugkraft" "$tmp/usr/bin/zugkraft" 1 "$no_display"
mv "$tmp/usr" "$tmp/moved"
check "installed tree moved" "$tmp/moved/bin/zugkraft" 1 "$no_display"
ln -s "$tmp/moved/bin/zugkraft" "$tmp/link"
check "started through a link" "$tmp/link" 1 "$no_display"
check "no data folder" "$tmp/bare/bin/zugkraft" 1 \
  "Zugkraft: no data folder: no gfx/ in $tmp/bare/bin or $tmp/bare/share/zugkraft"
cp "$src/tests/e2e/lvl/01 Zieh.mvq" "$tmp/level.mvq"
check "level tool, no data folder" "$tmp/bare/bin/zugkraft-lvl" 2 \
  "zugkraft-lvl: no data folder to draw with: no gfx/ in $tmp/bare/bin or $tmp/bare/share/zugkraft" \
  render "$tmp/level.mvq" "$tmp/level.png"
echo "data_folder_test: $failed failed"
[ $failed -eq 0 ]
