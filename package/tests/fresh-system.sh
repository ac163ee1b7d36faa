#!/usr/bin/env bash
# On a fresh, minimal Debian of the release named (trixie, bookworm) made by debootstrap:
# script/bootstrap installs what it lacks, the game builds, every test that needs no root passes
# (lintian and the reproducibility check among them), and the package built there installs with
# apt, runs from its menu entry with its window up, shows its manual, and purges without a trace.
set -euo pipefail
release=$1 source_dir=$2 out=$3
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Only downloaded packages are kept between runs: apt checks each against the archive's fresh
# index before it uses it, so the tree itself is new every time.
cache=/var/cache/zelqorin-tests/$release
as_root mkdir -p "$cache/debootstrap" "$cache/apt"
work=$(as_root mktemp -d "/var/tmp/zelqorin-$release.XXXXXX")
root=$work/root
cleanup() {
  # Whatever is still mounted inside the tree, innermost first, and the tree itself, then the tree.
  grep -o " $root\(/[^ ]*\)\?" /proc/mounts | sort -r | while read -r mount; do as_root umount -l "$mount" || true; done
  as_root rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The archive this machine installs from serves every release.
mirror=$( (cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true) \
  | sed -n 's/^URIs: *//p; s/^deb \(http[^ ]*\) .*/\1/p' | grep -v security | head -n 1 || true)
say() { echo "$release: $*"; }
say "bootstrapping"
as_root debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" "${mirror:-http://deb.debian.org/debian}" \
  >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log" >&2; exit 1; }
# The tree's root a mount of its own, as a system's root is: a session there opens a private
# home in a mount namespace of its own, whose mounts must not reach this machine's.
as_root mount --bind "$root" "$root"
as_root mount --make-private "$root"
as_root mount -t proc proc "$root/proc"
as_root mount -t sysfs sys "$root/sys"
as_root mount --rbind /dev "$root/dev"
as_root mount -t tmpfs tmpfs "$root/tmp"
as_root mount --bind "$cache/apt" "$root/var/cache/apt/archives"
# The project as it stands in this tree, tracked files only: no build, no caches, and no history,
# so the package build is given the date of the last commit. It goes where a newcomer clones it,
# into root's home, which is closed to every other user.
src=/root/zelqorin
[ "$(stat -c %a "$root/root")" = 700 ] || { say "root's home there is not private" >&2; exit 1; }
as_root mkdir "$root$src"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && tar --null -T - -c) | as_root tar -x -C "$root$src"
# Where script/test here and the one there take turns at their test passes, the lock they share.
if [ -n "${ZELQORIN_TEST_LOCK:-}" ]; then
  touch "$ZELQORIN_TEST_LOCK"
  as_root mkdir -p "$root$(dirname "$ZELQORIN_TEST_LOCK")"
  as_root touch "$root$ZELQORIN_TEST_LOCK"
  as_root mount --bind "$ZELQORIN_TEST_LOCK" "$root$ZELQORIN_TEST_LOCK"
fi
# The tree is thrown away after: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io | as_root tee "$root/etc/dpkg/dpkg.cfg.d/zelqorin-unsafe-io" >/dev/null

# The page's tests fetch their driver from the npm registry over TLS, which the fresh system
# reaches as this machine does: through the certificate authorities this machine trusts.
as_root mkdir -p "$root/etc/ssl"
# (Node.js here may trust more than the system does, through NODE_EXTRA_CA_CERTS.)
cat /etc/ssl/certs/ca-certificates.crt ${NODE_EXTRA_CA_CERTS:+"$NODE_EXTRA_CA_CERTS"} \
  | as_root tee "$root/etc/ssl/host-ca-certificates.crt" >/dev/null

source_date=$(git -C "$source_dir" log -1 --format=%ct)
in_root() {
  as_root chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive SOURCE_DATE_EPOCH="$source_date" \
    NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt ${ZELQORIN_TEST_LOCK:+ZELQORIN_TEST_LOCK="$ZELQORIN_TEST_LOCK"} "$@"
}
grep -q "VERSION_CODENAME=$release" "$root/etc/os-release" || { say "the tree is not $release" >&2; exit 1; }

# script/test as the README runs it, but for the tests that need root, debootstrap and the
# archive, and the Windows build: its Qt is cross-built from Debian's source of the release's own
# Qt, 30 to 40 minutes of processor time (3 minutes on this 15-core machine, 17 to 22 on two
# cores) on a system that starts with no cache, for a build whose packages are made, and whose
# tests run, on the host.
say "script/test there, but for the tests that need root and the Windows build"
if ! in_root bash -c "cd $src && script/test --without-system --without-windows" >"$work/test.log" 2>&1; then
  grep -E -A2 '^(FAIL!|\[  FAILED  \])' "$work/test.log" >&2 || true
  # Each failed test's own output, but for the session bus's and the portals' chatter, then the
  # end of the run.
  grep -vE '^dbus-daemon\[|xdg-desktop-portal|^$' "$work/test.log" \
    | grep -E -A200 '\*\*\*(Failed|Exception|Timeout)' | head -1000 >&2 || true
  tail -60 "$work/test.log" >&2
  say "script/test failed" >&2
  exit 1
fi
grep -E '^(100% tests passed|bootstrap:|test: )' "$work/test.log" | sed "s/^/$release: /"

say "the package built there, installed with apt"
in_root bash -c "apt-get install -y -qq $src/build/package/zelqorin_1.00_*.deb man-db" \
  >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
files=$(in_root dpkg -L zelqorin)
# The Qt library by the name this release gives its package.
qt_core=$(in_root dpkg-query -S '*/libQt6Core.so.6' 2>/dev/null | head -n 1 | cut -d: -f1 || true)
in_root dpkg-query -W -f="\${Depends}\n" zelqorin | grep -qw "$qt_core" \
  || { say "the package does not depend on this release's Qt library package, $qt_core" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/jp.wezota.zelqorin.desktop")
shown=$(in_root bash "$src/package/tests/show-installed.sh" "$src" "$exec_line" 2>/dev/null) || true
grep -q 'Width: 452' <<<"$shown" || { say "the installed game showed no window: $shown" >&2; exit 1; }
as_root cp "$root/tmp/shown.png" "$out/fresh-$release.png"
for locale in C.UTF-8 ja_JP.UTF-8; do
  page=$(in_root env MANWIDTH=80 man -P cat -L "$locale" zelqorin 2>&1 || true)
  grep -qE 'zelqorin - (memory game|記憶ゲーム)' <<<"$page" || { say "man zelqorin ($locale) shows no page: $page" >&2; exit 1; }
done
in_root apt-get purge -y -qq zelqorin >/dev/null 2>&1
left=$(for f in $files; do [ -d "$root$f" ] || [ ! -e "$root$f" ] || echo "$f"; done)
[ -z "$left" ] || { say "left behind after purge: $left" >&2; exit 1; }
say "bootstrapped, built and tested on a fresh system; its package installed, ran, showed its manual and purged without a trace (screenshot in $out/fresh-$release.png)"
