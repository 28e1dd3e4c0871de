#!/usr/bin/env bash
# The real game with broken data files: for each case a fresh copy of the
# built game folder (with the end-to-end test's two levels and a best-times
# file) has one file missing, empty, cut to half its length, replaced by
# random bytes of the same length or, for a picture, replaced by a valid
# picture of another size (1 x 1 to 4096 x 4096; "pictures" is every picture
# of gfx/ at once); the game starts under the display, is
# driven with real key events through the main menu, the level list, a level
# (held red key, then Enter), the settings (an effects volume step, then
# "Zurück", which saves) and quits with Escape. Each case checks that the
# game did not crash (it must end with 0 when told to quit), did not hang (a
# frame at least every ZK_FAULT_HANG_S seconds, default 5, as
# scripts/lib/game-driver.sh counts them), and that lvl/best.dat and settings.dat are whole
# afterwards; where the broken file cannot matter to them, that the level was
# completed and the settings were saved. A missing menu.dat ends start-up
# with the stream-read error and exit code 255, as designed. Two more cases
# run the game with read-only data, whose player's files belong in the XDG
# folders: "read-only", a read-only game folder and a HOME that does not
# exist: it plays, each save fails with a line on standard error, and the
# old files stay; "installed", an installed tree (bin/, share/zugkraft/
# read-only) and a HOME of its own: it plays, and the saves land in HOME's
# ~/.config/zugkraft/ and ~/.local/share/zugkraft/lvl/.
#
# Usage: fault_test.sh BIN_DIR SOURCE_DIR [some|all|CASE...]
#   some (default): a few representative cases (CTest); all: every file in
#   every way; CASE: "FILE:HOW" (HOW missing|empty|truncated|random|pxWxH),
#   "read-only" or "installed". Needs a display (run it under xvfb-run).
set -uo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
shift 2
[ -n "${DISPLAY:-}" ] || { echo "fault_test: needs a display (run under xvfb-run)"; exit 1; }
[ -x "$bin/zugkraft" ] || { echo "fault_test: no game in $bin"; exit 1; }
# shellcheck source=scripts/lib/game-driver.sh
source "$src/scripts/lib/game-driver.sh"
GD_HANG_S=${ZK_FAULT_HANG_S:-5}
gd_init fault || exit 1
game=$GD_GAME
best_old=$'01 Zieh > 500\r\n02 Wand > 0\r\n'
settings_old=$'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n'
settings_new=$'tasten.txt\r\n0\r\n9\r\n160\r\n161\r\n32\r\n'  # effects volume one step up

make_game() {
  gd_make_game "$bin" "$src/tests/e2e/lvl/01 Zieh.mvq" "$src/tests/e2e/lvl/02 Wand.mvq"
  printf '%s' "$best_old" > "$game/lvl/best.dat"
  printf '%s' "$settings_old" > "$game/settings.dat"
}

# corrupt FILE HOW: the file (relative to the game folder) broken one way.
corrupt() {
  local f=$game/$1 size p
  if [ "$1" = pictures ]; then
    for p in "$game"/gfx/*.png; do corrupt "gfx/${p##*/}" "$2"; done
    return
  fi
  size=$(stat -c %s "$f")
  case $2 in
    px*) local wh=${2#px}; "$bin/zk-make-png" "${wh%x*}" "${wh#*x}" "$f" ;;
    missing) rm -f "$f" ;;
    empty) : > "$f" ;;
    truncated) truncate -s $((size / 2)) "$f" ;;
    random) head -c $((size > 16 ? size : 16)) /dev/urandom > "$f" ;;
  esac
}

