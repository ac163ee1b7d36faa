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
cat >"$scratch/first-window.py" <<'PROBE'
import sys
import time

from Xlib import X, display

d = display.Display()
screen = d.screen()
window = screen.root.create_window(0, 0, 64, 64, 0, screen.root_depth)
window.set_wm_name("first window")
window.map()
d.sync()
state = d.intern_atom("WM_STATE")
asked = time.monotonic()
while time.monotonic() < asked + 5:
    if (window.get_attributes().map_state == X.IsViewable
            and window.get_full_property(state, X.AnyPropertyType) is not None):
        print(f"shown after {(time.monotonic() - asked) * 1000:.0f} ms")
        sys.exit(0)
    time.sleep(0.01)
print("not shown within 5 s")
sys.exit(1)
PROBE

failed=''
for wm in openbox xfwm4 mutter kwin_x11; do
  # The last line: what else the session starts may write to the output too.
  if result=$(FONTCONFIG_FILE=$scratch/fonts.conf "$session" --wm "$wm" -- /usr/bin/python3 "$scratch/first-window.py" 2>/dev/null); then
    result=${result##*$'\n'}
    echo "session-first-window: $wm: $result"
  else
    echo "session-first-window: $wm: FAIL, $result" >&2
    failed="$failed $wm"
  fi
done
[ -z "$failed" ] || { echo "session-first-window: a first window stood unshown under$failed" >&2; exit 1; }
