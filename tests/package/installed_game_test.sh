#!/usr/bin/env bash
# The game as a player gets it from `cmake --install`: the build installed with prefix /usr
# into a scratch DESTDIR, and then
#   tree      the install tree holds the game, the level tool, the data folder (exactly
#             data/), the desktop files, the manual pages and the licences, and no other
#             program (the build's tests, benchmarks and tools stay out)
#   home      the installed game run with HOME of its own and no XDG_CONFIG_HOME or
#             XDG_DATA_HOME: a level the player compiled with the installed level tool into
#             ~/.local/share/zugkraft/lvl/ joins the list, is played with real key events,
#             and its best time lands in ~/.local/share/zugkraft/lvl/best.dat; nothing
#             else is written (no settings were changed)
#   xdg       the same with XDG_CONFIG_HOME and XDG_DATA_HOME set: the first shipped level
#             is completed (red held) in the ticks of its recorded solution and a setting
#             is changed; best.dat and settings.dat land in those folders, and HOME stays
#             empty
#   portable  a copy of the build folder (program and data side by side) keeps the best
#             time beside the program and writes nothing into HOME
# and afterwards the install tree is unchanged, byte for byte, although the game could
# have written to it.
#
# Usage: installed_game_test.sh BUILD_DIR SOURCE_DIR BINDIR DATADIR
#   BINDIR and DATADIR: the build's install folders of the programs and of the data,
#   relative to the prefix (CMAKE_INSTALL_BINDIR, ZK_INSTALL_DATA). Needs a display.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
bindir=$3
datadir=$4
[ -n "${DISPLAY:-}" ] || { echo "installed_game_test: needs a display (run under xvfb-run)"; exit 1; }
# shellcheck source=scripts/lib/game-driver.sh
source "$src/scripts/lib/game-driver.sh"
gd_init installed || exit 1

root=$GD_DIR/root
usr=$root/usr
game=$usr/$bindir/zugkraft
tool=$usr/$bindir/zugkraft-lvl
data=$usr/$datadir
failed=()
fail() { failed+=("$1"); echo "FAIL [$1]: $2"; }

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$GD_DIR/install.log" 2>&1; then
  cat "$GD_DIR/install.log"
  echo "installed_game_test: cmake --install failed"
  exit 1
fi

