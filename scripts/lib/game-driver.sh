# shellcheck shell=bash
# shellcheck disable=SC2034  # the GD_ variables are set for the scripts that source this
# Drives the real game in a real window from a bash script: a copy of the
# built game folder, the game started with its frames counted (the swap
# counter scripts/swap-counter.c, preloaded), its window found and focused,
# keys sent with xdotool, waits counted in frames with a hang guard, and the
# game stopped. Sourced by the window tests (tests/e2e, tests/faults) and by
# scripts/soak, scripts/perf and scripts/level-memory; needs xdotool, a C
# compiler and a display.
#
#   source scripts/lib/game-driver.sh
#   gd_init e2e && gd_make_game build/bin build/bin/lvl/*.mvq && gd_start && gd_wait_window
#   gd_key Return Return; gd_hold Shift_L 200; gd_key Escape; gd_wait_end
#
# The state lives in variables, and the functions that poll set variables
# instead of printing, so that a wait loop starts no process per poll:
#   GD_DIR     scratch folder of this run (gd_init): game folder, counter, stderr
#   GD_GAME    the game folder ($GD_DIR/game, made by gd_make_game)
#   GD_STDERR  the game's standard error, kept for each game folder
#   GD_PID     the running game's process id, empty when none runs
#   GD_WINDOW  its window (gd_find_window)
#   GD_FRAMES  frames shown so far (gd_frames)
#   GD_NOW     milliseconds of the clock (gd_now)
#   GD_STATUS  exit status of the game that ended last
#   GD_WHY     why the last wait failed
#   GD_HANG_S  seconds without a frame that make a hang (default 5)
#   GD_TITLE   the title of the window, a regular expression (default ^Zugkraft$)
#   GD_KEY_FRAMES  frames gd_key lets pass after each key (default 8)
#   GD_PRELOAD more libraries to preload after the counter (scripts/perf's log)
#   GD_KEEP=1  gd_cleanup leaves GD_DIR in place
# The functions report failure only through their status, so that a script
# under set -e can use them with "|| ...".

gd_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GD_HANG_S=${GD_HANG_S:-5}
GD_TITLE=${GD_TITLE:-^Zugkraft\$}
GD_KEY_FRAMES=${GD_KEY_FRAMES:-8}
GD_PRELOAD=${GD_PRELOAD:-}
GD_KEEP=${GD_KEEP:-}
GD_PID=
GD_WINDOW=
GD_WHY=
GD_FRAMES=0
GD_STATUS=
declare -A gd_held=()

# gd_own_display SCRIPT ARGS...: runs the script again under an X server of
# its own (a 24-bit Xvfb screen), unless it already runs in one, so that
# keys never reach a real desktop.
gd_own_display() {
  [ -n "${GD_OWN_DISPLAY:-}" ] && return 0
  export GD_OWN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}

# gd_init NAME: makes the scratch folder /tmp/zk-NAME-XXXXXX, builds the swap
# counter into it and removes it all on exit (a caller with its own EXIT trap
# calls gd_cleanup from there). Readable by all: the fault test runs the game
# as nobody.
gd_init() {
  GD_DIR=$(mktemp -d "/tmp/zk-$1-XXXXXX") || return 1
  GD_GAME=$GD_DIR/game
  GD_STDERR=$GD_DIR/stderr
  trap gd_cleanup EXIT
  chmod 755 "$GD_DIR"
  mkdir -m 777 "$GD_DIR/counter"
  chmod 777 "$GD_DIR/counter"
  cc -shared -fPIC -O2 -o "$GD_DIR/swap-counter.so" "$gd_lib/../swap-counter.c" -ldl || return 1
  chmod 755 "$GD_DIR/swap-counter.so"
  # A pipe that nobody writes to: reading it with a timeout sleeps without
  # starting a process, as the wait loops do many times a second.
  exec {gd_sleep_fd}<> <(:)
}

# gd_sleep SECONDS: sleeps (fractions allowed).
gd_sleep() {
  read -r -t "$1" -u "$gd_sleep_fd" _ 2>/dev/null || true
}

# gd_cleanup: lets go of held keys, kills a game still running and removes
# the scratch folder (unless GD_KEEP=1).
gd_cleanup() {
  gd_release_all
  [ -z "$GD_PID" ] || kill -KILL "$GD_PID" 2>/dev/null || true
  GD_PID=
  [ -n "${GD_DIR:-}" ] || return 0
  if [ -n "$GD_KEEP" ]; then
    echo "game driver: scratch folder kept in $GD_DIR" >&2
  else
    chmod -R u+w "$GD_DIR" 2>/dev/null || true
    rm -rf "$GD_DIR"
  fi
}

