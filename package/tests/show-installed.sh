#!/usr/bin/env bash
# Inside a fresh Debian, as fresh-system.sh runs it: the installed game started by its menu entry's command on a private X server, the size of its window told, and the screen kept in /tmp/shown.png.
# Usage: show-installed.sh TREE EXEC-LINE   (TREE: this project's tree, whose session package starts the X server)
set -uo pipefail
tree=$1
read -ra command <<<"$2"
PYTHONPATH=$tree/tests /usr/bin/python3 -m zelqorin_session.xserver /tmp/display >/dev/null 2>&1 &
x=$!
for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
DISPLAY=:$(cat /tmp/display)
export DISPLAY QT_QPA_PLATFORM=xcb
"${command[@]}" &
game=$!
for _ in $(seq 100); do xwininfo -name Form1 >/dev/null 2>&1 && break; sleep 0.1; done
# The window's first paint, for the screenshot.
sleep 0.5
xwininfo -name Form1 | grep -E 'Width|Height'
import -window root /tmp/shown.png
kill "$game" "$x"
