#!/usr/bin/env bash
# The Windows installer under Wine: setup.exe /S must install the game under
# Program Files\Zugkraft (programs in bin\, data in share\zugkraft\) with its
# Start menu entry and its uninstaller in the list of programs; the installed
# game, played until level "01 Erster Zug" is completed, must keep its best
# time in %APPDATA%\Zugkraft\lvl\best.dat (under a user name with umlauts)
# and write nothing beside itself; the uninstaller (/S) must remove the
# program, the entry and the registration, and keep the player's files.
# Usage: installer_test.sh DESKTOP_BIN SOURCE_DIR WINDOWS_BUILD_DIR
set -uo pipefail
desktop=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "installer_test: needs a display (run under xvfb-run)"; exit 1; }
# shellcheck source=tests/windows/wine_env.sh
source "$src/tests/windows/wine_env.sh"
tmp=$(mktemp -d /tmp/zk-win-setup-XXXXXX)
DRIVE_PID=
trap '[ -z "$DRIVE_PID" ] || kill -KILL "$DRIVE_PID" 2>/dev/null; wine_env_stop; rm -rf "$tmp"' EXIT
fail() {
  echo "installer_test: $*"
  [ -s "$tmp/stderr" ] && sed 's/^/  stderr: /' "$tmp/stderr"
  exit 1
}
wine_env_init "$build" || exit 1

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zugkraft'
dir="$WINEPREFIX/drive_c/Program Files/Zugkraft"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zugkraft.lnk"
player=$WINE_APPDATA/Zugkraft
# What an earlier run may have left.
rm -rf "$dir" "$player" "$link"
wine reg delete "$key" /f >/dev/null 2>&1 || true

setup=$(ls "$build"/dist/zugkraft-*-win64-setup.exe) || fail "no installer in $build/dist"
wine "$setup" /S 2>"$tmp/stderr" || fail "setup.exe /S failed"
for f in bin/zugkraft.exe bin/zugkraft-lvl.exe "share/zugkraft/lvl/26 Käfig.mvq" share/zugkraft/gfx/font.png \
  share/zugkraft/settings.dat uninstall.exe LIESMICH.txt README.txt Lizenzen/SDL2.txt; do
  [ -f "$dir/$f" ] || fail "not installed: Program Files\\Zugkraft\\$f"
done
[ -f "$link" ] || fail "no Start menu entry"
reg=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
grep -q 'DisplayName.*Zugkraft' <<<"$reg" && grep -q 'UninstallString.*uninstall.exe' <<<"$reg" &&
  grep -q 'DisplayIcon.*zugkraft.exe' <<<"$reg" || fail "not in the list of programs: $reg"
find "$dir" -type f | LC_ALL=C sort >"$tmp/installed"

# The installed game: level 01 held on Shift left until completed, Enter
# (the time is kept), Escape twice to the main menu and once to end it.
# shellcheck source=tests/windows/drive.sh
source "$src/tests/windows/drive.sh"
DRIVE_TOOLS=$desktop DRIVE_SHOTS=$tmp/shots
mkdir -p "$DRIVE_SHOTS"
settings_before=$(md5sum <"$dir/share/zugkraft/settings.dat")
(cd "$tmp" && exec wine "$dir/bin/zugkraft.exe") 2>"$tmp/stderr" &
DRIVE_PID=$!
drive_window || fail "$DRIVE_WHY"
drive_until menu "$src/tests/e2e/ref/menu.png" && drive_key Return Return &&
  drive_until start "$src/tests/windows/ref/start.png" || fail "$DRIVE_WHY"
xdotool keydown Shift_L
drive_until completed "$src/tests/windows/ref/completed.png" || fail "$DRIVE_WHY"
xdotool keyup Shift_L
drive_key Return Escape Escape || fail "$DRIVE_WHY"
xdotool key Escape
drive_end || fail "$DRIVE_WHY"
[ "$DRIVE_STATUS" -eq 0 ] || fail "the installed game ended with status $DRIVE_STATUS"
want=$(sed -n 's/^# .*: completed in \([0-9]*\) ticks.*/\1/p' "$src/levels/01 Erster Zug.solution")
[ -f "$player/lvl/best.dat" ] || fail "no best.dat in %APPDATA%\\Zugkraft\\lvl (under C:\\users\\$WINE_USER)"
tr -d '\r' <"$player/lvl/best.dat" | grep -qx "01 Erster Zug > $want" || fail "best.dat lacks \"01 Erster Zug > $want\""
find "$dir" -type f | LC_ALL=C sort | cmp -s - "$tmp/installed" || fail "the installed game wrote beside itself"
[ "$(md5sum <"$dir/share/zugkraft/settings.dat")" = "$settings_before" ] || fail "the shipped settings changed"

# The uninstaller copies itself away and runs from there: wait for the files to go.
wine "$dir/uninstall.exe" /S 2>>"$tmp/stderr" || fail "uninstall.exe /S failed"
for _ in $(seq 300); do [ -e "$dir" ] || break; sleep 0.1; done
[ ! -e "$dir" ] || fail "the uninstaller left $(find "$dir" | head -n 5 | tr '\n' ' ')"
[ ! -e "$link" ] || fail "the uninstaller left the Start menu entry"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the registration"
tr -d '\r' <"$player/lvl/best.dat" 2>/dev/null | grep -qx "01 Erster Zug > $want" ||
  fail "the uninstaller took the player's best times"
echo "installer_test: passed (installed, played, the best time in %APPDATA%\\Zugkraft, uninstalled, kept)"
