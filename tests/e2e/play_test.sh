#!/usr/bin/env bash
# The real game in a real window: a copy of the built game folder with two
# test levels, driven by real key events (xdotool). Completes the first level,
# fails the second, visits every screen, checks best.dat and the exit code,
# and compares screenshots with the references in tests/e2e/ref/
# (ZK_UPDATE_GOLDEN=1 rewrites them; look at them before committing).
# Usage: play_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
ref=$src/tests/e2e/ref
[ -n "${DISPLAY:-}" ] || { echo "play_test: needs a display (run under xvfb-run)"; exit 1; }

game=$(mktemp -d /tmp/zk-play-XXXXXX)
shots=$game/shots
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$game"' EXIT
cp "$bin/zugkraft" "$game/"
cp -r "$bin/gfx" "$bin/snd" "$bin/menu.dat" "$bin/tasten.txt" "$game/"
mkdir -p "$game/lvl" "$shots"
cp "$src/tests/e2e/lvl/"*.mvq "$game/lvl/"
# Music off in the test; red on Shift left, blue on Shift right, bonus Space.
printf 'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n' > "$game/settings.dat"

(cd /tmp && "$game/zugkraft") & pid=$!
xdotool search --sync --name '^Zugkraft$' > "$game/window"
window=$(head -n1 "$game/window")
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 1

key() { xdotool key --delay 60 "$@"; sleep 0.5; }
shot() { "$bin/zk-screenshot" "$shots/$1.png"; }

shot menu
key Return; shot list
key Return; shot level
xdotool keydown Shift_L; sleep 4; xdotool keyup Shift_L; sleep 0.3; shot completed
key Return                                   # best time stored; on to level 2
xdotool keydown Shift_L; sleep 4; xdotool keyup Shift_L; sleep 0.3; shot failed
key Escape                                   # back to the list
key Escape                                   # main menu
key Right; key Return; shot settings
key Escape
key Escape                                   # ends the game
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "play_test: the game ended with $status"; exit 1; }

best=$(tr -d '\r' < "$game/lvl/best.dat")
echo "best.dat: $best" | tr '\n' ' '; echo
echo "$best" | grep -Eq '^01 Zieh > [0-9]+$' || { echo "play_test: no best time for level 1"; exit 1; }
time=$(echo "$best" | sed -n 's/^01 Zieh > //p')
[ "$time" -gt 50 ] && [ "$time" -lt 250 ] || { echo "play_test: odd best time $time"; exit 1; }
echo "$best" | grep -qx '02 Wand > 0' || { echo "play_test: level 2 must have no time"; exit 1; }
[ "$(grep -c $'\r$' "$game/lvl/best.dat")" -eq 2 ] || { echo "play_test: best.dat lines must end in CR LF"; exit 1; }

failed=0
for name in menu list level completed failed settings; do
  if [ -n "${ZK_UPDATE_GOLDEN:-}" ]; then
    cp "$shots/$name.png" "$ref/$name.png"
  else
    # The running time and the ball's last position may differ a little.
    "$bin/zk-compare-png" "$shots/$name.png" "$ref/$name.png" 1.5 || { failed=1; cp "$shots/$name.png" "/tmp/zk-play-$name.png"; }
  fi
done
[ "$failed" -eq 0 ] || { echo "play_test: screenshots differ (this run's in /tmp/zk-play-*.png)"; exit 1; }
echo "play_test: passed"
