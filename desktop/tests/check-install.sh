#!/usr/bin/env bash
# Installs the build into a scratch root and validates what the desktop reads (the desktop entry,
# the metainfo, the icons) and the manual page in both its languages.
set -euo pipefail
build=$1 id=$2
root=$(mktemp -d) warnings=$(mktemp)
trap 'rm -rf "$root" "$warnings"' EXIT

DESTDIR=$root cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
share=$root$prefix/share

# The menu entry starts the executable by where it was installed.
exec_path=$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")
[ -x "$root$exec_path" ] || { echo "install: the desktop entry starts $exec_path, which is not installed"; exit 1; }
desktop-file-validate "$share/applications/$id.desktop"
# Every remark of the validator fails the test but these, for facts the project does not have
# and the older validator's view of the current form:
# - url-homepage-missing: the game has no homepage, and a made-up one would mislead;
# - unknown-tag developer: Debian 12's AppStream 0.16 predates the <developer> element that
#   Debian 13's 1.0 asks for in place of <developer_name>.
remarks=$(appstreamcli validate --no-net --pedantic --no-color "$share/metainfo/$id.metainfo.xml" || true)
unexpected=$(grep -E '^[EWIP]: ' <<<"$remarks" | sed -E 's/^[EWIP]: [^ ]+ //; s/^[^a-z]*//'   | grep -vxE 'url-homepage-missing|unknown-tag developer' || true)
if ! grep -q 'Validation' <<<"$remarks" || [ -n "$unexpected" ]; then
  echo "install: the metainfo is not valid:"; echo "$remarks"; exit 1
fi
grep -qx 'Comment\[ja\]=表示された数字を覚えましょう' "$share/applications/$id.desktop"
grep -qx 'Categories=Game;LogicGame;' "$share/applications/$id.desktop"
grep -q '<release version="1.00"' "$share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128 256; do
  identify -format '%wx%h\n' "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -qx "${size}x${size}"
done
test -s "$share/icons/hicolor/scalable/apps/$id.svg"

# The manual page reads without a warning from man or groff, in English and in Japanese, each in
# its own locale, and says what the game is.
page() {
  local lang=$1 file=$2
  LC_ALL=$lang MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$warnings"
  if [ -s "$warnings" ]; then echo "install: man warns about $file:" >&2; cat "$warnings" >&2; exit 1; fi
}
english=$(page C.UTF-8 "$share/man/man6/zelqorin.6.gz")
japanese=$(page ja_JP.UTF-8 "$share/man/ja/man6/zelqorin.6.gz")
grep -q 'zelqorin - memory game: memorise the digits shown' <<<"$english" || { echo "install: the English page: $english"; exit 1; }
grep -q 'zelqorin - 記憶ゲーム：表示された数字を覚えて' <<<"$japanese" || { echo "install: the Japanese page: $japanese"; exit 1; }
# Compressed as Debian's tools compress: the most, with no name or time that would vary.
for gz in "$share/man/man6/zelqorin.6.gz" "$share/man/ja/man6/zelqorin.6.gz" "$share/doc/zelqorin/changelog.gz"; do
  gzip -dc "$gz" | gzip -9n | cmp -s - "$gz" || { echo "install: $gz is not compressed with gzip -9n"; exit 1; }
done
echo "install: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"
