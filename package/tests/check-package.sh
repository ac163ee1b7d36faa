#!/usr/bin/env bash
# Checks the Debian package's control data and contents, and that its debug-symbol package
# symbolises the stripped executable with no trace of where it was built.
set -euo pipefail
deb=$1 ddeb=$2 id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = zelqorin ] || { echo "package: wrong name"; exit 1; }
[ "$(field Version)" = 1.00 ] || { echo "package: version $(field Version), not 1.00"; exit 1; }
[ "$(field Section)" = games ] || { echo "package: not in games"; exit 1; }
grep -qE '^[^<>]+ <[^@ ]+@[^@ ]+\.[a-z]+>$' <<<"$(field Maintainer)" || { echo "package: maintainer without an address: $(field Maintainer)"; exit 1; }
depends=$(field Depends)
names() { tr ',' '\n' | sed -E 's/^ *//; s/ .*//'; }
depends_on=$(names <<<"$depends")
# The libraries the executable links, by the names this release gives their packages (Debian 13
# renamed many for its 64-bit time_t, libqt6core6 to libqt6core6t64), as this host's own scan
# of the binary finds them; then what the game loads at run time, libcanberra among them.
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/debian" && touch "$work/debian/control"
linked=$(cd "$work" && dpkg-shlibdeps -O root/usr/games/zelqorin 2>/dev/null | sed -n 's/^shlibs:Depends=//p' | names)
grep -q libqt6widgets <<<"$linked" || { echo "package: the scan found no Qt library: $linked"; exit 1; }
canberra=$(dpkg-query -S '*/libcanberra.so.0' | cut -d: -f1)
for needed in $linked qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho \
              "$canberra" libcanberra-pulse sound-theme-freedesktop; do
  grep -qxF "$needed" <<<"$depends_on" || { echo "package: does not depend on $needed: $depends"; exit 1; }
done
# Nothing the game does not load: no test framework, no development files.
! grep -qiE 'gtest|-dev\b|qt6-base-dev' <<<"$depends" || { echo "package: needless dependency in $depends"; exit 1; }
[ "$(field Recommends)" = qt6-wayland ] || { echo "package: should recommend qt6-wayland"; exit 1; }

# Lintian's overrides, where the build's AppStream needs one.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | grep -vx ./usr/share/lintian/overrides/zelqorin | sort)
files=(./usr/games/zelqorin "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  ./usr/share/man/man6/zelqorin.6.gz ./usr/share/man/ja/man6/zelqorin.6.gz
  ./usr/share/doc/zelqorin/copyright ./usr/share/doc/zelqorin/changelog.gz)
for size in 16 32 48 64 128 256; do files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
expected=$(printf '%s\n' "${files[@]}" | sort)
[ "$contents" = "$expected" ] || { echo "package: contents differ:"; diff <(echo "$expected") <(echo "$contents"); exit 1; }
grep -qx 'Exec=/usr/games/zelqorin' "$work/root/usr/share/applications/$id.desktop" \
  || { echo "package: the desktop entry does not start /usr/games/zelqorin"; exit 1; }
# No maintainer scripts: removing the package leaves nothing of it behind.
! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'postinst|prerm|postrm|preinst' || { echo "package: has maintainer scripts"; exit 1; }

# Stripped, and found again by its build ID: with the debug symbols installed beside it, the
# debugger names the source line of main, by a path relative to the source.
binary=$work/root/usr/games/zelqorin
file "$binary" | grep -q ', stripped' || { echo "package: the executable is not stripped"; exit 1; }
# No search path of its own: the system's loader finds every library the game needs, and a path
# would only be looked in first, at every start.
! readelf -d "$binary" | grep -qE 'RPATH|RUNPATH' || { echo "package: the executable has a library search path"; exit 1; }
[ "$(dpkg-deb --field "$ddeb" Depends)" = "zelqorin (= 1.00)" ] || { echo "package: the symbols do not depend on this version"; exit 1; }
dpkg-deb -x "$ddeb" "$work/root"
build_id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
test -s "$work/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" \
  || { echo "package: no debug symbols for build ID $build_id"; exit 1; }
where=$(gdb -nx -batch -ex "set debug-file-directory $work/root/usr/lib/debug" -ex "file $binary" -ex 'info line main' 2>&1)
grep -q '^Line [0-9]* of "./app/main.cpp"' <<<"$where" || { echo "package: the debugger cannot place main: $where"; exit 1; }
# The source tree this was built in is named nowhere, in the executable or in its symbols.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
! grep -rqaF "$source_dir" "$work/root" || { echo "package: names the build's directory, $source_dir"; exit 1; }
echo "package: $(basename "$deb"), build ID $build_id: $depends"
