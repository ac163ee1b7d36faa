#!/usr/bin/env bash
# Reads the icon back out of the built zelqorin.exe with icoutils: every size Windows asks for, the 32 × 32 one in 16 colours, each the same picture as the design's PNG of that size.
set -euo pipefail
exe=$1 icons=$2 app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "icon: $*" >&2; exit 1; }

wrestool --extract --type=14 "$exe" -o "$work/zelqorin.ico" || fail "$exe carries no icon"
listing=$(icotool --list "$work/zelqorin.ico")
echo "$listing"
grep -q -- '--width=32 --height=32 --bit-depth=4 --palette-size=16' <<<"$listing" \
  || fail "the 32 × 32 picture is not in 16 colours"
icotool --extract --output="$work" "$work/zelqorin.ico"
for size in 16 32 48 64 128 256; do
  picture=$(find "$work" -name "zelqorin_*_${size}x${size}x*.png" | head -n 1)
  [ -n "$picture" ] || fail "no $size × $size picture"
  differing=$(compare -metric AE "$picture" "$icons/$app_id-$size.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "the $size × $size picture differs from the design's in $differing pixels"
done
echo "icon: every size, each the design's picture"
