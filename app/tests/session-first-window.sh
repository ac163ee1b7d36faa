#!/usr/bin/env bash
# Shows a window the moment script/session's command starts, under each window manager the tests use, each slowed as on a fresh system (no font cache that covers its fonts): the manager must take the window in and show it, as every test's first window expects.
set -euo pipefail
session=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The system's fonts with a cache in the session's own, empty, home: every program of the session
# reads all of them as it starts, openbox among them while it starts.
cat >"$scratch/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
CONF

failed=''
for wm in openbox xfwm4 mutter kwin_x11; do
  # The last line: what else the session starts may write to the output too.
  if result=$(FONTCONFIG_FILE=$scratch/fonts.conf "$session" --wm "$wm" -- /usr/bin/python3 "$(dirname "$0")/first-window.py" 2>/dev/null); then
    result=${result##*$'\n'}
    echo "session-first-window: $wm: $result"
  else
    echo "session-first-window: $wm: FAIL, $result" >&2
    failed="$failed $wm"
  fi
done
[ -z "$failed" ] || { echo "session-first-window: a first window stood unshown under$failed" >&2; exit 1; }
