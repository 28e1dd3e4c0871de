# shellcheck shell=bash
# The Windows libraries of the game (SDL2, libepoxy, libpng, libogg,
# libvorbis), cross-built as static libraries with Debian's mingw-w64 from
# Debian's source packages, into a prefix kept outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/zugkraft/win-prefix-KEY
# KEY is a hash of the source packages' versions, the compiler's version,
# Debian's Windows zlib (libz-mingw-w64-dev, used as it is) and the recipe
# below, so a new version of any of them builds a new prefix and an
# unchanged one is used as it is. The sources come only from Debian's
# archive, through a deb-src list of our own in the cache folder (apt-get with
# -o options: the system's apt setup stays untouched). Sourced by
# scripts/windows; zk_win_prefix sets ZK_WIN_PREFIX.

# Raise when the way the libraries are built changes.
zk_win_recipe=1
zk_win_host=x86_64-w64-mingw32
zk_win_cache=${XDG_CACHE_HOME:-$HOME/.cache}/zugkraft
zk_win_packages=(libsdl2 libepoxy libpng1.6 libogg libvorbis)

zk_win_apt() {
  apt-get -o Dir::Etc::SourceList="$zk_win_cache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$zk_win_cache/apt/lists" -o Dir::Cache="$zk_win_cache/apt/cache" \
    -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)" "$@"
}

# The deb-src list of the release this machine runs (its main suite: the
# security suite's newer source files are not always on the archive) and the
# index of its source packages, brought up to date.
zk_win_sources() {
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  zk_win_suite=$suite
  mkdir -p "$zk_win_cache/apt/lists/partial" "$zk_win_cache/apt/cache/archives/partial"
  echo "deb-src http://deb.debian.org/debian $suite main" >"$zk_win_cache/apt/sources.list"
  zk_win_apt -qq update >"$zk_win_cache/apt/update.log" 2>&1
}

# The .dsc file names (package_version.dsc) of the sources, in order.
zk_win_versions() {
  local p
  for p in "${zk_win_packages[@]}"; do
    zk_win_apt -qq source --print-uris "$p/$zk_win_suite" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -n1 |
      sed "s/.*\/\([^/]*\.dsc\)'$/\1/" || return 1
  done
}

