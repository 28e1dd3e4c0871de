# shellcheck shell=bash
# Wine for the Windows build's tests, sourced: a 64-bit Wine prefix of the
# build folder's own (made once, kept between runs), quiet, without .NET or
# Gecko, without desktop menu entries, whose user has a name with umlauts
# (so that every test also plays from %APPDATA% under such a name), ALSA's
# output going to a file instead of a sound card (Wine plays through ALSA),
# and windows that close at once without a window manager (Managed=N).
#
#   source tests/windows/wine_env.sh && wine_env_init BUILD_DIR && wine prog.exe
#
# Sets WINEPREFIX, WINE_USER, WINE_APPDATA (the user's %APPDATA% as a Linux
# path) and WINE_AUDIO (the file ALSA writes the sound to).

WINE_USER="Jörg Käfer"

# wine_env_init BUILD_DIR: the environment, the prefix made when missing and
# its wineserver kept running until wine_env_stop, so that each program starts
# in well under a second.
wine_env_init() {
  local build=$1
  export WINEPREFIX=$build/wine
  export WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine reads Linux file names (and this user name) in the locale's code.
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  export USER=$WINE_USER
  WINE_APPDATA="$WINEPREFIX/drive_c/users/$WINE_USER/AppData/Roaming"
  WINE_AUDIO=$build/wine-audio.raw
  export ALSA_CONFIG_PATH=$build/wine-alsa.conf
  printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\npcm.null { type null }\nctl.!default { type hw card 0 }\n' \
    "$WINE_AUDIO" >"$ALSA_CONFIG_PATH"
  if [ ! -f "$WINEPREFIX/.zk-ready" ]; then
    rm -rf "$WINEPREFIX"
    echo "wine: making the Wine prefix $WINEPREFIX (once)" >&2
    wineboot -i >/dev/null 2>&1 &&
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
      wineserver -w || { echo "wine: cannot make the prefix" >&2; return 1; }
    : >"$WINEPREFIX/.zk-ready"
  fi
  wineserver -p 2>/dev/null || true
}

# wine_env_stop: ends the prefix's wineserver and every program still
# running in it.
wine_env_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