# gd_make_game BIN_DIR [LEVEL_FILE...]: a fresh game folder GD_GAME from the
# built game in BIN_DIR (program, gfx/, snd/, menu.dat, key names and the
# shipped settings.dat) with the given levels in lvl/; empties GD_STDERR.
gd_make_game() {
  local bin=$1
  shift
  chmod -R u+w "$GD_GAME" 2>/dev/null || true
  rm -rf "$GD_GAME"
  mkdir -p "$GD_GAME/lvl" || return 1
  cp "$bin/zugkraft" "$GD_GAME/" &&
    cp -r "$bin/gfx" "$bin/snd" "$bin/menu.dat" "$bin/tasten.txt" "$bin/settings.dat" "$GD_GAME/" || return 1
  [ $# -eq 0 ] || cp "$@" "$GD_GAME/lvl/" || return 1
  chmod -R a+rX "$GD_GAME"
  : > "$GD_STDERR"
}

# gd_start [COMMAND...]: starts the game of GD_GAME (or COMMAND, which must
# exec the program in the end: setpriv ... env ... "$GD_GAME/zugkraft") in the
# background from /, with its frames counted; its standard error is added to
# GD_STDERR. The preloaded counter comes before a sanitizer runtime.
gd_start() {
  [ $# -gt 0 ] || set -- "$GD_GAME/zugkraft"
  : > "$GD_DIR/counter/swaps"
  chmod 666 "$GD_DIR/counter/swaps"
  (exec {gd_sleep_fd}>&- && cd / && ZK_SWAP_COUNT="$GD_DIR/counter/swaps" LD_PRELOAD="$GD_DIR/swap-counter.so${GD_PRELOAD:+ $GD_PRELOAD}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" exec "$@") 2>>"$GD_STDERR" &
  GD_PID=$!
  GD_WINDOW=
  GD_FRAMES=0
}

# gd_now: GD_NOW, milliseconds of the wall clock.
gd_now() {
  local t=${EPOCHREALTIME/./}
  GD_NOW=$((t / 1000))
}

# gd_alive: whether the game still runs (a zombie has ended).
gd_alive() {
  local line state
  [ -n "$GD_PID" ] && read -r line 2>/dev/null < "/proc/$GD_PID/stat" || return 1
  state=${line##*) }
  state=${state%% *}
  [ "$state" != Z ]
}

# gd_frames: GD_FRAMES, the frames the game has shown so far.
gd_frames() {
  local n=
  read -r n 2>/dev/null < "$GD_DIR/counter/swaps" || true
  GD_FRAMES=${n:-0}
}

# gd_watch: one look at the game for a wait loop. Fails, with GD_WHY, when
# the game has ended or has shown no frame for GD_HANG_S seconds since the
# last gd_watch_reset.
gd_watch_reset() {
  gd_frames
  gd_now
  gd_last_frames=$GD_FRAMES
  gd_last_change=$GD_NOW
}
gd_watch() {
  gd_alive || { GD_WHY="the game ended while being driven"; return 1; }
  gd_frames
  gd_now
  if [ "$GD_FRAMES" != "$gd_last_frames" ]; then
    gd_last_frames=$GD_FRAMES
    gd_last_change=$GD_NOW
  elif [ $((GD_NOW - gd_last_change)) -gt $((GD_HANG_S * 1000)) ]; then
    GD_WHY="hang: no frame for $GD_HANG_S s (frame $GD_FRAMES)"
    return 1
  fi
}

# gd_wait_frames N: waits until the game has shown N more frames; fails on
# its end or a hang.
gd_wait_frames() {
  gd_watch_reset
  local until=$((GD_FRAMES + $1))
  while [ "$GD_FRAMES" -lt $until ]; do
    gd_sleep 0.02
    gd_watch || return 1
  done
}

# gd_run_for MS: lets the game run MS milliseconds; fails on its end or a hang.
gd_run_for() {
  gd_watch_reset
  local until=$((GD_NOW + $1))
  while [ "$GD_NOW" -lt $until ]; do
    gd_sleep 0.05
    gd_watch || return 1
  done
}

# gd_find_window: GD_WINDOW, the game's window (a window of its process
# whose title matches GD_TITLE); fails when there is none.
gd_find_window() {
  GD_WINDOW=$(xdotool search --pid "$GD_PID" --name "$GD_TITLE" 2>/dev/null | head -n1) || true
  [ -n "$GD_WINDOW" ]
}

# gd_focus: gives the game's window the keyboard focus and lets a few frames
# pass, so that the game has taken the focus change (which clears its keys)
# before the first key comes.
gd_focus() {
  xdotool windowfocus --sync "$GD_WINDOW" 2>/dev/null || xdotool windowfocus "$GD_WINDOW" 2>/dev/null || true
  gd_wait_frames 10
}

# gd_wait_window: waits for the game's first frames and its window (60 s at
# most), then focuses it. Fails with GD_WHY, or with GD_WHY empty when the
# game ended on its own before (its status in GD_STATUS, as gd_wait_end
# gives it).
gd_wait_window() {
  local until
  gd_now
  until=$((GD_NOW + 60000))
  GD_WHY=
  while [ "$GD_NOW" -lt $until ]; do
    if ! gd_alive; then
      GD_STATUS=0
      wait "$GD_PID" 2>/dev/null || GD_STATUS=$?
      GD_PID=
      return 1
    fi
    gd_frames
    if [ "$GD_FRAMES" -ge 2 ] && gd_find_window; then
      gd_focus
      return
    fi
    gd_sleep 0.05
    gd_now
  done
  GD_WHY="no window within 60 s"
  return 1
}

# gd_xkey KEY: GD_XKEY, the key as xdotool should get it. Shift right goes by
# its X keycode (62 in Xvfb's keymap): by name, xdotool presses Shift left
# with it as a modifier, so blue would never be held alone.
gd_xkey() {
  case $1 in
    Shift_R) GD_XKEY=62 ;;
    *) GD_XKEY=$1 ;;
  esac
}

# gd_key KEY...: taps each key in turn and lets GD_KEY_FRAMES frames pass
# after each, enough for the game to take it and show the result; one key a
# step, since two presses of one key within a frame count as one.
gd_key() {
  local k
  for k in "$@"; do
    gd_xkey "$k"
    xdotool key "$GD_XKEY" || return 1
    gd_wait_frames "$GD_KEY_FRAMES" || return 1
  done
}

# gd_keydown KEY... and gd_keyup KEY...: press and let go; held keys are
# remembered so that gd_release_all and gd_cleanup can let go of them.
gd_keydown() {
  local k
  for k in "$@"; do
    gd_xkey "$k"
    xdotool keydown "$GD_XKEY" || return 1
    gd_held[$k]=1
  done
}
gd_keyup() {
  local k
  for k in "$@"; do
    gd_xkey "$k"
    xdotool keyup "$GD_XKEY" 2>/dev/null || true
    unset "gd_held[$k]"
  done
}
gd_release_all() {
  local k
  for k in "${!gd_held[@]}"; do gd_keyup "$k"; done
}

# gd_hold KEY FRAMES: holds the key while the game shows FRAMES frames.
gd_hold() {
  local status=0
  gd_keydown "$1" || return 1
  gd_wait_frames "$2" || status=$?
  gd_keyup "$1"
  return $status
}

# gd_mem: GD_HWM and GD_RSS, the game's peak and current resident memory in KiB.
gd_mem() {
  local key value _
  GD_HWM=0 GD_RSS=0
  while read -r key value _; do
    case $key in
      VmHWM:) GD_HWM=$value ;;
      VmRSS:) GD_RSS=$value ;;
    esac
  done 2>/dev/null < "/proc/$GD_PID/status" || true
}

# gd_wait_end [SECONDS]: waits (10 s at most) for the game to end, and sets
# GD_STATUS; fails with GD_WHY when it still runs.
gd_wait_end() {
  local until
  gd_now
  until=$((GD_NOW + ${1:-10} * 1000))
  while gd_alive && [ "$GD_NOW" -lt $until ]; do
    gd_sleep 0.05
    gd_now
  done
  if gd_alive; then
    GD_WHY="no end within ${1:-10} s"
    return 1
  fi
  GD_STATUS=0
  wait "$GD_PID" 2>/dev/null || GD_STATUS=$?
  GD_PID=
}

# gd_stop [SIGNAL] [SECONDS]: sends the game SIGNAL (default TERM, which it
# takes as a window close request) and waits for its end as gd_wait_end
# does; a game still running then is killed, and gd_stop fails.
gd_stop() {
  [ -n "$GD_PID" ] || return 0
  gd_release_all
  kill -"${1:-TERM}" "$GD_PID" 2>/dev/null || true
  gd_wait_end "${2:-10}" && return 0
  kill -KILL "$GD_PID" 2>/dev/null || true
  wait "$GD_PID" 2>/dev/null || true
  GD_PID=
  return 1
}
