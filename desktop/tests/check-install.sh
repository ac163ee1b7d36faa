#!/usr/bin/env bash
# Installs the build into a scratch root and validates what the desktop reads: the desktop entry, the metainfo, the icons.
set -euo pipefail
build=$1 id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share

test -x "$root/usr/bin/zelqorin"
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml"
grep -qx 'Comment\[ja\]=表示された数字を覚えましょう' "$share/applications/$id.desktop"
grep -qx 'Categories=Game;LogicGame;' "$share/applications/$id.desktop"
grep -q '<release version="1.00"' "$share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128 256; do
  identify -format '%wx%h\n' "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -qx "${size}x${size}"
done
test -s "$share/icons/hicolor/scalable/apps/$id.svg"
echo "install: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"
