#!/usr/bin/env bash
# Runs a command on an X display of its own: Xvfb picks a free display number and reports it (no
# number is assumed), and goes when the command ends. A server of another test that shuts down just as
# this one takes the number it gave up can remove the new server's socket on its way out: the display
# is used only once a client has reached it, and otherwise another is started.
# Usage: on_xvfb.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -euo pipefail
screen="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/krv-xvfb.XXXXXX")"
xvfb=""
stop_xvfb() {
  [ -n "$xvfb" ] || return 0
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}
trap 'stop_xvfb; rm -rf "$work"' EXIT
# Only a hang takes this long: a machine loaded to several times its cores starts Xvfb slowly.
hang=120
started() { [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; }
answers() { DISPLAY="$1" xdpyinfo >/dev/null 2>&1; }
display=""
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
  xvfb=$!
  for ((i = 0; i < hang * 5; i++)); do started && break; sleep 0.2; done
  if [ -s "$work/display" ]; then
    candidate=":$(head -n 1 "$work/display")"
    # A server that has reported its number takes clients at once: ten seconds are for a busy machine.
    for ((i = 0; i < 50; i++)); do
      if answers "$candidate"; then display="$candidate"; break 2; fi
      sleep 0.2
    done
    echo "on_xvfb: the display $candidate did not answer (attempt $attempt)" >&2
  else
    echo "on_xvfb: Xvfb did not start (attempt $attempt)" >&2
    cat "$work/xvfb.out" >&2
  fi
  stop_xvfb
done
[ -n "$display" ] || { echo "on_xvfb: no X display answered" >&2; exit 1; }
status=0
DISPLAY="$display" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  kill -0 "$xvfb" 2>/dev/null || echo "on_xvfb: the X server of $display had gone" >&2
  [ ! -s "$work/xvfb.out" ] || { echo "--- Xvfb $display said" >&2; tail -n 20 "$work/xvfb.out" >&2; }
fi
exit "$status"
