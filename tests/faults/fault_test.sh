#!/usr/bin/env bash
# The real game with broken data files: for each case a fresh copy of the
# built game folder (with the end-to-end test's two levels and a best-times
# file) has one file missing, empty, cut to half its length or replaced by
# random bytes of the same length; the game starts under the display, is
# driven with real key events through the main menu, the level list, a level
# (held red key, then Enter), the settings (an effects volume step, then
# "Zurück", which saves) and quits with Escape. Each case checks that the
# game did not crash (it must end with 0 when told to quit), did not hang (a
# frame at least every ZK_FAULT_HANG_S seconds, default 5, counted by
# scripts/swap-counter.c), and that lvl/best.dat and settings.dat are whole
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
#   every way; CASE: "FILE:HOW" (HOW missing|empty|truncated|random),
#   "read-only" or "installed". Needs a display (run it under xvfb-run).
set -uo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
shift 2
[ -n "${DISPLAY:-}" ] || { echo "fault_test: needs a display (run under xvfb-run)"; exit 1; }
[ -x "$bin/zugkraft" ] || { echo "fault_test: no game in $bin"; exit 1; }
hang_s=${ZK_FAULT_HANG_S:-5}
# The preloaded frame counter comes before the sanitizer runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

tmp=$(mktemp -d /tmp/zk-fault-XXXXXX)
chmod 755 "$tmp"
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  chmod -R u+w "$tmp" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
cc -shared -fPIC -O2 -o "$tmp/swap-counter.so" "$src/scripts/swap-counter.c" -ldl || exit 1
chmod 755 "$tmp/swap-counter.so"

game=$tmp/game
counter=$tmp/counter/swaps
mkdir -p "$tmp/counter"
chmod 777 "$tmp/counter"
best_old=$'01 Zieh > 500\r\n02 Wand > 0\r\n'
settings_old=$'tasten.txt\r\n0\r\n8\r\n160\r\n161\r\n32\r\n'
settings_new=$'tasten.txt\r\n0\r\n9\r\n160\r\n161\r\n32\r\n'  # effects volume one step up

# Helpers that set a variable instead of printing: the wait loops poll every
# 50 ms and must not start a process each time.
now() { local t=${EPOCHREALTIME/./}; NOW=$((t / 1000)); }  # NOW: milliseconds
alive() {
  local line state
  [ -n "$pid" ] && read -r line 2>/dev/null < "/proc/$pid/stat" || return 1
  state=${line##*) }
  state=${state%% *}
  [ "$state" != Z ]
}
swaps() { SWAPS=0; read -r SWAPS 2>/dev/null < "$counter"; SWAPS=${SWAPS:-0}; }  # SWAPS: frames so far

make_game() {
  rm -rf "$game"
  mkdir -p "$game/lvl"
  cp "$bin/zugkraft" "$game/"
  cp -r "$bin/gfx" "$bin/snd" "$bin/menu.dat" "$bin/tasten.txt" "$game/"
  cp "$src/tests/e2e/lvl/01 Zieh.mvq" "$src/tests/e2e/lvl/02 Wand.mvq" "$game/lvl/"
  printf '%s' "$best_old" > "$game/lvl/best.dat"
  printf '%s' "$settings_old" > "$game/settings.dat"
  chmod -R a+rX "$game"
}

# corrupt FILE HOW: the file (relative to the game folder) broken one way.
corrupt() {
  local f=$game/$1 size
  size=$(stat -c %s "$f")
  case $2 in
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
  : > "$counter"
  chmod 666 "$counter"
  local program=${3:-$game/zugkraft}
  local env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="${2:-${HOME:-}}" ZK_SWAP_COUNT="$counter"
    LD_PRELOAD="$tmp/swap-counter.so")
  if [ -n "${1:-}" ]; then
    # Root writes into read-only folders: the game runs as nobody instead.
    cp "${XAUTHORITY:-/dev/null}" "$tmp/xauth" 2>/dev/null || : > "$tmp/xauth"
    chmod 644 "$tmp/xauth"
    (cd / && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
      "${env[@]}" XAUTHORITY="$tmp/xauth" "$program") 2>"$tmp/stderr" &
  else
    (cd / && exec "${env[@]}" "$program") 2>"$tmp/stderr" &
  fi
  pid=$!
}

