#!/usr/bin/env bash
# Draws the window's captions under the C locale and under ja_JP.UTF-8 and finds every control drawn the same.
set -euo pipefail
renders=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for locale in C.UTF-8 ja_JP.UTF-8; do
  mkdir "$dir/$locale"
  locale -a | grep -qix "${locale/UTF-8/utf8}" || { echo "locale: $locale is not generated; script/bootstrap makes it" >&2; exit 1; }
  LC_ALL=$locale QT_QPA_PLATFORM=offscreen "$renders" "$dir/$locale"
done
count=0 differ=()
for drawn in "$dir/C.UTF-8"/*.png; do
  name=$(basename "$drawn" .png)
  count=$((count + 1))
  cmp -s "$drawn" "$dir/ja_JP.UTF-8/$name.png" || differ+=("$name")
done
[ "$count" -ge 15 ] || { echo "locale: only $count controls drawn" >&2; exit 1; }
if [ ${#differ[@]} -gt 0 ]; then
  echo "locale: drawn differently under ja_JP.UTF-8: ${differ[*]}" >&2
  exit 1
fi
echo "locale: all $count controls drawn alike under C.UTF-8 and ja_JP.UTF-8"
