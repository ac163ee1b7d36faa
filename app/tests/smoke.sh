#!/usr/bin/env bash
# Starts the real zelqorin on the X server in DISPLAY and checks that its window appears where and as large as it should.
set -euo pipefail
exe=$1
[ -n "${DISPLAY:-}" ] || { echo "smoke: needs an X server in DISPLAY; script/test starts one" >&2; exit 1; }

"$exe" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
  xwininfo -name Form1 >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || { echo "smoke: zelqorin exited before its window appeared" >&2; exit 1; }
  sleep 0.1
done
info=$(xwininfo -name Form1) || { echo "smoke: no window named Form1 appeared" >&2; exit 1; }
echo "$info"

# 452 wide; its client area, 274 high, stands below the menu bar at (76, 121).
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[ "$(field Width)" = 452 ] || { echo "smoke: width $(field Width), not 452" >&2; exit 1; }
[ "$(field 'Absolute upper-left X')" = 76 ] || { echo "smoke: left edge not at 76" >&2; exit 1; }
height=$(field Height) top=$(field 'Absolute upper-left Y')
[ $((top + height)) = $((121 + 274)) ] || { echo "smoke: client area does not end at 121 + 274" >&2; exit 1; }
kill -0 "$pid"
echo "smoke: window up"
