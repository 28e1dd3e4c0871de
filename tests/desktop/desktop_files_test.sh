#!/usr/bin/env bash
# The desktop integration files, one group of checks per call (no window needed):
#   validate  desktop-file-validate and appstreamcli validate say nothing against them, and the
#             application id is the same in the entry, the metainfo and their file names
#   release   the metainfo's newest release and the manual pages name the project's version
#   icons     every icon PNG has the size its folder names, all hicolor sizes and the SVG are
#             there, and the window's icon data/gfx/icon.png is the 64 px one
#   man       the manual pages render without a warning, and zugkraft-lvl.1 documents every
#             command and option that `zugkraft-lvl --help` lists
#   install   `cmake --install` puts every file where desktops look for it, and
#             appstreamcli validate-tree accepts the installed tree
# Usage: desktop_files_test.sh CHECK SOURCE_DIR BUILD_DIR VERSION [LEVEL_TOOL]
set -euo pipefail
check=$1
src=$2
build=$3
version=$4
tool=${5:-}

id=de.zugkraft.Zugkraft
entry=$src/desktop/$id.desktop
meta=$src/desktop/$id.metainfo.xml
icons=$src/desktop/icons/hicolor
sizes=(16 24 32 48 64 128 256 512)
failed=0

fail() { echo "FAIL: $*"; failed=1; }
need() { command -v "$1" >/dev/null || { echo "desktop_files: needs $1 (Debian package $2; scripts/install-deps)"; exit 1; }; }
# The value of KEY in the desktop entry's main group.
entry_key() { sed -n "s/^$1=//p" "$entry" | head -n1; }
# Width and height of a PNG, from its IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
expect() {  # what, actual, expected
  if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else fail "$1 is \"$2\", expected \"$3\""; fi
}

case $check in
validate)
  need desktop-file-validate desktop-file-utils
  need appstreamcli appstream
  if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then
    echo "ok   desktop-file-validate: no output"
  else
    fail "desktop-file-validate: $out"
  fi
  # Infos may remain (this appstream may not know every tag yet); warnings and errors not.
  status=0
  out=$(appstreamcli validate --no-net "$meta" 2>&1) || status=$?
  echo "$out" | sed 's/^/     /'
  if [ $status -ne 0 ] || grep -Eq '^ *[EW]: ' <<<"$out"; then fail "appstreamcli validate (status $status)"; fi
  expect "entry's Icon" "$(entry_key Icon)" "$id"
  expect "entry's StartupWMClass (the window's class)" "$(entry_key StartupWMClass)" "$id"
  expect "entry's Exec" "$(entry_key Exec)" zugkraft
  expect "entry's Categories" "$(entry_key Categories)" "Game;LogicGame;"
  expect "metainfo's id" "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$meta")" "$id"
  expect "metainfo's launchable" "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$meta")" "$id.desktop"
  expect "metainfo's binary zugkraft" "$(grep -c '<binary>zugkraft</binary>' "$meta")" 1
  expect "metainfo's German summary" "$(grep -c '<summary xml:lang="de">' "$meta")" 1
  ;;
release)
  newest=$(grep -m1 -o '<release [^>]*>' "$meta")
  expect "newest release's version" "$(echo "$newest" | sed -n 's/.*version="\([^"]*\)".*/\1/p')" "$version"
  date=$(echo "$newest" | sed -n 's/.*date="\([^"]*\)".*/\1/p')
  if [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]]; then echo "ok   newest release's date: $date"; else fail "release date \"$date\""; fi
  for page in "$src"/docs/man/zugkraft.6 "$src"/docs/man/zugkraft-lvl.1; do
    grep -q "^\.TH .*\"Zugkraft $version\"" "$page" && echo "ok   $(basename "$page") names $version" ||
      fail "$(basename "$page")'s .TH line does not name Zugkraft $version"
  done
  ;;
icons)
  for size in "${sizes[@]}"; do
    [ -f "$icons/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
  done
  for png in "$icons"/*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    expect "${png#"$src"/}" "$(png_size "$png")" "$folder"
  done
  svg=$icons/scalable/apps/$id.svg
  if [ -f "$svg" ] && grep -q 'viewBox="0 0 \([0-9]*\) \1"' "$svg"; then echo "ok   square SVG icon"; else fail "no square SVG icon at $svg"; fi
  window_icon=$src/data/gfx/icon.png
  if cmp -s "$window_icon" "$icons/64x64/apps/$id.png"; then echo "ok   data/gfx/icon.png is the 64 px icon"; else fail "data/gfx/icon.png differs from the 64 px icon"; fi
  ;;
man)
  need groff groff-base
  [ -x "$tool" ] || { echo "desktop_files: man needs the built zugkraft-lvl"; exit 1; }
  for page in "$src"/docs/man/zugkraft.6 "$src"/docs/man/zugkraft-lvl.1; do
    out=$(groff -man -ww -z "$page" 2>&1; groff -man -Tutf8 -ww -rLL=80n "$page" 2>&1 >/dev/null) || true
    if [ -z "$out" ]; then echo "ok   $(basename "$page") renders without warnings"; else fail "$(basename "$page"): $out"; fi
  done
  # The page's text with roff's \- as plain minus signs.
  page=$(sed 's/\\-/-/g' "$src/docs/man/zugkraft-lvl.1")
  help=$("$tool" --help)
  # The commands (the first word of an indented line before the text form), the records of
  # the text form (the first word of each " | " alternative after its heading) and the options.
  words=$(echo "$help" | awk '/^Text form/ { form = 1; next }
      !form && /^  [a-z]+ / { print $1 }
      form { n = split($0, alt, / \| /); for (i = 1; i <= n; i++) { split(alt[i], w, " "); print w[1] } }'
    echo "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$words" ] || fail "no commands in zugkraft-lvl --help"
  for w in $words; do
    # A command or option is documented where a bold line starts with it (its own .TP item).
    if grep -Eq -- "^\.(B|BI|BR) $w( |\$)" <<<"$page"; then
      echo "ok   zugkraft-lvl.1 documents $w"
    else
      fail "zugkraft-lvl.1 does not document $w"
    fi
  done
  ;;
install)
  need appstreamcli appstream
  prefix=$(mktemp -d /tmp/zk-install-XXXXXX)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
  expected=(share/applications/$id.desktop share/metainfo/$id.metainfo.xml
            share/icons/hicolor/scalable/apps/$id.svg share/man/man6/zugkraft.6 share/man/man1/zugkraft-lvl.1)
  for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/$id.png"); done
  for f in "${expected[@]}"; do
    [ -f "$prefix/$f" ] && echo "ok   installed $f" || fail "not installed: $f"
  done
  for f in LICENSE DejaVu-fonts.txt; do
    found=$(find "$prefix/share/doc" -name "$f" 2>/dev/null | head -n1)
    [ -n "$found" ] && echo "ok   installed ${found#"$prefix"/}" || fail "not installed: share/doc/*/$f"
  done
  status=0
  out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || status=$?
  echo "$out" | sed 's/^/     /'
  if [ $status -ne 0 ] || grep -Eq '^ *[EW]: ' <<<"$out"; then fail "appstreamcli validate-tree (status $status)"; fi
  ;;
*)
  echo "usage: desktop_files_test.sh validate|release|icons|man|install SOURCE_DIR BUILD_DIR VERSION [LEVEL_TOOL]"
  exit 2
  ;;
esac
[ $failed -eq 0 ] || exit 1
echo "desktop_files $check: passed"
