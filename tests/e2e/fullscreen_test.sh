#!/usr/bin/env bash
# The real game's window mode under a real display, driven by real key
# events (xdotool): F11 puts the main menu fullscreen over the whole screen
# (the picture compared with tests/e2e/ref/fullscreen.png when the screen is
# 1280 x 1024: the 800 x 600 area scaled to 1280 x 960 between black bars),
# Alt+Enter brings the 800 x 600 window back without choosing "spielen",
# fullscreen.dat follows every switch, and the next start opens in the mode
# chosen last. Without a window manager (Xvfb) SDL itself covers the screen.
# ZK_UPDATE_GOLDEN=1 rewrites the reference (look at it before committing).
# Usage: fullscreen_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
ref=$src/tests/e2e/ref
[ -n "${DISPLAY:-}" ] || { echo "fullscreen_test: needs a display (run under xvfb-run)"; exit 1; }

game=$(mktemp -d /tmp/zk-fullscreen-XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$game"' EXIT
cp "$bin/zugkraft" "$game/"
cp -r "$bin/gfx" "$bin/snd" "$bin/menu.dat" "$bin/tasten.txt" "$game/"
mkdir -p "$game/lvl"
cp "$src/tests/e2e/lvl/"*.mvq "$game/lvl/"
printf 'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n' > "$game/settings.dat"
# A bare X server resets when its last client leaves (the test before this
# one) and takes no connection for a moment.
geometry=
for _ in $(seq 50); do
  geometry=$(xdotool getdisplaygeometry 2>/dev/null) && break
  sleep 0.1
done
[ -n "$geometry" ] || { echo "fullscreen_test: the display does not answer"; exit 1; }
read -r screen_w screen_h <<< "$geometry"

fail() { echo "fullscreen_test: $*"; exit 1; }
start() {
  (cd /tmp && "$game/zugkraft") & pid=$!
  # Polled rather than --sync, which gives up for good on a window that goes away meanwhile.
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --pid "$pid" --name '^Zugkraft$' 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 1
}
key() { xdotool key --delay 60 "$@"; sleep 0.7; }
# The window's size as WIDTHxHEIGHT.
size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
file() { if [ -f "$game/fullscreen.dat" ]; then tr -d "\r" < "$game/fullscreen.dat"; else echo missing; fi; }
expect() {  # what, got, want
  [ "$2" = "$3" ] || fail "$1: $2, expected $3"
  echo "$1: $2"
}
quit() {
  key Escape  # the main menu's Escape ends the game
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the game ended with $status"
}

start
expect "window at start" "$(size)" 800x600
expect "fullscreen.dat at start" "$(file)" missing
key F11
expect "after F11" "$(size)" "${screen_w}x${screen_h}"
expect "fullscreen.dat" "$(file)" 1
"$bin/zk-screenshot" "$game/fullscreen.png" --root
if [ "${screen_w}x${screen_h}" = 1280x1024 ]; then
  if [ -n "${ZK_UPDATE_GOLDEN:-}" ]; then
    cp "$game/fullscreen.png" "$ref/fullscreen.png"
  else
    "$bin/zk-compare-png" "$game/fullscreen.png" "$ref/fullscreen.png" 1.5 ||
      { cp "$game/fullscreen.png" /tmp/zk-fullscreen.png; fail "the screen differs (this run's in /tmp/zk-fullscreen.png)"; }
  fi
fi
key alt+Return
expect "after Alt+Enter" "$(size)" 800x600
expect "fullscreen.dat" "$(file)" 0
"$bin/zk-screenshot" "$game/menu.png"
"$bin/zk-compare-png" "$game/menu.png" "$ref/menu.png" 1.5 || fail "Alt+Enter left the main menu or changed it"
key F11
expect "after F11 again" "$(size)" "${screen_w}x${screen_h}"
quit

start
expect "next start" "$(size)" "${screen_w}x${screen_h}"
key F11
expect "after F11" "$(size)" 800x600
expect "fullscreen.dat" "$(file)" 0
quit
echo "fullscreen_test: passed"
