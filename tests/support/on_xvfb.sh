#!/usr/bin/env bash
# Runs a command on an X display of its own: Xvfb picks a free display number and reports it (no
# number is assumed), and goes when the command ends. Usage: on_xvfb.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -euo pipefail
screen="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/krv-xvfb.XXXXXX")"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.2
done
[ -s "$work/display" ] || { echo "on_xvfb: Xvfb did not start" >&2; cat "$work/xvfb.out" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")" "$@"
