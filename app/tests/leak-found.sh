#!/usr/bin/env bash
# Runs the sanitizer build of zelqorin with a library that loses memory as it loads, and ends it as a player does: the leak check at exit reports the lost block and fails the program.
set -euo pipefail
exe=$1 probe=$2 runtime=$3
here=$(dirname "$0")
fail() { echo "leak-found: $*" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The sanitizer's runtime must come first among the preloaded libraries.
LD_PRELOAD="$runtime:$probe" "$exe" 2>"$log" &
pid=$!
for _ in $(seq 100); do
  xwininfo -name Form1 2>/dev/null | grep -q IsViewable && break
  kill -0 "$pid" 2>/dev/null || fail "zelqorin ended before its window appeared: $(cat "$log")"
  sleep 0.1
done
"$here/close-window.py" Form1
status=0
wait "$pid" || status=$?
[ "$status" != 0 ] || fail "zelqorin ended with status 0 though it lost memory"
grep -q "LeakSanitizer: detected memory leaks" "$log" || fail "no leak reported: $(cat "$log")"
grep -q "77 byte(s) in 1 object(s)" "$log" || fail "the lost block is not the one reported: $(cat "$log")"
echo "leak-found: the check at exit reports the block lost, and the program fails (status $status)"
