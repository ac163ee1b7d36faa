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
names() { tr ',' '\n' | sed -E 's/^ *//; s/ .*//'; }
depends_on=$(names <<<"$depends")
# The libraries the executable links, by the names this release gives their packages (Debian 13
# renamed many for its 64-bit time_t, libqt6core6 to libqt6core6t64), as this host's own scan
# of the binary finds them; then what the game loads at run time.
scan=$(mktemp -d)
trap 'rm -rf "$out" "$scan"' EXIT
mkdir "$scan/debian" && touch "$scan/debian/control"
linked=$(cd "$scan" && dpkg-shlibdeps -O "$build/app/zelqorin" 2>/dev/null | sed -n 's/^shlibs:Depends=//p' | names)
grep -q libqt6widgets <<<"$linked" || { echo "package: the scan found no Qt library: $linked"; exit 1; }
for needed in $linked qt6-qpa-plugins qt6-translations-l10n \
              fonts-ipafont-gothic fonts-ipafont-mincho libcanberra-pulse sound-theme-freedesktop; do
  grep -qxF "$needed" <<<"$depends_on" || { echo "package: does not depend on $needed: $depends"; exit 1; }
done
# Nothing the game does not load: no test framework, no development files.
! grep -qiE 'gtest|-dev\b|qt6-base-dev' <<<"$depends" || { echo "package: needless dependency in $depends"; exit 1; }
[ "$(field Recommends)" = qt6-wayland ] || { echo "package: should recommend qt6-wayland"; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort)
files=(./usr/bin/zelqorin "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in 16 32 48 64 128 256; do files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
expected=$(printf '%s\n' "${files[@]}" | sort)
[ "$contents" = "$expected" ] || { echo "package: contents differ:"; diff <(echo "$expected") <(echo "$contents"); exit 1; }
# No maintainer scripts: removing the package leaves nothing of it behind.
! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'postinst|prerm|postrm|preinst' || { echo "package: has maintainer scripts"; exit 1; }
echo "package: $(basename "$deb"): $depends"
