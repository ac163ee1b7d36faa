#!/usr/bin/env bash
# Runs the AT-SPI check of the real zelqorin on a session bus of its own, on the X server in DISPLAY.
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "accessibility: needs an X server in DISPLAY; script/test starts one" >&2; exit 1; }
# Debian's pyatspi belongs to Debian's own Python, whichever python3 comes first on PATH.
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/accessibility.py" "$1"
