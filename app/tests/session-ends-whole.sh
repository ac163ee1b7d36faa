#!/usr/bin/env bash
# Starts, inside script/session, what a GNOME or KDE machine's session bus starts on demand (a keyring that leaves its parent, the portals, and a service that leaves its parent and outlives the bus), and checks that none outlives the session or holds its output open.
set -euo pipefail
session=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A service of the kind that detaches, ignores the bus going away, and keeps the output it was
# given: as a desktop's helper that forks into the background does.
mkdir -p "$scratch/share/dbus-1/services"
cat >"$scratch/share/dbus-1/services/org.zelqorin.Stubborn.service" <<SERVICE
[D-BUS Service]
Name=org.zelqorin.Stubborn
Exec=/bin/sh -c 'setsid sleep 120 & echo \$! >$scratch/stubborn.pid'
SERVICE
export XDG_DATA_DIRS=$scratch/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

# The output goes through a pipe, as ctest's does: the pipeline ends only when every process that
# holds the pipe has ended.
export scratch
start=$(date +%s%N)
# shellcheck disable=SC2016 # expanded by the shell in the session
timeout 60 "$session" -- bash -c '
  set -e
  bus() { dbus-send --session --print-reply --reply-timeout=5000 --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"; }
  for name in org.freedesktop.secrets org.freedesktop.portal.Desktop; do
    bus org.freedesktop.DBus.StartServiceByName "string:$name" uint32:0 >/dev/null
    bus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" | awk "/uint32/ { print \$2 }" >>"$scratch/pids"
  done
  # It never takes its name: the bus gives up on it, and it runs on.
  bus org.freedesktop.DBus.StartServiceByName string:org.zelqorin.Stubborn uint32:0 >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -s "$scratch/stubborn.pid" ] && break; sleep 0.1; done
  cat "$scratch/stubborn.pid" >>"$scratch/pids"
' 2>&1 | cat >"$scratch/output" || { echo "session-ends-whole: the session failed" >&2; cat "$scratch/output" >&2; exit 1; }
took=$((($(date +%s%N) - start) / 1000000))

started=$(tr '\n' ' ' <"$scratch/pids" 2>/dev/null || true)
[ "$(wc -w <<<"$started")" -eq 3 ] || { echo "session-ends-whole: not all started: '$started'" >&2; cat "$scratch/output" >&2; exit 1; }
left=''
for pid in $started; do
  if [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat")" != Z ]; then
    left="$left $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline"))"
    kill "$pid" 2>/dev/null || true
  fi
done
[ -z "$left" ] || { echo "session-ends-whole: still running after the session:$left" >&2; exit 1; }
# Well within the time a held pipe would run into.
[ "$took" -lt 20000 ] || { echo "session-ends-whole: the session's output stayed open for $took ms" >&2; exit 1; }
echo "session-ends-whole: the keyring, the portal and a detached service ($started) ended with the session; its output closed after $took ms"
