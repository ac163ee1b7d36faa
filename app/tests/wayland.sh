#!/usr/bin/env bash
# Runs the real zelqorin natively on the Wayland compositor in WAYLAND_DISPLAY: it makes its
# window there, titled Form1, under the desktop file name a compositor takes its icon from.
set -euo pipefail
exe=$1 id=$2
[ -n "${WAYLAND_DISPLAY:-}" ] || { echo "wayland: needs a compositor in WAYLAND_DISPLAY; script/test starts one" >&2; exit 1; }
log=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

# libwayland's trace names an object xdg_toplevel@15 up to 1.22 and xdg_toplevel#15 from 1.23 (Debian 13).
configured='xdg_toplevel[@#][0-9]+\.configure'
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$exe" 2>"$log" &
pid=$!
for _ in $(seq 100); do
  grep -qE "$configured" "$log" && break
  kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "wayland: zelqorin exited" >&2; exit 1; }
  sleep 0.1
done
grep -q "set_title(\"Form1\")" "$log" || { echo "wayland: no toplevel titled Form1" >&2; exit 1; }
grep -q "set_app_id(\"$id\")" "$log" || { echo "wayland: the toplevel does not carry the app id $id" >&2; exit 1; }
grep -qE "$configured" "$log" || { echo "wayland: the compositor never configured the window" >&2; exit 1; }
sleep 0.5
kill -0 "$pid" || { echo "wayland: zelqorin did not keep running" >&2; exit 1; }
echo "wayland: zelqorin runs natively, its window titled Form1 with app id $id"
