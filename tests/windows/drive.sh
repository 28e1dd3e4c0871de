# shellcheck shell=bash
# Drives a game window by real key events (xdotool, to the focused window)
# and waits by what it shows, not by the clock: a key counts as taken once
# the picture has changed, and a state is reached once the screenshot
# matches its reference picture. So the tests neither race a slow machine
# nor need a frame counter inside the Windows program. Sourced by the
# Windows tests after they set DRIVE_TOOLS (the desktop build's bin/, with
# zk-screenshot and zk-compare-png), DRIVE_SHOTS (where pictures go) and
# DRIVE_PID (the game's process); each function fails with DRIVE_WHY set.
# Screenshots take the window's client area (zk-screenshot --client), since
# Wine without a window manager draws the frame into the window itself.

# drive_window: finds the game's window (60 s at most) and focuses it.
drive_window() {
  DRIVE_WINDOW=
  local _
  for _ in $(seq 600); do
    DRIVE_WINDOW=$(xdotool search --name '^Zugkraft$' 2>/dev/null | head -n1)
    [ -n "$DRIVE_WINDOW" ] && break
    kill -0 "$DRIVE_PID" 2>/dev/null || { DRIVE_WHY="the game ended at start-up"; return 1; }
    sleep 0.1
  done
  [ -n "$DRIVE_WINDOW" ] || { DRIVE_WHY="no window within 60 s"; return 1; }
  xdotool windowfocus --sync "$DRIVE_WINDOW" 2>/dev/null || xdotool windowfocus "$DRIVE_WINDOW"
}

# drive_shot NAME: the window as DRIVE_SHOTS/NAME.png.
drive_shot() {
  "$DRIVE_TOOLS/zk-screenshot" "$DRIVE_SHOTS/$1.png" --client 2>/dev/null || { DRIVE_WHY="no screenshot $1"; return 1; }
}

# drive_same A B [PERCENT]: whether two shots match (default: every pixel).
drive_same() {
  "$DRIVE_TOOLS/zk-compare-png" "$DRIVE_SHOTS/$1.png" "$2" "${3:-0}" >/dev/null 2>&1
}

# drive_stable NAME [SECONDS]: a screenshot NAME.png of a finished frame:
# taken until two in a row are the same (a shot can catch a frame half
# drawn, and a level in play changes every frame); 20 s at most.
drive_stable() {
  local _
  drive_shot "$1" || return 1
  for _ in $(seq $((${2:-20} * 10))); do
    kill -0 "$DRIVE_PID" 2>/dev/null || { DRIVE_WHY="the game ended"; return 1; }
    cp "$DRIVE_SHOTS/$1.png" "$DRIVE_SHOTS/$1-last.png"
    drive_shot "$1" || return 1
    drive_same "$1" "$DRIVE_SHOTS/$1-last.png" && return 0
    sleep 0.1
  done
  DRIVE_WHY="the picture never stood still"
  return 1
}

# drive_key KEY...: each key in turn, each waited for until the window shows
# another finished frame (20 s at most), so that no two presses fall into
# one frame of the game.
drive_key() {
  local k _
  for k in "$@"; do
    drive_stable before || return 1
    xdotool key "$k"
    for _ in $(seq 100); do
      drive_stable after || return 1
      drive_same after "$DRIVE_SHOTS/before.png" || continue 2
      sleep 0.1
    done
    DRIVE_WHY="nothing changed on $k"
    return 1
  done
}

# drive_until NAME REF [SECONDS]: screenshots until one matches REF, kept as
# NAME.png; 60 s at most. At most 0.1 % of the pixels may be off: Mesa draws
# the same pixels for Wine as for the desktop game, and a panel over the
# level changes only about 1 % of them.
drive_until() {
  local name=$1 ref=$2 _
  for _ in $(seq $((${3:-60} * 4))); do
    kill -0 "$DRIVE_PID" 2>/dev/null || { DRIVE_WHY="the game ended waiting for $name"; return 1; }
    drive_shot "$name" || return 1
    drive_same "$name" "$ref" 0.1 && return 0
    sleep 0.25
  done
  DRIVE_WHY="the $name picture never matched $ref (the last: $DRIVE_SHOTS/$name.png)"
  return 1
}

# drive_end [SECONDS]: waits for the game to end (10 s at most); DRIVE_STATUS
# is its exit status.
drive_end() {
  local _
  for _ in $(seq $((${1:-10} * 10))); do
    kill -0 "$DRIVE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$DRIVE_PID" 2>/dev/null && { DRIVE_WHY="the game did not end"; return 1; }
  DRIVE_STATUS=0
  wait "$DRIVE_PID" || DRIVE_STATUS=$?
  DRIVE_PID=
}
