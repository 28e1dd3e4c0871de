#!/usr/bin/env bash
# Packs square PNG pictures into one Windows icon file (.ico with PNG
# entries, as Windows Vista and later read them), in the order given.
# Usage: make-ico.sh OUT.ico PNG...
set -euo pipefail
out=$1
shift
# le16 N / le32 N: the number's little-endian bytes as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
tmp=$out.tmp
{
  printf "$(le16 0)$(le16 1)$(le16 $#)"
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    # The width and height from the PNG's header (bytes 16-23, big-endian);
    # 256 is written as 0.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" -eq "$h" ] && [ "$w" -le 256 ] || { echo "make-ico: $png is not square up to 256 px" >&2; exit 1; }
    size=$(stat -c %s "$png")
    printf "$(printf '\\x%02x\\x%02x' $((w & 255)) $((h & 255)))\\x00\\x00$(le16 1)$(le16 32)$(le32 "$size")$(le32 $offset)"
    offset=$((offset + size))
  done
  cat "$@"
} >"$tmp"
mv "$tmp" "$out"
