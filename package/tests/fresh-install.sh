#!/usr/bin/env bash
# Installs the Debian package with apt on a fresh, minimal Debian of this host's own release, made
# by debootstrap; checks that the game is in the Games menu with its icon and runs from there, and
# that man shows its page in English and Japanese; then purges it and checks that nothing of it is
# left behind.
set -euo pipefail
deb=$1 id=$2
[ -n "${DISPLAY:-}" ] || { echo "fresh-install: needs an X server in DISPLAY; script/test starts one" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

work=$(mktemp -d)
root=$work/root
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  as_root rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The package is built for this host's release, so it is tried on a fresh system of that release.
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck source=/dev/null
release_name=$(. /etc/os-release && echo "$PRETTY_NAME")
# The archive this machine installs from; a mirror named in its apt sources is reachable.
mirror=$( (cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true) \
  | sed -n "s/^URIs: *//p; s/^deb \(http[^ ]*\) $release .*/\1/p" | grep -v security | head -n 1 || true)
# Downloaded packages are kept between runs, as in fresh-system.sh; apt checks them all again.
cache=/var/cache/zelqorin-tests/$release/debootstrap
as_root mkdir -p "$cache"
as_root debootstrap --variant=minbase --cache-dir="$cache" "$release" "$root" "${mirror:-http://deb.debian.org/debian}" >"$work/debootstrap.log" 2>&1 \
  || { tail -20 "$work/debootstrap.log" >&2; exit 1; }
as_root cp "$deb" "$root/tmp/zelqorin.deb"
# The tree is thrown away after: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io | as_root tee "$root/etc/dpkg/dpkg.cfg.d/zelqorin-unsafe-io" >/dev/null
in_root() { as_root chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq
# With man, which a minimal system lacks and a player's has.
in_root apt-get install -y -qq /tmp/zelqorin.deb man-db >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
files=$(in_root dpkg -L zelqorin)

entry=$root/usr/share/applications/$id.desktop
desktop-file-validate "$entry"
if ! grep -qx 'Name\[ja\]=記憶ゲーム' "$entry" || ! grep -qx 'Categories=Game;LogicGame;' "$entry" \
  || ! grep -qx "Icon=$id" "$entry"; then
  echo "fresh-install: the menu entry is not 記憶ゲーム under Games with its icon" >&2; exit 1
fi
test -s "$root/usr/share/icons/hicolor/48x48/apps/$id.png"
read -ra exec_line <<<"$(sed -n 's/^Exec=//p' "$entry")"

# From the menu entry's command, on this machine's X server (its abstract socket reaches into the chroot).
# Started straight from this shell, not through a function, so that $! is the game's own pid.
if [ "$(id -u)" -eq 0 ]; then chroot=(chroot); else chroot=(sudo chroot); fi
"${chroot[@]}" "$root" /usr/bin/env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "${exec_line[@]}" \
  >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 100); do xwininfo -name Form1 >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -name Form1 >/dev/null 2>&1 || { cat "$work/run.log" >&2; echo "fresh-install: the installed game showed no window" >&2; exit 1; }
# chroot and env exec the game in place (sudo passes the signal on).
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The page, as man finds it by name; the Japanese one for a Japanese locale.
manual() { in_root env LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat "$@" zelqorin 2>&1 || true; }
english=$(manual)
grep -q 'zelqorin - memory game: memorise the digits shown' <<<"$english" \
  || { echo "fresh-install: man zelqorin shows no page: $english" >&2; exit 1; }
japanese=$(manual -L ja_JP.UTF-8)
grep -q '記憶ゲーム：表示された数字を覚えて' <<<"$japanese" \
  || { echo "fresh-install: man zelqorin shows no Japanese page: $japanese" >&2; exit 1; }

in_root apt-get purge -y -qq zelqorin >/dev/null 2>&1
left=$(for f in $files; do [ -d "$root$f" ] || [ ! -e "$root$f" ] || echo "$f"; done)
[ -z "$left" ] || { echo "fresh-install: left behind after purge: $left" >&2; exit 1; }
! in_root man -w zelqorin >/dev/null 2>&1 || { echo "fresh-install: man still finds a page after purge" >&2; exit 1; }
echo "fresh-install: installed with apt on a fresh $release_name, ran from its menu entry, showed its manual, purged without a trace"