# start [user [home [program]]]: the game (default: the one in its folder)
# with its frames counted, as user (when given) and with HOME (default: the
# caller's) and no XDG_CONFIG_HOME or XDG_DATA_HOME.
start() {
  local program=${3:-$game/zugkraft}
  local env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="${2:-${HOME:-}}")
  if [ -n "${1:-}" ]; then
    # Root writes into read-only folders: the game runs as nobody instead.
    cp "${XAUTHORITY:-/dev/null}" "$GD_DIR/xauth" 2>/dev/null || : > "$GD_DIR/xauth"
    chmod 644 "$GD_DIR/xauth"
    gd_start setpriv --reuid=nobody --regid=nogroup --clear-groups \
      "${env[@]}" XAUTHORITY="$GD_DIR/xauth" "$program"
  else
    gd_start "${env[@]}" "$program"
  fi
}

shots=0
tap() {
  gd_key "$@" || return 1
  # ZK_FAULT_SHOTS=DIR: a screenshot after every step, to see where a walk went.
  if [ -n "${ZK_FAULT_SHOTS:-}" ]; then
    shots=$((shots + 1))
    mkdir -p "$ZK_FAULT_SHOTS"
    "$bin/zk-screenshot" "$ZK_FAULT_SHOTS/$(printf %02d $shots)-$(echo "$*" | tr ' ' _).png" 2>/dev/null
  fi
  return 0
}

# The walk: list, level 1 (red held), Enter, back to the menu, settings with
# an effects volume step, "Zurück", and Escape in the menu, which quits.
drive() {
  tap Return || return 1             # spielen
  tap Return || return 1             # first level
  # Level 1 takes 83 ticks of held red. Every frame runs at least one tick
  # (none only after a stall of more than 200 ms), so 150 frames are plenty.
  gd_hold Shift_L 150 || return 1
  tap Return || return 1             # completed: best time, next level
  tap Escape || return 1             # list
  tap Escape || return 1             # main menu
  tap Right || return 1
  tap Return || return 1             # optionen
  # One key a step: two keys in one frame would count as one.
  local k
  for k in Down Return Right Return Down Down Down Down; do tap $k || return 1; done  # effects volume + 1, to "Zurück"
  tap Return || return 1             # Zurück: saves, main menu
  xdotool key Escape                 # ends the game
}

# Waits (10 s at most) for the game's end; sets GD_STATUS.
ended() {
  gd_wait_end 10 || { GD_WHY="no end within 10 s of the quitting key"; return 1; }
}

files_checked=0
# whole_best: lvl/best.dat, if there, is CR LF lines "NAME > TIME" of the two levels.
whole_best() {
  local f=$game/lvl/best.dat
  [ -f "$f" ] || return 0
  files_checked=$((files_checked + 1))
  [ -z "$(grep -Ev $'^(01 Zieh|02 Wand) > -?[0-9]+\r$' "$f")" ] && [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ]
}
# whole_settings: settings.dat is six CR LF lines, numbers from the second on.
whole_settings() {
  local f=$game/settings.dat
  [ -f "$f" ] || return 0
  files_checked=$((files_checked + 1))
  [ "$(grep -c $'\r$' "$f")" -eq 6 ] && [ "$(wc -l < "$f")" -eq 6 ] &&
    [ "$(tr -d '\r' < "$f" | tail -n +2 | grep -Ec '^-?[0-9]+$')" -eq 5 ]
}

failed=()
run=0
report_failure() {
  local name=$1
  failed+=("$name")
  echo "FAIL [$name]: $GD_WHY"
  [ -s "$GD_STDERR" ] && { echo "  standard error:"; head -n 20 "$GD_STDERR" | sed 's/^/    /'; }
  # Keep the broken folder for a look.
  local keep
  keep=/tmp/zk-fault-failed-$(echo "$name" | tr -c 'A-Za-z0-9._-' '_')
  rm -rf "$keep"
  cp -r "$game" "$keep" 2>/dev/null && echo "  game folder kept in $keep"
}

