#!/usr/bin/env bash
# Builds one platform's packages once more with script/package (debian: the .deb and its .ddeb;
# windows: the installer and the zip), in a fresh copy of the source at a longer path, under
# another umask, time zone and locale, and later, and fails unless they have the same bytes as
# those script/package made in the source tree; diffoscope then shows where they part.
#
#   reproducible.sh SOURCE_DIR debian|windows
set -euo pipefail
source_dir=$1 platform=$2
case $platform in
  debian) made=(deb ddeb) ;;
  windows) made=(exe zip) ;;
  *) echo "usage: reproducible.sh SOURCE_DIR debian|windows" >&2; exit 2 ;;
esac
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
(cd "$second" && umask 002 && env TZ=Asia/Tokyo LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 nice -n 19 script/package "$platform" >"$work/build.log" 2>&1) \
  || { tail -30 "$work/build.log" >&2; echo "reproducible: script/package failed in $second" >&2; exit 1; }

status=0
# Each package the fresh copy made, against the source tree's of the same name.
shopt -s nullglob
for extension in "${made[@]}"; do
  packages=("$second"/build/package/*."$extension")
  [ ${#packages[@]} -gt 0 ] || { echo "reproducible: the fresh copy made no .$extension" >&2; status=1; }
  for package in "${packages[@]}"; do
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
done
exit "$status"