# Waits for the window (true) or the end of the game (false), 60 s at most.
window_up() {
  local until w
  now
  until=$((NOW + 60000))
  while [ "$NOW" -lt $until ]; do
    alive || return 1
    swaps
    # The game swaps once while opening its window; the second is a frame.
    w=
    [ "$SWAPS" -ge 2 ] && w=$(xdotool search --pid "$pid" --name '^Zugkraft$' 2>/dev/null | head -n1)
    if [ -n "$w" ]; then
      xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w" 2>/dev/null
      # Keys sent before the focus has arrived would be lost.
      settle 500
      return
    fi
    sleep 0.05
    now
  done
  why="no window within 60 s"
  return 1
}

# settle MS: lets the game run, failing (with why) on an end or a hang.
settle() {
  local until last changed
  now
  until=$((NOW + $1))
  swaps
  last=$SWAPS
  changed=$NOW
  while :; do
    now
    [ "$NOW" -lt $until ] || return 0
    alive || { why="the game ended while being driven"; return 1; }
    swaps
    if [ "$SWAPS" != "$last" ]; then
      last=$SWAPS
      changed=$NOW
    elif [ $((NOW - changed)) -gt $((hang_s * 1000)) ]; then
      why="hang: no frame for $hang_s s"
      return 1
    fi
    sleep 0.05
  done
}
shots=0
tap() {
  xdotool key --delay 30 "$@" && settle 200 || return 1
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
  # Level 1 takes 83 ticks of held red. A frame after a stall of more than
  # 200 ms runs no tick, so on a loaded machine the hold lasts at least 100
  # frames as well as 2.4 s (30 s at most).
  local first waited=0
  swaps
  first=$SWAPS
  xdotool keydown Shift_L
  settle 2400 || { xdotool keyup Shift_L; return 1; }
  while swaps && [ $((SWAPS - first)) -lt 100 ] && [ $waited -lt 140 ]; do
    settle 200 || { xdotool keyup Shift_L; return 1; }
    waited=$((waited + 1))
  done
  xdotool keyup Shift_L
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

# Waits (10 s at most) for the game's end; sets status.
ended() {
  local until
  now
  until=$((NOW + 10000))
  while alive && [ "$NOW" -lt $until ]; do
    sleep 0.05
    now
  done
  if alive; then
    why="no end within 10 s of the quitting key"
    return 1
  fi
  wait "$pid"
  status=$?
  pid=
  return 0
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
  echo "FAIL [$name]: $why"
  [ -s "$tmp/stderr" ] && { echo "  standard error:"; head -n 20 "$tmp/stderr" | sed 's/^/    /'; }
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
  why=
  make_game
  corrupt "$file" "$how"
  start
  if ! window_up; then
    if [ -z "$why" ]; then
      wait "$pid"
      status=$?
      pid=
      if [ "$file" = menu.dat ] && [ "$how" = missing ] && [ $status -eq 255 ] &&
        grep -q "Error reading from stream" "$tmp/stderr"; then
        echo "ok   [$name] start-up ends with the stream-read error (255), as designed"
        return 0
      fi
      why="the game ended at start-up with status $status"
    fi
    report_failure "$name"
    return 1
  fi
  if ! drive || ! ended; then
    report_failure "$name"
    return 1
  fi
  if [ $status -ne 0 ]; then
    why="the game ended with status $status"
    report_failure "$name"
    return 1
  fi
  whole_best || { why="lvl/best.dat is not whole: $(od -c "$game/lvl/best.dat" | head -n 5)"; report_failure "$name"; return 1; }
  whole_settings || { why="settings.dat is not whole: $(od -c "$game/settings.dat" | head -n 5)"; report_failure "$name"; return 1; }
  # Where the broken file cannot change the keys or the first level, the walk
  # must have completed it and saved the settings.
  local completed=
  if [ "$file" != "lvl/01 Zieh.mvq" ] && { [ "$file" != settings.dat ] || [ "$how" = missing ]; }; then
    local t
    t=$(tr -d '\r' < "$game/lvl/best.dat" 2>/dev/null | sed -n 's/^01 Zieh > //p')
    if [ -z "$t" ] || [ "$t" -lt 50 ] || [ "$t" -gt 250 ]; then
      why="level 1 was not completed (best.dat: $(tr -d '\r' < "$game/lvl/best.dat" 2>/dev/null | tr '\n' ';'))"
      report_failure "$name"
      return 1
    fi
    completed=" level 1 in $t ticks,"
    if [ "$file" != settings.dat ] && ! cmp -s "$game/settings.dat" <(printf '%s' "$settings_new"); then
      why="the settings were not saved as set: $(tr '\r\n' '  ' < "$game/settings.dat")"
      report_failure "$name"
      return 1
    fi
  fi
  local left
  left=$(find "$game" -name '*.dat.??????' | wc -l)
  [ "$left" -eq 0 ] || { why="$left temporary files left by saves"; report_failure "$name"; return 1; }
  echo "ok   [$name]$completed files whole"
}

run_read_only() {
  local name=read-only
  run=$((run + 1))
  why=
  make_game
  chmod -R a-w "$game"
  local user=
  [ "$(id -u)" -eq 0 ] && user=nobody
  # The player's files would go to the XDG folders, but HOME cannot hold them.
  start "$user" /nonexistent
  if ! window_up || ! drive || ! ended; then
    [ -n "$why" ] || why="the game ended at start-up"
    report_failure "$name"
    return 1
  fi
  [ $status -eq 0 ] || { why="the game ended with status $status"; report_failure "$name"; return 1; }
  files_checked=$((files_checked + 2))
  cmp -s "$game/lvl/best.dat" <(printf '%s' "$best_old") || { why="lvl/best.dat changed"; report_failure "$name"; return 1; }
  cmp -s "$game/settings.dat" <(printf '%s' "$settings_old") || { why="settings.dat changed"; report_failure "$name"; return 1; }
  grep -q "cannot save /nonexistent/.local/share/zugkraft/lvl/best.dat" "$tmp/stderr" &&
    grep -q "cannot save /nonexistent/.config/zugkraft/settings.dat" "$tmp/stderr" ||
    { why="no message for the failed saves"; report_failure "$name"; return 1; }
  [ "$(grep -c "cannot save" "$tmp/stderr")" -eq 2 ] || { why="not one line per failed save"; report_failure "$name"; return 1; }
  echo "ok   [$name] played; both saves failed with one line each; old files kept"
}

# An installed tree: the game finds its read-only data in ../share/zugkraft,
# starts from the shipped settings and best times, and saves the player's
# copies in HOME's XDG folders.
run_installed() {
  local name=installed
  run=$((run + 1))
  why=
  make_game
  local prefix=$tmp/installed home=$tmp/home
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
  if ! window_up || ! drive || ! ended; then
    [ -n "$why" ] || why="the game ended at start-up"
    report_failure "$name"
    return 1
  fi
  [ $status -eq 0 ] || { why="the game ended with status $status"; report_failure "$name"; return 1; }
  local data=$prefix/share/zugkraft t
  cmp -s "$data/lvl/best.dat" <(printf '%s' "$best_old") && cmp -s "$data/settings.dat" <(printf '%s' "$settings_old") ||
    { why="the installed files changed"; report_failure "$name"; return 1; }
  files_checked=$((files_checked + 2))
  cmp -s "$home/.config/zugkraft/settings.dat" <(printf '%s' "$settings_new") ||
    { why="the player's settings.dat is not as set"; report_failure "$name"; return 1; }
  t=$(tr -d '\r' < "$home/.local/share/zugkraft/lvl/best.dat" 2>/dev/null | sed -n 's/^01 Zieh > //p')
  if [ -z "$t" ] || [ "$t" -lt 50 ] || [ "$t" -gt 250 ] ||
    ! grep -q $'^02 Wand > 0\r$' "$home/.local/share/zugkraft/lvl/best.dat"; then
    why="the player's best.dat does not hold level 1's time: $(tr '\r\n' '  ' < "$home/.local/share/zugkraft/lvl/best.dat" 2>&1)"
    report_failure "$name"
    return 1
  fi
  ! grep -q "Zugkraft:" "$tmp/stderr" || { why="messages of the game on standard error"; report_failure "$name"; return 1; }
  chmod -R u+w "$data"
  echo "ok   [$name] level 1 in $t ticks; settings and best times saved in HOME's XDG folders; installed files kept"
}

all_files() {
  (cd "$bin" && ls gfx/* snd/*)
  printf '%s\n' menu.dat settings.dat tasten.txt lvl/best.dat "lvl/01 Zieh.mvq"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(some)
if [ "${cases[0]}" = some ]; then
  # A binary file read number by number, a text file the game rewrites, the
  # one file start-up cannot do without, and the read-only folder.
  cases=("gfx/font.dat:random" "lvl/best.dat:truncated" "menu.dat:missing" read-only installed)
elif [ "${cases[0]}" = all ]; then
  cases=()
  while IFS= read -r f; do
    for how in missing empty truncated random; do cases+=("$f:$how"); done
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
