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
echo "install: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"
