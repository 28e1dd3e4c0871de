#!/usr/bin/env bash
# The real game's window as a desktop sees it: its X11 class is the desktop entry's
# StartupWMClass, and its icon (_NET_WM_ICON) is gfx/icon.png, 64 x 64, red and blue where the
# icon's masses are. Without that picture, or with a broken one, the window has no icon of its
# own and the game says nothing about it. A picture too large for the X server's icon property
# (2048 x 2048) is scaled down to 256 x 256 instead of ending the game. Needs a display
# (xvfb-run), xdotool and xprop.
# Usage: window_identity_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
[ -n "${DISPLAY:-}" ] || { echo "window_identity: needs a display (run under xvfb-run)"; exit 1; }
command -v xprop >/dev/null || { echo "window_identity: needs xprop (Debian package x11-utils)"; exit 1; }
class=$(sed -n 's/^StartupWMClass=//p' "$src/desktop/de.zugkraft.Zugkraft.desktop")
[ -n "$class" ] || { echo "window_identity: the desktop entry has no StartupWMClass"; exit 1; }

tmp=$(mktemp -d /tmp/zk-window-XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
failed=0
case_failed=0
fail() { echo "FAIL [$1]: $2"; failed=1; case_failed=1; }

# case: what becomes of gfx/icon.png in the game's folder before it starts
cases=(present missing broken huge)
for case in "${cases[@]}"; do
  case_failed=0
  game=$tmp/$case
  mkdir -p "$game/lvl"
  cp "$bin/zugkraft" "$game/"
  cp -r "$bin/gfx" "$bin/snd" "$bin/menu.dat" "$bin/tasten.txt" "$game/"
  printf 'tasten.txt\r\n0\r\n0\r\n160\r\n161\r\n32\r\n' > "$game/settings.dat"
  case $case in
    missing) rm "$game/gfx/icon.png" ;;
    broken) head -c 300 "$bin/gfx/icon.png" > "$game/gfx/icon.png" ;;  # cut inside the pixels
    huge) "$bin/zk-make-png" 2048 2048 "$game/gfx/icon.png" ;;           # left half red, right half blue
  esac

  (cd "$tmp" && exec "$game/zugkraft") 2> "$tmp/$case.stderr" & pid=$!
  # Polled rather than --sync: xdotool's waiting search gives up for good when a window
  # it is looking at goes away meanwhile (BadWindow), which a loaded machine makes likely.
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --pid "$pid" --name '^Zugkraft$' 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$window" ]; then fail "$case" "no window"; kill "$pid" 2>/dev/null; pid=; continue; fi

  wm_class=$(xprop -id "$window" WM_CLASS)
  [ "$wm_class" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] || fail "$case" "$wm_class, expected $class"
  # The icon property as numbers: width, height, then one ARGB pixel per number, row by row.
  icon=$(xprop -id "$window" -len 1000000 -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON)
  # The icon is set once its picture is decoded, which takes a moment for a large one.
  for _ in $(seq 50); do
    [ "$case" = present ] || [ "$case" = huge ] || break
    [[ $icon == *"not found"* ]] || break
    sleep 0.1
    icon=$(xprop -id "$window" -len 1000000 -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON)
  done
  if [ "$case" = present ]; then
    IFS=, read -r -a px <<<"$(echo "${icon#_NET_WM_ICON}" | tr -d ' ')"
    if [ "${#px[@]}" -ne $((2 + 64 * 64)) ] || [ "${px[0]}" -ne 64 ] || [ "${px[1]}" -ne 64 ]; then
      fail "$case" "_NET_WM_ICON is not one 64 x 64 picture: ${icon:0:80}"
    else
      # Pixel (x, y) as its red, green and blue; the masses' centres lie at (20, 44) and (44, 21).
      rgb() { local v=${px[$((2 + $2 * 64 + $1))]}; echo $(((v >> 16) & 255)) $(((v >> 8) & 255)) $((v & 255)); }
      read -r r g b <<<"$(rgb 20 44)"
      [ "$r" -gt $((g + 80)) ] && [ "$r" -gt $((b + 80)) ] || fail "$case" "the red mass is $r,$g,$b"
      read -r r g b <<<"$(rgb 44 21)"
      [ "$b" -gt $((r + 80)) ] || fail "$case" "the blue mass is $r,$g,$b"
    fi
  elif [ "$case" = huge ]; then
    IFS=, read -r -a px <<<"$(echo "${icon#_NET_WM_ICON}" | tr -d ' ')"
    if [ "${#px[@]}" -ne $((2 + 256 * 256)) ] || [ "${px[0]}" -ne 256 ] || [ "${px[1]}" -ne 256 ]; then
      fail "$case" "_NET_WM_ICON is not one 256 x 256 picture: ${icon:0:80}"
    else
      [ $((px[2 + 128 * 256 + 10] & 0xFFFFFF)) -eq $((0xFF0000)) ] &&
        [ $((px[2 + 128 * 256 + 245] & 0xFFFFFF)) -eq $((0x0000FF)) ] || fail "$case" "the scaled icon lost its halves"
    fi
  else
    [[ $icon == *"not found"* ]] || fail "$case" "the window has an icon: ${icon:0:80}"
  fi

  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.3
  xdotool key Escape   # in the main menu: ends the game
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || { fail "$case" "the game did not end on Escape"; kill "$pid"; }
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$case" "the game ended with $status"
  [ ! -s "$tmp/$case.stderr" ] || fail "$case" "standard error: $(head -c 300 "$tmp/$case.stderr")"
  [ $case_failed -ne 0 ] || echo "ok   [$case] class $class, icon as expected"
done
[ $failed -eq 0 ] || exit 1
echo "window_identity: passed"
