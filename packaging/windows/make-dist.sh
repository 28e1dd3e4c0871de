#!/usr/bin/env bash
# Makes what a Windows player downloads, in BUILD/dist/:
#   zugkraft-VERSION-win64.zip        the portable folder Zugkraft/: the two
#                                     programs, the data beside them, the
#                                     texts and the licences
#   zugkraft-VERSION-win64-setup.exe  the NSIS installer of the same files,
#                                     laid out as an installed tree (bin\ and
#                                     share\zugkraft\ under Program Files)
# Every file gets the time of the last commit (SOURCE_DATE_EPOCH when set)
# and goes in in name order, so that two runs give the same bytes.
# Usage: make-dist.sh BUILD SOURCE PREFIX VERSION ZUGKRAFT_EXE LEVEL_TOOL_EXE
set -euo pipefail
build=$1 src=$2 prefix=$3 version=$4 game=$5 tool=$6
here=$(cd "$(dirname "$0")" && pwd)
dist=$build/dist
stage=$build/dist-stage
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 1700000000)}
rm -rf "$stage"
mkdir -p "$dist" "$stage"

# texts FOLDER: the player's texts and the licences, with Windows' line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
texts() {
  mkdir -p "$1/Lizenzen"
  crlf "$here/LIESMICH.txt" "$1/LIESMICH.txt"
  crlf "$here/README.txt" "$1/README.txt"
  crlf "$src/LICENSE" "$1/Lizenzen/Zugkraft.txt"
  crlf "$src/LICENSES/DejaVu-fonts.txt" "$1/Lizenzen/DejaVu-fonts.txt"
  local licence
  for licence in "$prefix"/licences/*.txt; do crlf "$licence" "$1/Lizenzen/$(basename "$licence")"; done
  # The C and C++ runtimes linked in come from mingw-w64 and GCC.
  crlf /usr/share/doc/mingw-w64-common/copyright "$1/Lizenzen/mingw-w64.txt"
  crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$1/Lizenzen/gcc-mingw-w64.txt"
}

# The portable folder: everything beside the program, as in the build.
portable=$stage/Zugkraft
mkdir -p "$portable"
# (Linked stripped: strip itself would give them a new time stamp.)
cp "$game" "$portable/zugkraft.exe"
cp "$tool" "$portable/zugkraft-lvl.exe"
cp -R "$src/data/." "$portable/"
texts "$portable"

# The installed tree: the programs in bin\, the data in share\zugkraft\ (the
# game then keeps each player's files in %APPDATA%\Zugkraft).
installed=$stage/installed
mkdir -p "$installed/bin" "$installed/share/zugkraft"
cp "$portable/zugkraft.exe" "$portable/zugkraft-lvl.exe" "$installed/bin/"
cp -R "$src/data/." "$installed/share/zugkraft/"
texts "$installed"

find "$stage" -exec touch -h -d "@$epoch" {} +
chmod -R u+rwX,go+rX,go-w "$stage"

zip=$dist/zugkraft-$version-win64.zip
rm -f "$zip"
(cd "$stage" && find Zugkraft -print | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$zip" -@)

# The installer's file list for the uninstaller: exactly the files it put
# there, deepest folders first, so that anything else (the player's own
# files) stays.
setup=$dist/zugkraft-$version-win64-setup.exe
list=$stage/uninstall-list.nsh
(
  cd "$installed"
  find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$list"
# Each installed folder with its files, in name order.
files=$stage/install-list.nsh
(
  cd "$installed"
  find . -type d | LC_ALL=C sort | while read -r dir; do
    rel=${dir#./}
    rel=${rel#.}
    win=${rel//\//\\}
    echo "  SetOutPath \"\$INSTDIR${win:+\\$win}\""
    find "$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r f; do
      echo "  File \"$installed/${f#./}\""
    done
  done
) >"$files"
touch -d "@$epoch" "$list" "$files"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DINSTALL_LIST="$files" -DUNINSTALL_LIST="$list" \
  -DICON="$build/zugkraft.ico" -DOUTFILE="$setup" "$here/installer.nsi" >"$stage/makensis.log" 2>&1 ||
  { cat "$stage/makensis.log"; echo "make-dist: makensis failed" >&2; exit 1; }
echo "make-dist: $(basename "$zip") $(stat -c %s "$zip") bytes, $(basename "$setup") $(stat -c %s "$setup") bytes"
