#!/usr/bin/env bash
# The Windows game as a player gets it: the portable zip unpacked, the game
# started under Wine in the X server and driven by real key events
# (xdotool). Its main menu must match the desktop's reference picture; level
# "01 Erster Zug" held on Shift left must complete in exactly the ticks of its
# solution and the time must land in lvl\best.dat beside the program; the
# sound must go out (ALSA's output, a file here, fills while the game runs);
# the level list must show "26 Käfig" as the desktop game does; Escape in the
# main menu must end it with exit status 0.
# ZK_WIN_REFERENCE=1 plays the desktop game (DESKTOP_BIN) the same way
# instead, with ZK_UPDATE_GOLDEN=1 to write the list's reference picture
# tests/windows/ref/list-26.png from it (look at it before committing).
# Usage: game_test.sh DESKTOP_BIN SOURCE_DIR WINDOWS_BUILD_DIR [SHOTS_DIR]
set -uo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
shots=${4:-$build/shots}
[ -n "${DISPLAY:-}" ] || { echo "game_test: needs a display (run under xvfb-run)"; exit 1; }
# shellcheck source=tests/windows/wine_env.sh
source "$src/tests/windows/wine_env.sh"
tmp=$(mktemp -d /tmp/zk-win-game-XXXXXX)
DRIVE_PID=
trap '[ -z "$DRIVE_PID" ] || kill -KILL "$DRIVE_PID" 2>/dev/null; wine_env_stop; rm -rf "$tmp"' EXIT
fail() {
  echo "game_test: $*"
  [ -s "$tmp/stderr" ] && sed 's/^/  stderr: /' "$tmp/stderr"
  exit 1
}
[ -n "${ZK_WIN_REFERENCE:-}" ] || wine_env_init "$build" || exit 1
mkdir -p "$shots"

game=$tmp/Zugkraft
program=$game/zugkraft.exe
if [ -n "${ZK_WIN_REFERENCE:-}" ]; then
  mkdir -p "$game/lvl" && cp -r "$desktop"/{zugkraft,gfx,snd,menu.dat,tasten.txt} "$game/" && cp "$src"/data/lvl/*.mvq "$game/lvl/"
  program=$game/zugkraft
else
  zip=$(ls "$build"/dist/zugkraft-*-win64.zip) || fail "no zip in $build/dist"
  unzip -q "$zip" -d "$tmp" || fail "cannot unpack $zip"
fi
[ -f "$game/lvl/26 Käfig.mvq" ] || fail "the zip has no level \"26 Käfig\""
# Music off; red on Shift left, blue on Shift right, bonus Space.
printf 'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n' >"$game/settings.dat"
rm -f "${WINE_AUDIO:-}"
# The installer's test keeps its player's files in the shared Wine prefix.
[ -n "${ZK_WIN_REFERENCE:-}" ] || rm -rf "$WINE_APPDATA/Zugkraft"

# shellcheck source=tests/windows/drive.sh
source "$src/tests/windows/drive.sh"
DRIVE_TOOLS=$desktop DRIVE_SHOTS=$shots
# reach NAME REF: waits until the window shows REF; with ZK_UPDATE_GOLDEN=1
# this test's own references are written instead, from the next picture
# that stands still (the menu's is the desktop's end-to-end test's).
reach() {
  if [ -n "${ZK_UPDATE_GOLDEN:-}" ] && [[ $2 == */tests/windows/ref/* ]]; then
    drive_stable "$1" 120 && cp "$shots/$1.png" "$2"
  else
    drive_until "$1" "$2"
  fi || fail "$DRIVE_WHY"
}
key() { drive_key "$@" || fail "$DRIVE_WHY"; }

if [ -n "${ZK_WIN_REFERENCE:-}" ]; then
  (cd "$tmp" && exec "$program") 2>"$tmp/stderr" &
else
  (cd "$tmp" && exec wine "$program") 2>"$tmp/stderr" &
fi
DRIVE_PID=$!
drive_window || fail "$DRIVE_WHY"

reach menu "$src/tests/e2e/ref/menu.png"
key Return Return
reach start "$src/tests/windows/ref/start.png"
# Level 01 held on red from the first key on until it shows completed (its
# time, from the solution, on the screen), then Enter keeps the time.
want=$(sed -n 's/^# .*: completed in \([0-9]*\) ticks.*/\1/p' "$src/levels/01 Erster Zug.solution")
xdotool keydown Shift_L
reach completed "$src/tests/windows/ref/completed.png"
xdotool keyup Shift_L
# On to level 02, back to the list there, and left round to "26 Käfig".
key Return Escape Left Left Left Left Left Left
reach list-26 "$src/tests/windows/ref/list-26.png"
key Escape
xdotool key Escape
drive_end || fail "$DRIVE_WHY"
[ "$DRIVE_STATUS" -eq 0 ] || fail "the game ended with status $DRIVE_STATUS"

best=$(tr -d '\r' <"$game/lvl/best.dat")
grep -qx "01 Erster Zug > $want" <<<"$best" ||
  fail "lvl/best.dat beside the program has no \"01 Erster Zug > $want\": $(head -n 3 <<<"$best" | tr '\n' '|')"
[ -n "${ZK_WIN_REFERENCE:-}" ] || [ ! -e "$WINE_APPDATA/Zugkraft" ] || fail "the portable game wrote to %APPDATA%\\Zugkraft"
audio=$(stat -c %s "${WINE_AUDIO:-}" 2>/dev/null || echo 0)
[ -n "${ZK_WIN_REFERENCE:-}" ] || [ "$audio" -gt 100000 ] || fail "the sound device got $audio bytes"
echo "game_test: passed (best time $want ticks, $audio bytes of sound)"