# run_case FILE HOW
run_case() {
  local file=$1 how=$2 name="$1:$2"
  run=$((run + 1))
  GD_WHY=
  make_game
  corrupt "$file" "$how"
  start
  if ! gd_wait_window; then
    if [ -z "$GD_WHY" ]; then
      status=$GD_STATUS
      if [ "$file" = menu.dat ] && [ "$how" = missing ] && [ $status -eq 255 ] &&
        grep -q "Error reading from stream" "$GD_STDERR"; then
        echo "ok   [$name] start-up ends with the stream-read error (255), as designed"
        return 0
      fi
      GD_WHY="the game ended at start-up with status $status"
    fi
    report_failure "$name"
    return 1
  fi
  if ! drive || ! ended; then
    report_failure "$name"
    return 1
  fi
  if [ "$GD_STATUS" -ne 0 ]; then
    GD_WHY="the game ended with status $GD_STATUS"
    report_failure "$name"
    return 1
  fi
  whole_best || { GD_WHY="lvl/best.dat is not whole: $(od -c "$game/lvl/best.dat" | head -n 5)"; report_failure "$name"; return 1; }
  whole_settings || { GD_WHY="settings.dat is not whole: $(od -c "$game/settings.dat" | head -n 5)"; report_failure "$name"; return 1; }
  # Where the broken file cannot change the keys or the first level, the walk
  # must have completed it and saved the settings.
  local completed=
  if [ "$file" != "lvl/01 Zieh.mvq" ] && { [ "$file" != settings.dat ] || [ "$how" = missing ]; }; then
    local t
    t=$(tr -d '\r' < "$game/lvl/best.dat" 2>/dev/null | sed -n 's/^01 Zieh > //p')
    if [ -z "$t" ] || [ "$t" -lt 50 ] || [ "$t" -gt 250 ]; then
      GD_WHY="level 1 was not completed (best.dat: $(tr -d '\r' < "$game/lvl/best.dat" 2>/dev/null | tr '\n' ';'))"
      report_failure "$name"
      return 1
    fi
    completed=" level 1 in $t ticks,"
    if [ "$file" != settings.dat ] && ! cmp -s "$game/settings.dat" <(printf '%s' "$settings_new"); then
      GD_WHY="the settings were not saved as set: $(tr '\r\n' '  ' < "$game/settings.dat")"
      report_failure "$name"
      return 1
    fi
  fi
  local left
  left=$(find "$game" -name '*.dat.??????' | wc -l)
  [ "$left" -eq 0 ] || { GD_WHY="$left temporary files left by saves"; report_failure "$name"; return 1; }
  echo "ok   [$name]$completed files whole"
}

run_read_only() {
  local name=read-only
  run=$((run + 1))
  GD_WHY=
  make_game
  chmod -R a-w "$game"
  local user=
  [ "$(id -u)" -eq 0 ] && user=nobody
  # The player's files would go to the XDG folders, but HOME cannot hold them.
  start "$user" /nonexistent
  if ! gd_wait_window || ! drive || ! ended; then
    [ -n "$GD_WHY" ] || GD_WHY="the game ended at start-up"
    report_failure "$name"
    return 1
  fi
  [ "$GD_STATUS" -eq 0 ] || { GD_WHY="the game ended with status $GD_STATUS"; report_failure "$name"; return 1; }
  files_checked=$((files_checked + 2))
  cmp -s "$game/lvl/best.dat" <(printf '%s' "$best_old") || { GD_WHY="lvl/best.dat changed"; report_failure "$name"; return 1; }
  cmp -s "$game/settings.dat" <(printf '%s' "$settings_old") || { GD_WHY="settings.dat changed"; report_failure "$name"; return 1; }
  grep -q "cannot save /nonexistent/.local/share/zugkraft/lvl/best.dat" "$GD_STDERR" &&
    grep -q "cannot save /nonexistent/.config/zugkraft/settings.dat" "$GD_STDERR" ||
    { GD_WHY="no message for the failed saves"; report_failure "$name"; return 1; }
  [ "$(grep -c "cannot save" "$GD_STDERR")" -eq 2 ] || { GD_WHY="not one line per failed save"; report_failure "$name"; return 1; }
  echo "ok   [$name] played; both saves failed with one line each; old files kept"
}

