#!/usr/bin/env bash
# Builds the packages once more with script/package (Debian's, and the Windows installer and zip),
# in a fresh copy of the source at a longer path, under another umask, time zone and locale, and
# later, and fails unless they have the same bytes as the packages PackageBuild made in the source
# tree; diffoscope then shows where they part.
set -euo pipefail
source_dir=$1
# On the source tree's own file system: CPack counts each directory's own size into the package's
# Installed-Size, and that size is the file system's (4 kB on ext4, less on tmpfs).
mkdir -p "$source_dir/build"
work=$(mktemp -d "$source_dir/build/reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source as it stands, tracked and untracked files alike, with its history (the date of the
# last commit dates the build) and without any build.
first=$source_dir
second=$work/another/much/longer/path/zelqorin
mkdir -p "$second"
tar -C "$source_dir" --exclude=./build -c . | tar -x -C "$second"

# At the lowest priority: the tests beside it keep their timing.
(cd "$second" && umask 002 && env TZ=Asia/Tokyo LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 nice -n 19 script/package >"$work/build.log" 2>&1) \
  || { tail -30 "$work/build.log" >&2; echo "reproducible: script/package failed in $second" >&2; exit 1; }

status=0
# Each package the fresh copy made (the Windows ones where the build makes them: script/test
# --without-windows leaves them out), against the source tree's of the same name.
shopt -s nullglob
for package in "$second"/build/package/*.deb "$second"/build/package/*.ddeb "$second"/build/package/*.exe \
  "$second"/build/package/*.zip; do
  name=$(basename "$package")
  other=$first/build/package/$name
  [ -f "$other" ] || { echo "reproducible: the source tree's build made no $name" >&2; status=1; continue; }
  if cmp -s "$package" "$other"; then
    echo "reproducible: $name: $(sha256sum <"$package" | cut -d' ' -f1) both times"
  else
    echo "reproducible: $name differs between the two builds:" >&2
    diffoscope --no-progress "$other" "$package" | head -200 >&2 || true
    status=1
  fi
done
exit "$status"