# --- tree
# Every installed file, relative to the prefix.
installed=$(cd "$usr" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$( (cd "$src/data" && find . -type f | sed "s|^\./|$datadir/|")
  cd "$src/desktop" && find . -type f \( -name '*.desktop' -o -name '*.metainfo.xml' -o -path './icons/*' \) |
  sed -e 's|^\./icons/|share/icons/|' -e 's|^\./\(.*\.desktop\)$|share/applications/\1|' \
      -e 's|^\./\(.*\.metainfo\.xml\)$|share/metainfo/\1|')
expected=$(printf '%s\n' "$expected" "$bindir/zugkraft" "$bindir/zugkraft-lvl" \
  share/man/man6/zugkraft.6 share/man/man1/zugkraft-lvl.1 \
  share/doc/zugkraft/LICENSE share/doc/zugkraft/DejaVu-fonts.txt | LC_ALL=C sort)
extra=$(comm -23 <(echo "$installed") <(echo "$expected"))
missing=$(comm -13 <(echo "$installed") <(echo "$expected"))
programs=$(cd "$usr" && find . -type f -perm -u+x | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
if [ -n "$extra" ] || [ -n "$missing" ]; then
  fail tree "installed but not expected: ${extra:-none}; expected but missing: ${missing:-none}"
elif [ "$programs" != "$bindir/zugkraft $bindir/zugkraft-lvl " ]; then
  fail tree "executables: $programs"
else
  echo "ok   [tree] $(echo "$installed" | wc -l) files: the two programs, data/, desktop files, manual pages, licences"
fi

# A listing of the install tree with every file's checksum, mode and link target.
listing() { (cd "$root" && find . -printf '%p %m %l\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
listing > "$GD_DIR/before"

# A level of the player's: the ball starts on its only goal, so any game key completes it
# in the first tick.
printf 'start 400 300\ngoal 400 320\n' > "$GD_DIR/probe.txt"

# play ENV... : starts the program of the last argument with the environment (env's
# arguments before it) and waits for its window; fails with GD_WHY.
play() {
  gd_start env "$@" || return 1
  gd_wait_window || { GD_WHY=${GD_WHY:-"the game ended at start-up with status $GD_STATUS"}; return 1; }
}
# quit KEYS...: the keys, then Escape in the main menu, which must end the game with 0.
quit() {
  gd_key "$@" || return 1
  xdotool key Escape
  gd_wait_end 10 || return 1
  [ "$GD_STATUS" -eq 0 ] || { GD_WHY="the game ended with status $GD_STATUS"; return 1; }
  ! grep -q "Zugkraft:" "$GD_STDERR" || { GD_WHY="messages on standard error: $(cat "$GD_STDERR")"; return 1; }
}
# best FILE LEVEL: the best time of LEVEL in the best-times file, in ticks.
best() { [ -f "$1" ] && tr -d '\r' < "$1" | sed -n "s/^$2 > //p"; }
# show FILE: the file on one line, for a message.
show() { if [ -f "$1" ]; then tr '\r\n' '  ' < "$1"; else echo "(no file)"; fi; }
# files DIR: the files below DIR, relative to it, on one line.
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' '); }

# --- home: the level list, spielen, the player's level first, red, Enter stores the time (and its run)
# and starts the next level, Escape to the list and to the main menu.
home=$GD_DIR/home
own=$home/.local/share/zugkraft/lvl
mkdir -p "$own"
if ! "$tool" compile "$GD_DIR/probe.txt" "$own/00 Probe.mvq"; then
  fail home "the installed level tool cannot compile a level"
elif ! play -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$game" ||
  ! gd_key Return Return || ! gd_hold Shift_L 20 || ! quit Return Escape Escape; then
  fail home "$GD_WHY"
elif [ "$(best "$own/best.dat" "00 Probe")" != 1 ] || [ "$(best "$own/best.dat" "01 Erster Zug")" != 0 ]; then
  fail home "best.dat does not hold the player's level with 1 tick and the shipped ones: $(show "$own/best.dat")"
elif [ "$(files "$home")" != ".local/share/zugkraft/lvl/00 Probe.mvq .local/share/zugkraft/lvl/best.dat .local/share/zugkraft/runs/00 Probe.run " ]; then
  fail home "files in HOME: $(files "$home")"
else
  echo "ok   [home] the player's level in the list and played; its time in ~/.local/share/zugkraft/lvl/best.dat, its run in runs/"
fi

# --- xdg: the first shipped level with red held as its solution holds it, then the
# effects volume one step up in "optionen" and "Zurück", which saves.
level="01 Erster Zug"
ticks=$(sed -n 's/^# .*: completed in \([0-9]*\) ticks.*/\1/p' "$src/levels/$level.solution")
home=$GD_DIR/home-xdg
config=$GD_DIR/xdg/config
xdata=$GD_DIR/xdg/data
mkdir -p "$home"
# 157 ticks; every frame runs at least one tick, so 250 frames hold red past the goal.
if ! play HOME="$home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$xdata" "$game" ||
  ! gd_key Return Return || ! gd_hold Shift_L 250 ||
  ! quit Return Escape Escape Right Return Down Return Right Return Down Down Down Down Return; then
  fail xdg "$GD_WHY"
elif [ "$(best "$xdata/zugkraft/lvl/best.dat" "$level")" != "$ticks" ]; then
  fail xdg "best.dat does not hold \"$level\" in $ticks ticks: $(show "$xdata/zugkraft/lvl/best.dat")"
elif ! cmp -s "$config/zugkraft/settings.dat" <(tr -d '\r' < "$data/settings.dat" | awk 'NR == 3 { $0 += 1 } 1' | sed 's/$/\r/'); then
  fail xdg "settings.dat in XDG_CONFIG_HOME is not the shipped one with the effects volume one up: $(od -c "$config/zugkraft/settings.dat" 2>&1 | head -n 3)"
elif [ -n "$(files "$home")" ]; then
  fail xdg "files in HOME: $(files "$home")"
else
  echo "ok   [xdg] \"$level\" in $ticks ticks; best.dat and settings.dat in XDG_DATA_HOME and XDG_CONFIG_HOME, nothing in HOME"
fi

# --- portable: the build's game folder copied, with the player's level in its lvl/.
home=$GD_DIR/home-portable
mkdir -p "$home"
if ! gd_make_game "$build/bin" "$own/00 Probe.mvq" || ! play -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$GD_GAME/zugkraft" ||
  ! gd_key Return Return || ! gd_hold Shift_L 20 || ! quit Return Escape; then
  fail portable "$GD_WHY"
elif [ "$(best "$GD_GAME/lvl/best.dat" "00 Probe")" != 1 ]; then
  fail portable "lvl/best.dat beside the program: $(show "$GD_GAME/lvl/best.dat")"
elif [ -n "$(files "$home")" ]; then
  fail portable "files in HOME: $(files "$home")"
else
  echo "ok   [portable] the best time in lvl/best.dat beside the program, nothing in HOME"
fi

listing > "$GD_DIR/after"
if cmp -s "$GD_DIR/before" "$GD_DIR/after"; then
  echo "ok   [unchanged] the install tree is as installed"
else
  fail unchanged "the install tree changed: $(diff "$GD_DIR/before" "$GD_DIR/after" | head -n 10)"
fi

[ ${#failed[@]} -eq 0 ] || { echo "installed_game_test: failed: ${failed[*]}"; exit 1; }
echo "installed_game_test: passed"
