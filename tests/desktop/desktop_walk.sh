#!/usr/bin/env bash
# The terminal on a real X display, worked with the mouse and the keyboard as a person would (xdotool
# types and clicks through the X server; nothing is sent to the program's windows by hand):
#   a wrong password, the failure box's button clicked; the right password; a code typed over the main
#   window opens the keyboard wizard, Return opens the stock page; PgDn steps to the next stock; Esc goes
#   back to the page before.
# What the program did is read from its own log. Usage: desktop_walk.sh BUILD_DIR SOURCE_DIR [ARTIFACTS]
set -euo pipefail
build="$1"
source="$2"
artifacts="${3:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/krv-desktop.XXXXXX")"
pids=()
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$artifacts" ] && [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
    mkdir -p "$artifacts" && import -window root "$artifacts/desktop-walk-failed.png" 2>/dev/null || true
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; wait "${pids[$i]}" 2>/dev/null || true; done
  if [ "$status" -ne 0 ]; then
    echo "--- terminal log" >&2
    cat "$work"/app/Logs/*.log 2>/dev/null | iconv -f GB18030 -t UTF-8 2>/dev/null | tail -n 40 >&2 || true
    tail -n 20 "$work/terminal.out" >&2 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "desktop walk: $*" >&2; exit 1; }
step() { echo "desktop walk: $*"; }
# Polls a condition for up to $1 seconds.
wait_for() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}
log_text() { cat "$work"/app/Logs/*.log 2>/dev/null | iconv -f GB18030 -t UTF-8 2>/dev/null || true; }
log_has() { log_text | grep -q -- "$1"; }
log_count() { log_text | grep -c -- "$1" || true; }
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
no_window() { [ -z "$(window_of "$1")" ]; }
# Clicks at a point of a window's client area.
click_in() {  # window x y
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

# A display of our own.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

# The local market server on a free port.
"$build/tools/marketsim/marketsim" --port 0 --demo-user 100001:123456 >"$work/marketsim.out" 2>&1 &
pids+=($!)
wait_for 30 grep -q 'listening on' "$work/marketsim.out" || fail "the market server did not start"
port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/marketsim.out" | head -n 1)"

mkdir -p "$work/app/self"
cp -r "$build/self/formular" "$work/app/self/"
python3 "$source/scripts/lib/point-at-local-server" "$work/app" "127.0.0.1:$port" >/dev/null

QT_QPA_PLATFORM=xcb KRV_APP_DIR="$work/app/" XDG_CONFIG_HOME="$work/config" \
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" "$build/KRVTerminal" >"$work/terminal.out" 2>&1 &
pids+=($!)

step "login window"
wait_for 60 has_window '^Korvane$' || fail "the login window did not open"
login="$(window_of '^Korvane$')"
sleep 1
# The edits and the button of the 620 x 400 login window.
click_in "$login" 310 201
xdotool type --delay 60 "100001"
click_in "$login" 310 251
xdotool type --delay 60 "654321"
click_in "$login" 310 330

step "wrong password: the failure box"
wait_for 30 has_window '^msgwnd$' || fail "no message box after a wrong password"
box="$(window_of '^msgwnd$')"
sleep 0.5
# The box's one button ("确认") at the lower right of the 430 x 195 box.
click_in "$box" 367 155
wait_for 10 no_window '^msgwnd$' || fail "the message box did not answer its button"

step "right password"
click_in "$login" 310 251
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 "123456"
click_in "$login" 310 330
wait_for 60 log_has '登录成功' || fail "the sign-in did not succeed"
wait_for 60 log_has '个股页显示SH600519' || fail "the main window did not open its start-up stock"
sleep 3

step "a code typed over the main window opens the keyboard wizard"
main="$(window_of '^Korvane$')"
[ -n "$main" ] || fail "no main window"
click_in "$main" 800 120
xdotool type --delay 120 "600000"
wait_for 20 has_window '键盘精灵' || fail "the keyboard wizard did not open"
sleep 1
xdotool key Return
wait_for 20 log_has '个股页显示SH600000' || fail "Return in the wizard did not open the stock page of SH600000"
wait_for 10 no_window '键盘精灵' || fail "the keyboard wizard stayed open"
tabs_before="$(log_count '主标签切换到')"

step "PgDn steps to the next stock"
sleep 1
xdotool key Next
next_shown() { [ "$(log_text | grep -- '个股页显示' | tail -n 1 | grep -c SH600000)" -eq 0 ]; }
wait_for 20 next_shown || fail "PgDn did not step to the next stock"

step "Esc goes back"
xdotool key Escape
went_back() { [ "$(log_count '主标签切换到')" -gt "$tabs_before" ] && log_text | grep -- '主标签切换到' | tail -n 1 | grep -qv '主标签切换到5-'; }
wait_for 20 went_back || fail "Esc did not go back from the stock page"
if [ -n "$artifacts" ] && command -v import >/dev/null; then
  mkdir -p "$artifacts" && import -window root "$artifacts/desktop-walk.png" 2>/dev/null || true
fi
step "passed"
