#!/usr/bin/env bash
# The real game without a display: it must end at once with exit code 1 and
# one line on standard error naming the cause, instead of running unseen on
# a video driver that shows nothing. Asked for by name, such a driver is
# still used: with SDL's dummy driver the game gets past the display and
# stops only at the window (the dummy driver has no OpenGL).
#
# Usage: no_display_test.sh BIN_DIR. Needs no display. The timeout only
# guards against a hang; the time each case took is printed.
set -uo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/zugkraft" ] || { echo "no_display_test: no game in $bin"; exit 1; }
guard_s=10

tmp=$(mktemp -d /tmp/zk-nodisplay-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# A runtime folder as a login session (ssh) has one; without it the Wayland
# library adds a line of its own on standard error.
mkdir -m 700 "$tmp/run"

# name | environment changes | line expected on standard error (exactly that
# one line where the session's runtime folder is set)
cases=(
  "DISPLAY and WAYLAND_DISPLAY unset|-u DISPLAY -u WAYLAND_DISPLAY|Zugkraft: cannot open the display: DISPLAY and WAYLAND_DISPLAY are not set"
  "as over ssh, runtime folder set|-u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=$tmp/run|Zugkraft: cannot open the display: DISPLAY and WAYLAND_DISPLAY are not set"
  "DISPLAY of no X server|-u WAYLAND_DISPLAY DISPLAY=:99999 XDG_RUNTIME_DIR=$tmp/run|Zugkraft: cannot open the display: no display answers at DISPLAY=:99999"
  "WAYLAND_DISPLAY of no compositor|-u DISPLAY WAYLAND_DISPLAY=zk-none XDG_RUNTIME_DIR=$tmp/run|Zugkraft: cannot open the display: no display answers at WAYLAND_DISPLAY=zk-none"
  "both, neither answers|DISPLAY=:99999 WAYLAND_DISPLAY=zk-none XDG_RUNTIME_DIR=$tmp/run|Zugkraft: cannot open the display: no display answers at DISPLAY=:99999 or WAYLAND_DISPLAY=zk-none"
  "dummy driver asked for by name|-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy XDG_RUNTIME_DIR=$tmp/run|Zugkraft: cannot open a window with OpenGL 3.3: "
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name changes want <<< "$c"
  start=${EPOCHREALTIME/./}
  # shellcheck disable=SC2086  # the changes are words for env
  (cd "$tmp" && exec env -u SDL_VIDEODRIVER $changes timeout -s KILL "$guard_s" "$bin/zugkraft") 2>"$tmp/stderr" >/dev/null
  status=$?
  ms=$(((${EPOCHREALTIME/./} - start) / 1000))
  why=
  if [ $status -eq 137 ]; then
    why="still running after $guard_s s"
  elif [ $status -ne 1 ]; then
    why="exit code $status, not 1"
  elif ! grep -qF -- "$want" "$tmp/stderr"; then
    why="no line \"$want\""
  elif [[ $changes == *XDG_RUNTIME_DIR* ]] && [ "$(wc -l < "$tmp/stderr")" -ne 1 ]; then
    why="not one line on standard error"
  fi
  if [ -n "$why" ]; then
    failed=$((failed + 1))
    echo "FAIL [$name] after $ms ms: $why"
    sed 's/^/  stderr: /' "$tmp/stderr"
  else
    echo "ok   [$name] exit 1 after $ms ms: $(head -c 200 "$tmp/stderr" | tail -n 1)"
  fi
done
echo "no_display_test: ${#cases[@]} cases, $failed failed"
[ $failed -eq 0 ]
