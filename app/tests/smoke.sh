#!/usr/bin/env bash
# Runs the real zelqorin on the X server in DISPLAY: its window appears where and as large as it
# should, with its icon, and the program ends at once when the window is closed (also under the
# about box) or when おしまい is clicked during a countdown.
set -euo pipefail
exe=$1
here=$(dirname "$0")
[ -n "${DISPLAY:-}" ] || { echo "smoke: needs an X server in DISPLAY; script/test starts one" >&2; exit 1; }

fail() { echo "smoke: $*" >&2; exit 1; }

# The window, its about box and where a click on a control lands, from the build's design.
design() { /usr/bin/python3 -m zelqorin_session.design "$@"; }
read -r caption left top width height < <(design window)
about=$(design about)

pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

start() {
  "$exe" &
  pid=$!
  # Until the window is on the screen, not merely made; a click before would go nowhere.
  for _ in $(seq 100); do
    if xwininfo -name "$caption" 2>/dev/null | grep -q IsViewable; then sleep 0.3; return; fi
    kill -0 "$pid" 2>/dev/null || fail "zelqorin exited before its window appeared"
    sleep 0.1
  done
  fail "no window named $caption appeared"
}

# Each way of ending is the player's own, or the desktop's on the player's behalf: a normal end,
# status 0 (a failed check of the sanitizer build at exit shows here too).
expect_ended() {
  local status
  for _ in $(seq 30); do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      pid=
      [ "$status" = 0 ] || fail "zelqorin ended with status $status after $1"
      return
    fi
    sleep 0.1
  done
  fail "zelqorin still runs 3 s after $1"
}

# Clicks the control named, in the window's client area where it first stands.
click() { local x y; read -r x y < <(design "$1"); xdotool mousemove $((left + x)) $((top + y)) click 1; sleep 0.3; }
# Clicks the menu item named, in the middle of the menu bar.
click_menu() { xdotool mousemove $((left + $(design "$1"))) $(((frame_top + top) / 2)) click 1; sleep 0.5; }

start
info=$(xwininfo -name "$caption")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
# The window with its menu bar: its top stands above the client area's.
frame_top=$(field 'Absolute upper-left Y')
[ "$(field Width)" = "$width" ] || fail "width $(field Width), not $width"
[ "$(field 'Absolute upper-left X')" = "$left" ] || fail "left edge at $(field 'Absolute upper-left X'), not $left"
[ $((frame_top + $(field Height))) = $((top + height)) ] || fail "the client area does not end at $top + $height"
# The icon, given once the window is up, reaches the desktop (xprop shows the smaller sizes).
icon=$(xprop -name "$caption" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)")
for size in 16 32 48 64; do
  grep -q "Icon ($size x $size)" <<<"$icon" || fail "the window's icon lacks its $size × $size picture"
done
"$here/close-window.py" "$caption"
expect_ended "its window was closed"
echo "smoke: the window stands at its place and closing it ends the program"

start
click_menu "SOFT(0)" # このソフトは
for _ in $(seq 50); do xwininfo -name "$about" >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -name "$about" >/dev/null 2>&1 || fail "the about box did not open"
"$here/close-window.py" "$caption"
expect_ended "its window was closed under the about box"
echo "smoke: closing the window under the about box ends the program"

start
click 'Option1(0)' # "21"
click Command1    # START/RESTART
click_menu ENDD    # おしまい
expect_ended "おしまい was clicked during a countdown"
echo "smoke: おしまい ends the program during a countdown"
