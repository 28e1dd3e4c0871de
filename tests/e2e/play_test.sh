#!/usr/bin/env bash
# The real game in a real window: a copy of the built game folder with two
# test levels, driven by real key events (xdotool) through
# scripts/lib/game-driver.sh, which waits by the frames the game shows.
# Completes the first level, fails the second, visits every screen, checks
# best.dat and the exit code, and compares screenshots with the references in
# tests/e2e/ref/ (ZK_UPDATE_GOLDEN=1 rewrites them; look at them before
# committing).
# Usage: play_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
ref=$src/tests/e2e/ref
[ -n "${DISPLAY:-}" ] || { echo "play_test: needs a display (run under xvfb-run)"; exit 1; }
# shellcheck source=scripts/lib/game-driver.sh
source "$src/scripts/lib/game-driver.sh"

fail() { echo "play_test: $*"; [ -s "$GD_STDERR" ] && sed 's/^/  stderr: /' "$GD_STDERR"; exit 1; }
gd_init play || fail "cannot build the frame counter"
gd_make_game "$bin" "$src/tests/e2e/lvl/"*.mvq
shots=$GD_DIR/shots
mkdir -p "$shots"
# Music off in the test; red on Shift left, blue on Shift right, bonus Space.
printf 'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n' > "$GD_GAME/settings.dat"

gd_start
gd_wait_window || fail "${GD_WHY:-the game ended at start-up with status $GD_STATUS}"

key() { gd_key "$@" || fail "$GD_WHY"; }
shot() { "$bin/zk-screenshot" "$shots/$1.png"; }
# Level 1 takes 83 ticks of held red, level 2 fails after 107. Every frame
# runs at least one tick (none only after a stall of 200 ms), so 200 frames
# (4 s) are plenty for both; 10 more frames show the end.
hold_red() { gd_hold Shift_L 200 || fail "$GD_WHY"; gd_wait_frames 10 || fail "$GD_WHY"; }

shot menu
key Return; shot list
key Return; shot level
hold_red; shot completed
key Return                                   # best time stored; on to level 2
hold_red; shot failed
key Escape                                   # back to the list
key Escape                                   # main menu
key Right Return; shot settings
key Escape
xdotool key Escape                           # ends the game
gd_wait_end || fail "$GD_WHY"
[ "$GD_STATUS" -eq 0 ] || fail "the game ended with $GD_STATUS"

best=$(tr -d '\r' < "$GD_GAME/lvl/best.dat")
echo "best.dat: $best" | tr '\n' ' '; echo
grep -Eq '^01 Zieh > [0-9]+$' <<<"$best" || fail "no best time for level 1"
time=$(echo "$best" | sed -n 's/^01 Zieh > //p')
if [ "$time" -le 50 ] || [ "$time" -ge 250 ]; then fail "odd best time $time"; fi
grep -qx '02 Wand > 0' <<<"$best" || fail "level 2 must have no time"
[ "$(grep -c $'\r$' "$GD_GAME/lvl/best.dat")" -eq 2 ] || fail "best.dat lines must end in CR LF"

failed=0
for name in menu list level completed failed settings; do
  if [ -n "${ZK_UPDATE_GOLDEN:-}" ]; then
    cp "$shots/$name.png" "$ref/$name.png"
  else
    # The running time and the ball's last position may differ a little.
    "$bin/zk-compare-png" "$shots/$name.png" "$ref/$name.png" 1.5 || { failed=1; cp "$shots/$name.png" "/tmp/zk-play-$name.png"; }
  fi
done
[ "$failed" -eq 0 ] || fail "screenshots differ (this run's in /tmp/zk-play-*.png)"
echo "play_test: passed"