# An installed tree: the game finds its read-only data in ../share/zugkraft,
# starts from the shipped settings and best times, and saves the player's
# copies in HOME's XDG folders.
run_installed() {
  local name=installed
  run=$((run + 1))
  GD_WHY=
  make_game
  local prefix=$GD_DIR/installed home=$GD_DIR/home
  rm -rf "$prefix" "$home"
  mkdir -p "$prefix/bin" "$prefix/share" "$home"
  mv "$game/zugkraft" "$prefix/bin/"
  mv "$game" "$prefix/share/zugkraft"
  chmod -R a-w "$prefix/share/zugkraft"
  local user=
  if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    chown nobody "$home"
  fi
  start "$user" "$home" "$prefix/bin/zugkraft"
  if ! gd_wait_window || ! drive || ! ended; then
    [ -n "$GD_WHY" ] || GD_WHY="the game ended at start-up"
    report_failure "$name"
    return 1
  fi
  [ "$GD_STATUS" -eq 0 ] || { GD_WHY="the game ended with status $GD_STATUS"; report_failure "$name"; return 1; }
  local data=$prefix/share/zugkraft t
  cmp -s "$data/lvl/best.dat" <(printf '%s' "$best_old") && cmp -s "$data/settings.dat" <(printf '%s' "$settings_old") ||
    { GD_WHY="the installed files changed"; report_failure "$name"; return 1; }
  files_checked=$((files_checked + 2))
  cmp -s "$home/.config/zugkraft/settings.dat" <(printf '%s' "$settings_new") ||
    { GD_WHY="the player's settings.dat is not as set"; report_failure "$name"; return 1; }
  t=$(tr -d '\r' < "$home/.local/share/zugkraft/lvl/best.dat" 2>/dev/null | sed -n 's/^01 Zieh > //p')
  if [ -z "$t" ] || [ "$t" -lt 50 ] || [ "$t" -gt 250 ] ||
    ! grep -q $'^02 Wand > 0\r$' "$home/.local/share/zugkraft/lvl/best.dat"; then
    GD_WHY="the player's best.dat does not hold level 1's time: $(tr '\r\n' '  ' < "$home/.local/share/zugkraft/lvl/best.dat" 2>&1)"
    report_failure "$name"
    return 1
  fi
  ! grep -q "Zugkraft:" "$GD_STDERR" || { GD_WHY="messages of the game on standard error"; report_failure "$name"; return 1; }
  chmod -R u+w "$data"
  echo "ok   [$name] level 1 in $t ticks; settings and best times saved in HOME's XDG folders; installed files kept"
}

all_files() {
  (cd "$bin" && ls gfx/* snd/*)
  printf '%s\n' menu.dat settings.dat tasten.txt lvl/best.dat "lvl/01 Zieh.mvq"
}
# Sizes every picture is tried at: the smallest, odd ones, the largest the
# game takes (4 Mi pixels) and one it refuses.
picture_sizes=(1x1 7x300 2048x2048 4096x4096)

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(some)
if [ "${cases[0]}" = some ]; then
  # A binary file read number by number, a text file the game rewrites, the
  # one file start-up cannot do without, the read-only folder, and every
  # picture at every size.
  cases=("gfx/font.dat:random" "lvl/best.dat:truncated" "menu.dat:missing" read-only installed)
  for size in "${picture_sizes[@]}"; do cases+=("pictures:px$size"); done
elif [ "${cases[0]}" = all ]; then
  cases=()
  while IFS= read -r f; do
    for how in missing empty truncated random; do cases+=("$f:$how"); done
    if [[ $f == *.png ]]; then
      for size in "${picture_sizes[@]}"; do cases+=("$f:px$size"); done
    fi
  done < <(all_files)
  cases+=(read-only installed)
fi

for c in "${cases[@]}"; do
  case $c in
    read-only) run_read_only ;;
    installed) run_installed ;;
    *) run_case "${c%:*}" "${c##*:}" ;;
  esac
done
echo "fault_test: $run cases, ${#failed[@]} failed, $files_checked written files checked whole"
[ ${#failed[@]} -eq 0 ] || { printf 'failed: %s\n' "${failed[@]}"; exit 1; }
echo "fault_test: passed"
