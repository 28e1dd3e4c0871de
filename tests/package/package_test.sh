#!/usr/bin/env bash
# The Debian package made by CPack from this build (scripts/package makes the release one
# from the source archive): lintian finds no error in it; its control fields carry the
# project's version, section games and the libraries' packages that dpkg-shlibdeps worked
# out; it holds the copyright file, the changelog and the compressed manual pages, and no
# program but the game and the level tool; and, unpacked anywhere (not installed), its
# level tool gives the version and its game starts, shows its window and ends with 0 on
# Escape.
#
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION BINDIR DATADIR
#   BINDIR and DATADIR as installed_game_test.sh takes them. Needs a display, cpack,
#   dpkg-deb, dpkg-shlibdeps and lintian (scripts/install-deps test).
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
version=$3
bindir=$4
datadir=$5
[ -n "${DISPLAY:-}" ] || { echo "package_test: needs a display (run under xvfb-run)"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v $tool >/dev/null || { echo "package_test: needs $tool (scripts/install-deps test)"; exit 1; }
done
# shellcheck source=scripts/lib/game-driver.sh
source "$src/scripts/lib/game-driver.sh"
gd_init package || exit 1
failed=()
fail() { failed+=("$1"); echo "FAIL [$1]: $2"; }

# The level files' names are UTF-8 ("12 Nadelöhr.mvq"): under a locale of
# another charset (LC_ALL=C, as CTest runs this test, or a bare container)
# the archiver cannot read them, so cpack always runs in C.UTF-8.
if ! LC_ALL=C.UTF-8 cpack --config "$build/CPackConfig.cmake" -B "$GD_DIR/cpack" >"$GD_DIR/cpack.log" 2>&1; then
  cat "$GD_DIR/cpack.log"
  echo "package_test: cpack failed"
  exit 1
fi
deb=$(find "$GD_DIR/cpack" -maxdepth 1 -name 'zugkraft_*.deb')
[ -f "$deb" ] || { echo "package_test: cpack made no zugkraft_*.deb"; exit 1; }
echo "ok   [cpack] $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Debian's games layout (scripts/package) puts the game in /usr/games; a build with the
# programs in bin/, as this one may be, gets lintian's error for a package of section
# games without anything there, and only that one is let pass.
suppress=()
[ "$bindir" = games ] || suppress=(--suppress-tags package-section-games-but-contains-no-game)
status=0
lintian "${suppress[@]}" "$deb" >"$GD_DIR/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$GD_DIR/lintian" | sed 's/^/     /'
if [ $status -ne 0 ] || grep -q '^E: ' "$GD_DIR/lintian"; then
  fail lintian "errors (status $status)"
else
  [ ${#suppress[@]} -eq 0 ] || note=" (but the one for not using the games layout)"
  echo "ok   [lintian] no errors${note:-}"
fi

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
if [ "$(field Version)" != "$version" ] || [ "$(field Section)" != games ] || [ "$(field Package)" != zugkraft ]; then
  fail control "package $(field Package), version $(field Version), section $(field Section)"
elif ! grep -q 'libsdl2-2.0-0 (>= ' <<<"$depends" || ! grep -q 'libvorbisfile3' <<<"$depends" ||
  ! grep -q 'libc6 (>= ' <<<"$depends"; then
  fail control "Depends lacks what dpkg-shlibdeps finds: $depends"
else
  echo "ok   [control] zugkraft $version, section games; Depends: $depends"
fi

contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')
programs=$(awk '$1 ~ /^-..x/ { print $2 }' <<<"$contents" | LC_ALL=C sort | tr '\n' ' ')
doc=./usr/share/doc/zugkraft
missing=
for f in $doc/copyright $doc/changelog.gz ./usr/share/man/man6/zugkraft.6.gz ./usr/share/man/man1/zugkraft-lvl.1.gz; do
  grep -q " $f\$" <<<"$contents" || missing+=" $f"
done
if [ -n "$missing" ]; then
  fail contents "missing:$missing"
elif [ "$programs" != "./usr/$bindir/zugkraft ./usr/$bindir/zugkraft-lvl " ]; then
  fail contents "programs: $programs"
else
  echo "ok   [contents] copyright, changelog.gz, compressed manual pages; programs: $programs"
fi

unpacked=$GD_DIR/unpacked
dpkg-deb -x "$deb" "$unpacked"
said=$("$unpacked/usr/$bindir/zugkraft-lvl" --version 2>&1)
if [ "$said" != "zugkraft-lvl $version" ]; then
  fail unpacked "the level tool's --version says \"$said\""
elif ! gd_start env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$GD_DIR/home" "$unpacked/usr/$bindir/zugkraft" ||
  ! gd_wait_window; then
  fail unpacked "the game did not come up: ${GD_WHY:-it ended with status $GD_STATUS}: $(cat "$GD_STDERR")"
else
  xdotool key Escape
  if ! gd_wait_end 10; then
    fail unpacked "$GD_WHY"
  elif [ "$GD_STATUS" -ne 0 ] || grep -q "Zugkraft:" "$GD_STDERR"; then
    fail unpacked "Escape ended the game with status $GD_STATUS: $(cat "$GD_STDERR")"
  else
    echo "ok   [unpacked] zugkraft-lvl $version; the game found its data in usr/$datadir, showed its window and ended with 0 on Escape"
  fi
fi

[ ${#failed[@]} -eq 0 ] || { echo "package_test: failed: ${failed[*]}"; exit 1; }
echo "package_test: passed"