# zk_win_fetch PACKAGE DIR [--tar-only]: the package's source, unpacked with
# Debian's patches applied (or its upstream tarball alone), into DIR/src.
zk_win_fetch() {
  local p=$1 dir=$2 tar_only=${3:-}
  mkdir -p "$dir/dl" && (cd "$dir/dl" && if [ -n "$tar_only" ]; then
    zk_win_apt -qq source --download-only --tar-only "$p/$zk_win_suite"
  else
    zk_win_apt -qq source --download-only "$p/$zk_win_suite"
  fi) >>"$dir/log" 2>&1 || return 1
  if [ -n "$tar_only" ]; then
    mkdir "$dir/src" && tar -xf "$dir"/dl/*.orig.tar.* -C "$dir/src" --strip-components=1
  else
    dpkg-source -x "$dir"/dl/*.dsc "$dir/src" >>"$dir/log" 2>&1
  fi
}

# zk_win_autotools DIR PREFIX [CONFIGURE_OPTION...]: configure, make, install.
zk_win_autotools() {
  local dir=$1 prefix=$2
  shift 2
  (cd "$dir/src" && ./configure --host=$zk_win_host --prefix="$prefix" --disable-shared --enable-static "$@" &&
    make -j"${ZK_JOBS:-2}" && make install) >>"$dir/log" 2>&1
}

# zk_win_build_prefix PREFIX WORK: every library into PREFIX.
zk_win_build_prefix() {
  local prefix=$1 work=$2 d
  local flags="-O2 -ffp-contract=off -ffile-prefix-map=$work=."
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$zk_win_host/lib/pkgconfig
  export CFLAGS=$flags CXXFLAGS=$flags
  mkdir -p "$prefix/lib/pkgconfig"
  zk_win_toolchain "$prefix" >"$prefix/toolchain.cmake"

  echo "windows: libogg" >&2
  d=$work/ogg && zk_win_fetch libogg "$d" && zk_win_autotools "$d" "$prefix" || return 1
  echo "windows: libvorbis" >&2
  d=$work/vorbis && zk_win_fetch libvorbis "$d" &&
    zk_win_autotools "$d" "$prefix" --disable-docs --disable-examples --disable-oggtest || return 1
  echo "windows: libpng" >&2
  d=$work/png && zk_win_fetch libpng1.6 "$d" && zk_win_autotools "$d" "$prefix" --disable-tools || return 1
  echo "windows: libepoxy" >&2
  d=$work/epoxy && zk_win_fetch libepoxy "$d" --tar-only || return 1
  cat >"$d/cross.txt" <<EOF
[binaries]
c = '$zk_win_host-gcc-posix'
ar = '$zk_win_host-ar'
strip = '$zk_win_host-strip'
windres = '$zk_win_host-windres'
pkg-config = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  (cd "$d/src" && meson setup build --cross-file "$d/cross.txt" --prefix "$prefix" --libdir lib --buildtype release \
    -Ddefault_library=static -Dglx=no -Degl=no -Dx11=false -Dtests=false &&
    ninja -C build -j"${ZK_JOBS:-2}" install) >>"$d/log" 2>&1 || return 1
  # Debian's SDL2 patches make sdl2-config unusable for a cross prefix: its
  # upstream tarball, built with CMake.
  echo "windows: SDL2" >&2
  d=$work/sdl2 && zk_win_fetch libsdl2 "$d" --tar-only || return 1
  (cmake -S "$d/src" -B "$d/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &&
    cmake --build "$d/build" -j"${ZK_JOBS:-2}" && cmake --install "$d/build") >>"$d/log" 2>&1 || return 1
  # The licences that go out with the game.
  mkdir -p "$prefix/licences"
  cp "$work/sdl2/src/LICENSE.txt" "$prefix/licences/SDL2.txt"
  cp "$work/epoxy/src/COPYING" "$prefix/licences/libepoxy.txt"
  cp "$work/png/src/LICENSE" "$prefix/licences/libpng.txt"
  cp "$work/ogg/src/COPYING" "$prefix/licences/libogg.txt"
  cp "$work/vorbis/src/COPYING" "$prefix/licences/libvorbis.txt"
  cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licences/zlib.txt"
  # What the prefix was built from, for the curious.
  printf '%s\n' "$zk_win_key_text" >"$prefix/versions.txt"
}

# The CMake toolchain file of the prefix: mingw-w64's compilers, and
# pkg-config reading only the prefix's files and the Windows zlib's (else it
# silently reads the host's), always with the static libraries' flags.
zk_win_toolchain() {
  cat <<EOF
# Made by scripts/lib/win-prefix.sh: cross-building for 64-bit Windows with mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $zk_win_host-gcc-posix)
set(CMAKE_CXX_COMPILER $zk_win_host-g++-posix)
set(CMAKE_RC_COMPILER $zk_win_host-windres)
set(CMAKE_FIND_ROOT_PATH $1 /usr/$zk_win_host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "$1/lib/pkgconfig:/usr/$zk_win_host/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "")
set(ZK_WIN_PREFIX "$1")
EOF
}

# zk_win_prefix: ZK_WIN_PREFIX, the prefix for the current versions, built
# when it is not there yet (about 5 minutes on 2 cores). Without the
# archive's index (offline) the newest prefix there is used.
zk_win_prefix() {
  local key work
  mkdir -p "$zk_win_cache"
  if zk_win_sources && zk_win_key_text=$(
    zk_win_versions
    dpkg-query -W -f '${Package} ${Version}\n' g++-mingw-w64-x86-64-posix libz-mingw-w64-dev meson
    echo "recipe $zk_win_recipe"
  ) && [ "$(grep -c '\.dsc$' <<<"$zk_win_key_text")" -eq ${#zk_win_packages[@]} ]; then
    key=$(sha256sum <<<"$zk_win_key_text" | cut -c1-16)
  else
    ZK_WIN_PREFIX=$(ls -dt "$zk_win_cache"/win-prefix-* 2>/dev/null | head -n1)
    [ -n "$ZK_WIN_PREFIX" ] || { echo "windows: cannot read Debian's source index (offline?)" >&2; return 1; }
    echo "windows: Debian's source index is out of reach; using $ZK_WIN_PREFIX" >&2
    return 0
  fi
  ZK_WIN_PREFIX=$zk_win_cache/win-prefix-$key
  [ -f "$ZK_WIN_PREFIX/versions.txt" ] && return 0
  echo "windows: building the libraries into $ZK_WIN_PREFIX (once per version; a few minutes)" >&2
  work=$zk_win_cache/work-$key
  rm -rf "$work" "$ZK_WIN_PREFIX"
  mkdir -p "$work"
  # Built into its final place (pkg-config files and CMake's name it), and
  # counted as done only by versions.txt, written last.
  if ! (zk_win_build_prefix "$ZK_WIN_PREFIX" "$work"); then
    echo "windows: the library build failed; its logs: $work/*/log" >&2
    return 1
  fi
  rm -rf "$work"
  # Prefixes of older versions go.
  find "$zk_win_cache" -maxdepth 1 -name 'win-prefix-*' ! -path "$ZK_WIN_PREFIX" -exec rm -rf {} +
}
