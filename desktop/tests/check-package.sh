#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks its control data and its contents.
set -euo pipefail
build=$1 id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/zelqorin_1.00_*.deb)
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = zelqorin ] || { echo "package: wrong name"; exit 1; }
[ "$(field Version)" = 1.00 ] || { echo "package: version $(field Version), not 1.00"; exit 1; }
[ "$(field Section)" = games ] || { echo "package: not in games"; exit 1; }
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0 qt6-qpa-plugins qt6-translations-l10n \
              fonts-ipafont-gothic fonts-ipafont-mincho libcanberra-pulse sound-theme-freedesktop; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || { echo "package: does not depend on $needed: $depends"; exit 1; }
done
# Nothing the game does not load: no test framework, no development files.
! grep -qiE 'gtest|-dev\b|qt6-base-dev' <<<"$depends" || { echo "package: needless dependency in $depends"; exit 1; }
[ "$(field Recommends)" = qt6-wayland ] || { echo "package: should recommend qt6-wayland"; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/zelqorin "./usr/share/applications/$id.desktop" \
  "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  $(for s in 16 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/$id.png"; done) | sort)
[ "$contents" = "$expected" ] || { echo "package: contents differ:"; diff <(echo "$expected") <(echo "$contents"); exit 1; }
# No maintainer scripts: removing the package leaves nothing of it behind.
! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'postinst|prerm|postrm|preinst' || { echo "package: has maintainer scripts"; exit 1; }
echo "package: $(basename "$deb"): $depends"
