#!/usr/bin/env bash
# Builds the packages twice with script/package (Debian's, and the Windows installer and zip), in
# two fresh copies of the source at paths of different lengths, started two seconds apart, under
# different umasks, time zones and locales, and fails unless both builds give the same bytes;
# diffoscope then shows where they part.
set -euo pipefail
source_dir=$1
work=$(mktemp -d /tmp/zelqorin-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The source as it stands, tracked and untracked files alike, with its history (the date of the
# last commit dates the build) and without any build.
copy() {
  mkdir -p "$1"
  tar -C "$source_dir" --exclude=./build -c . | tar -x -C "$1"
}
first=$work/a/zelqorin
second=$work/another/much/longer/path/zelqorin
copy "$first"
copy "$second"

build() {
  local tree=$1 mask=$2; shift 2
  (cd "$tree" && umask "$mask" && env "$@" script/package >"$tree.log" 2>&1) \
    || { tail -30 "$tree.log" >&2; echo "reproducible: script/package failed in $tree" >&2; return 1; }
}
# Side by side, to take half the time; the second starts two seconds later, so that any time
# read during a build differs between the two.
build "$first" 022 TZ=UTC LC_ALL=C.UTF-8 &
one=$!
sleep 2
build "$second" 002 TZ=Asia/Tokyo LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 &
two=$!
# Both waited for, whichever fails: a failure in a list of && would not end the script.
built=0
wait "$one" || built=1
wait "$two" || built=1
[ "$built" = 0 ] || exit 1

status=0
# The Windows packages where the build makes them (script/test --without-windows leaves them out).
shopt -s nullglob
for package in "$first"/build/package/*.deb "$first"/build/package/*.ddeb "$first"/build/package/*.exe \
  "$first"/build/package/*.zip; do
  name=$(basename "$package")
  other=$second/build/package/$name
  [ -f "$other" ] || { echo "reproducible: the second build made no $name" >&2; status=1; continue; }
  if cmp -s "$package" "$other"; then
    echo "reproducible: $name: $(sha256sum <"$package" | cut -d' ' -f1) both times"
  else
    echo "reproducible: $name differs between the two builds:" >&2
    diffoscope --no-progress "$package" "$other" | head -200 >&2 || true
    status=1
  fi
done
exit "$status"
