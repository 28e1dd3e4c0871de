# shellcheck shell=bash
# Configures and builds the game's build folders the same way for every
# script: ./play, ./check and the scripts in scripts/ source this file. The
# folder's name says what kind of build it is:
#   build           Release (./play, ./check, and every script that needs the game or its tools)
#   build-asan      RelWithDebInfo with AddressSanitizer + UndefinedBehaviorSanitizer (./check)
#   build-valgrind  RelWithDebInfo without sanitizers (scripts/valgrind-playthrough)
#   build-fuzz      RelWithDebInfo with clang and the libFuzzer targets (scripts/fuzz)
#   build-web       Release with Emscripten: the page in build-web/bin/, the
#                   replay for node, and the web tests (./check, scripts/web)
#   build-win       Release for 64-bit Windows with mingw-w64 (scripts/windows,
#                   which sets ZK_WIN_PREFIX): the programs, the zip and the
#                   installer, and the tests under Wine
# Scripts build with the tests, benchmarks and asset generators on
# (ZK_TESTS); ./play configures a new build/ without them (ZK_TESTS=OFF), and
# a script that needs more than the game and the level tool turns them on
# there. ZK_JOBS sets the parallel build jobs (default: the number of cores).

zk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# zk_cmake DIR ARG...: cmake for the folder DIR. Debian's emcc runs its
# optimiser under node, which must find Debian's acorn whatever node is
# first on PATH.
zk_cmake() {
  local dir=${1%/}
  shift
  if [ "$dir" = build-web ]; then
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} "$@"
  else
    "$@"
  fi
}

# zk_configure DIR [CMAKE_OPTION...]: configures DIR (below the source
# folder) for its kind, with the options given added; quiet unless it fails.
zk_configure() {
  local dir=$1 cc=() options=()
  shift
  case ${dir%/} in
    build) options=(-DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON -DZK_ASSET_TOOLS=ON) ;;
    build-asan) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_SANITIZE=ON -DZK_TESTS=ON -DZK_ASSET_TOOLS=ON) ;;
    build-valgrind) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_SANITIZE=OFF -DZK_TESTS=ON -DZK_ASSET_TOOLS=ON) ;;
    build-fuzz)
      cc=(CC=clang CXX=clang++)
      options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FUZZ=ON) ;;
    # The tests of the web build compare it with the desktop's in build/.
    build-web)
      cc=(emcmake)
      options=(-DCMAKE_BUILD_TYPE=Release -DZK_DESKTOP_BUILD="$zk_root/build") ;;
    build-win)
      options=(-DCMAKE_TOOLCHAIN_FILE="${ZK_WIN_PREFIX:?the Windows build needs scripts/windows}/toolchain.cmake"
        -DCMAKE_BUILD_TYPE=Release -DZK_DESKTOP_BUILD="$zk_root/build") ;;
    *) echo "zk_configure: no build kind for the folder $dir" >&2; return 2 ;;
  esac
  (cd "$zk_root" && zk_cmake "$dir" env "${cc[@]}" cmake -S . -B "$dir" "${options[@]}" "$@" >/dev/null)
}

# zk_build DIR [TARGET...]: configures DIR as zk_configure does when it has
# no CMakeCache.txt yet, or when it was configured without the tests and
# more than the game, the level tool and the asset generators is asked
# for; then builds the
# targets (everything when none).
zk_build() {
  local dir=$1 targets=() t more=0
  shift
  [ $# -gt 0 ] || more=1
  for t in "$@"; do
    case $t in zugkraft | zugkraft-lvl | zk-gen-*) ;; *) more=1 ;; esac
  done
  if [ ! -f "$zk_root/$dir/CMakeCache.txt" ]; then
    zk_configure "$dir" || return
  elif [ $more -eq 1 ] && grep -q '^ZK_TESTS:BOOL=OFF' "$zk_root/$dir/CMakeCache.txt"; then
    "$zk_root/scripts/install-deps" test || return
    zk_configure "$dir" -DZK_TESTS=ON -DZK_ASSET_TOOLS=ON || return
  fi
  [ $# -eq 0 ] || targets=(--target "$@")
  zk_cmake "$dir" cmake --build "$zk_root/$dir" -j"${ZK_JOBS:-$(nproc)}" "${targets[@]}"
}
