#!/usr/bin/env bash
# The web build played in headless Chromium (browser_test.mjs), and its
# pictures compared with the desktop build's: the menu with the end-to-end
# test's reference, the level list with the best time and "optionen" with
# the changed settings (also after the game was ended and started again)
# with the desktop game showing the same best.dat and settings.dat under X
# (Xvfb when there is no display). Then the page around the game
# (page_test.mjs): two tabs, no IndexedDB, the game embedded in a page. The
# pictures stay in OUT_DIR.
# Usage: browser_test.sh DESKTOP_BIN SOURCE_DIR WEB_BIN OUT_DIR
set -euo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
web=$(cd "$3" && pwd)
out=$4
# shellcheck source=scripts/lib/game-driver.sh
source "$src/scripts/lib/game-driver.sh"
[ -n "${DISPLAY:-}" ] || gd_own_display "$0" "$@"
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png

fail() { echo "browser_test: $*"; exit 1; }
node --version >/dev/null || fail "needs node"

gd_init web

# The ticks of a level (by its number) with one key held from the first
# frame (the replay's input line), by the desktop's replay.
held_ticks() {
  local level result
  level=$(cd "$src/data/lvl" && compgen -G "$1 *.mvq") || fail "no level $1 in data/lvl"
  yes "$2" | head -n 3000 >"$GD_DIR/held.txt"
  result=$(cd "$src/data/lvl" && "$desktop/zugkraft-lvl" replay "$level" "$GD_DIR/held.txt" | tail -n1)
  sed -n 's/^result: completed ticks=\([0-9]*\) .*/\1/p' <<<"$result"
}
level1=$(cd "$src/data/lvl" && compgen -G "01 *.mvq") || fail "no level 1 in data/lvl"
ticks=$(held_ticks 01 '1 1 0 0')
[ -n "$ticks" ] || fail "level 1 is not completed by holding red"
ticks2=$(held_ticks 02 '1 0 1 0')
[ -n "$ticks2" ] || fail "level 2 is not completed by holding blue"

status=0
node "$src/tests/web/browser_test.mjs" "$web" "$out" "$ticks" || status=1
node "$src/tests/web/page_test.mjs" "$web" "$out" "$ticks" "$ticks2" || status=1

# The desktop game with what the browser stored: the best time of level 1,
# the music at 0 and red on A (65).
gd_make_game "$desktop" "$src"/data/lvl/*.mvq
printf '%s > %s\r\n' "${level1%.mvq}" "$ticks" >"$GD_GAME/lvl/best.dat"
printf 'tasten.txt\r\n0\r\n8\r\n65\r\n161\r\n32\r\n' >"$GD_GAME/settings.dat"
# and the run stored with the time, which the list offers to watch.
if [ -f "$out/level1.run" ]; then mkdir -p "$GD_GAME/runs" && cp "$out/level1.run" "$GD_GAME/runs/${level1%.mvq}.run"; fi
gd_start
gd_wait_window || fail "the desktop game: ${GD_WHY:-it ended with $GD_STATUS}"
mkdir -p "$GD_DIR/desktop"
gd_key Return || fail "$GD_WHY"
"$desktop/zk-screenshot" "$GD_DIR/desktop/list.png"
gd_key Escape Right Return || fail "$GD_WHY"
"$desktop/zk-screenshot" "$GD_DIR/desktop/settings.png"
gd_stop TERM || true

# Whole pictures within 0.5 % (the two renderers filter a few edges apart),
# and the lines that must have changed within 2 %: a wrong digit or key name
# changes far more of them.
compare() {
  local shot=$1 ref=$2
  shift 2
  [ -f "$out/$shot" ] || { echo "browser_test: no $shot"; status=1; return; }
  if ! "$desktop/zk-compare-png" "$out/$shot" "$ref" "$@"; then
    cp "$ref" "$out/desktop-$shot"
    echo "browser_test: $shot differs from the desktop's (both in $out)"
    status=1
  fi
}
compare menu.png "$src/tests/e2e/ref/menu.png" 0.5
compare list.png "$GD_DIR/desktop/list.png" 0.5
compare list.png "$GD_DIR/desktop/list.png" 2 250 48 300 32
compare settings.png "$GD_DIR/desktop/settings.png" 0.5
compare settings.png "$GD_DIR/desktop/settings.png" 2 430 105 270 335
compare settings-again.png "$GD_DIR/desktop/settings.png" 0.5
[ "$status" -eq 0 ] && echo "browser_test: passed; pictures in $out"
exit $status
