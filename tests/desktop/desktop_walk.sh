#!/usr/bin/env bash
# The terminal on a real X display, worked with the mouse and the keyboard as a person would (xdotool
# types and clicks through the X server; nothing is sent to the program's windows by hand):
#   a wrong password, the failure box read from the screen and its button clicked; a click on the login
#   window behind the box leaves the keys with it; Tab along the registration window's fields and the
#   login window's; a code typed over the main window opens the keyboard wizard, one row per arrow key,
#   Return opens the stock page; with the mouse over the chart, Down zooms it without a click, and again
#   after the wizard's Esc; PgDn steps to the next stock; Esc goes back to the page before; a clicked row
#   of a stock list follows Down, PageDown, End and Home, and Down after the wizard's Esc; a click on the
#   list behind the wizard leaves the keys with the wizard; 12.5 typed into the order form's limit price.
# What the program did is read from its own log; what a person sees is read from the root window.
# Usage: tests/support/on_xvfb.sh WIDTHxHEIGHT desktop_walk.sh BUILD_DIR SOURCE_DIR [ARTIFACTS]: it walks
# the display it is given (an Xvfb of its own, no window manager), whose size it reads from the server.
set -euo pipefail
build="$1"
source="$2"
artifacts="${3:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/krv-desktop.XXXXXX")"
pids=()
[ -n "${DISPLAY:-}" ] || { echo "desktop walk: no X display: run it under tests/support/on_xvfb.sh" >&2; exit 1; }
screen="$(xdotool getdisplaygeometry | tr ' ' x)"
# The root window as a person sees it, into the artifacts.
save_screen() {
  [ -n "$artifacts" ] && [ -n "${DISPLAY:-}" ] || return 0
  mkdir -p "$artifacts"
  "$build/tests/desktop/krv_root_pixels" 0 0 "${screen%x*}" "${screen#*x}" "$artifacts/$1" >/dev/null 2>&1 || true
}
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then save_screen desktop-walk-failed.png; fi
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
# What a wait for the program may take before it counts as a hang: far beyond what any step takes on
# a machine loaded to several times its cores, where a page's data and a key's effect come late.
hang=120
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
# Whether the X server gives the keys to the window of that name (no window manager: the program sets
# the input focus itself when it shows a window). Keys typed before that go to the window behind.
has_keyboard() { [ -n "$(window_of "$1")" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(window_of "$1")" ]; }
# The shown top-level windows, named or not (a drop-down list has no name).
shown_windows() { xdotool search --onlyvisible --maxdepth 1 --name '.*' 2>/dev/null | sort; }
# Whether a window shows dark text on a light background on the screen: its rectangle of the root
# window has more than a few colours, is mostly light and has some dark pixels.
shows_dark_on_light() {
  local X Y WIDTH HEIGHT SCREEN WINDOW colours light dark pixels
  eval "$(xdotool getwindowgeometry --shell "$1")"
  eval "$("$build/tests/desktop/krv_root_pixels" "$X" "$Y" "$WIDTH" "$HEIGHT" 2>/dev/null)" || return 1
  echo "desktop walk: on screen: $colours colours, $light light and $dark dark of $pixels pixels"
  [ "$colours" -gt 8 ] && [ $((light * 2)) -gt "$pixels" ] && [ $((dark * 200)) -gt "$pixels" ]
}
# Clicks at a point of a window's client area.
click_in() {  # window x y
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

# A digit typed over the page opens the keyboard wizard; Esc, once it has the keyboard, closes it.
wizard_and_esc() {  # what the wizard opens over
  xdotool type --delay 120 "6"
  wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open over the $1"
  wait_for "$hang" has_keyboard '键盘精灵' || fail "the keyboard wizard did not take the keyboard"
  xdotool key Escape
  wait_for "$hang" no_window '键盘精灵' || fail "Esc did not close the keyboard wizard over the $1"
}

# Once the modal window $1 has the keyboard, notes how often the log says $2 (in $noted), clicks the
# window $3 behind it at ($4, $5) and checks a moment later that the keys stayed with the modal window.
# (On a very busy machine the moment can come before the click is handled: the check can then only
# miss a fault, and the keys typed after it, which the program reads after the click, still tell.)
click_behind_modal() {  # modal-name log-pattern behind x y
  wait_for "$hang" has_keyboard "$1" || fail "the window $1 did not take the keyboard"
  noted="$(log_count "$2")"
  click_in "$3" "$4" "$5"
  sleep 1
  has_keyboard "$1" || fail "a click on the window behind $1 took the keyboard from it"
}
windows_are() { [ "$(shown_windows)" = "$1" ]; }

# The local market server on a free port.
"$build/tools/marketsim/marketsim" --port 0 --demo-user 100001:123456 >"$work/marketsim.out" 2>&1 &
pids+=($!)
wait_for "$hang" grep -q 'listening on' "$work/marketsim.out" || fail "the market server did not start"
port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/marketsim.out" | head -n 1)"

mkdir -p "$work/app/self"
cp -r "$build/self/formular" "$work/app/self/"
python3 "$source/scripts/lib/point-at-local-server" "$work/app" "127.0.0.1:$port" >/dev/null

# The autopilot runs a tour only when a step asks for it (the panels the skin hides).
mkdir -p "$work/pilot"
QT_QPA_PLATFORM=xcb KRV_APP_DIR="$work/app/" XDG_CONFIG_HOME="$work/config" \
  KRV_AUTOPILOT="$work/pilot" KRV_AUTOPILOT_ON_REQUEST=1 \
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" "$build/KRVTerminal" >"$work/terminal.out" 2>&1 &
pids+=($!)

step "login window"
wait_for "$hang" has_window '^Korvane$' || fail "the login window did not open"
login="$(window_of '^Korvane$')"
sleep 1
# The edits and the button of the 620 x 400 login window.
click_in "$login" 310 201
xdotool type --delay 60 "100001"
click_in "$login" 310 251
xdotool type --delay 60 "654321"
click_in "$login" 310 330

step "wrong password: the failure box"
wait_for "$hang" has_window '^msgwnd$' || fail "no message box after a wrong password"
box="$(window_of '^msgwnd$')"
wait_for "$hang" shows_dark_on_light "$box" || fail "the failure box shows no text on the screen"
# With no window manager nobody installs a colormap of the window's own: screen readers that go
# through the colormaps (xwd -root) then show the box black. It must use the screen's installed one.
xwininfo -id "$box" | grep -q 'Colormap: .*(installed)' || fail "the failure box's colormap is not installed: $(xwininfo -id "$box" | grep Colormap)"
# The box's one button ("确认") at the lower right of the 430 x 195 box.
click_in "$box" 367 155
wait_for "$hang" no_window '^msgwnd$' || fail "the message box did not answer its button"

step "a click on the login window behind the failure box leaves the keys with the box"
click_in "$login" 310 330
wait_for "$hang" has_window '^msgwnd$' || fail "no message box after a second wrong password"
click_behind_modal '^msgwnd$' '正在登录' "$login" 100 120
xdotool key Return
wait_for "$hang" no_window '^msgwnd$' || fail "Return after a click on the login window did not answer the failure box"
sleep 1
[ "$(log_count '正在登录')" -eq "$noted" ] || fail "Return after a click on the login window started a sign-in"

# --- Tab between the fields: the registration window's four, then the login window's two -------------
step "Tab moves along the registration window's fields"
# 免费注册; the 400 x 364 registration window opens centred over the login window, so its fields lie
# at (110, 18) + their own place in the login window's frame.
before_registration="$(shown_windows)"
click_in "$login" 425 378
opened() { ! windows_are "$before_registration"; }
wait_for "$hang" opened || fail "免费注册 did not open the registration window"
click_in "$login" 340 99
xdotool type --delay 60 "13800000001"
xdotool key Tab
xdotool type --delay 60 "abc123"
xdotool key Tab
xdotool type --delay 60 "abc123"
xdotool key Tab
xdotool type --delay 60 "qilm12"
click_in "$login" 340 309
# Sent only when each text landed in its own field: the number alone, the same password twice, the code.
wait_for "$hang" log_has '用户"13800000001"正在注册' || fail "Tab did not move between the registration fields"
wait_for "$hang" has_window '^msgwnd$' || fail "no answer to the registration"
click_in "$(window_of '^msgwnd$')" 367 155
wait_for "$hang" no_window '^msgwnd$' || fail "the registration's message box did not answer its button"
# The registration window closes after its box: until then it lies over the login window's fields.
wait_for "$hang" windows_are "$before_registration" || fail "the registration window did not close after its answer"

step "right password: Tab from the user to the password field, Return signs in"
click_in "$login" 310 201
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 "100001"
xdotool key Tab
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 "123456"
xdotool key Return
wait_for "$hang" log_has '登录成功' || fail "the sign-in did not succeed (did Tab reach the password field?)"
wait_for "$hang" log_has '个股页显示SH600519' || fail "the main window did not open its start-up stock"
sleep 3

step "a code typed over the main window opens the keyboard wizard"
main="$(window_of '^Korvane$')"
[ -n "$main" ] || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/MAIN_/')"
click_in "$main" 800 120
xdotool type --delay 120 "600"
wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open"
wait_for "$hang" has_keyboard '键盘精灵' || fail "the keyboard wizard did not take the keyboard"
# One row per key: the first row (SH600000) goes to the second, the third and back to the second.
xdotool key --delay 300 Down Down Up
xdotool key Return
wait_for "$hang" log_has '个股页显示SH600001' || fail "Down Down Up and Return in the wizard did not open the second row's SH600001"
wait_for "$hang" no_window '键盘精灵' || fail "the keyboard wizard stayed open"
tabs_before="$(log_count '主标签切换到')"

step "the chart takes its keys under the mouse, without a click"
# The day K-line (its period button, left of the chart's top bar); then a stock opened through the
# wizard again, and Down with the mouse resting over the chart.
click_in "$main" 130 86
sleep 1
xdotool mousemove --sync $((MAIN_X + MAIN_WIDTH - 100)) $((MAIN_Y + MAIN_HEIGHT - 10))
xdotool type --delay 120 "600"
wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open over the stock page"
wait_for "$hang" has_keyboard '键盘精灵' || fail "the keyboard wizard did not take the keyboard"
xdotool key Return
wait_for "$hang" log_has '个股页显示SH600000' || fail "Return in the wizard did not open the stock page of SH600000"
wait_for "$hang" no_window '键盘精灵' || fail "the keyboard wizard stayed open"
zooms_before="$(log_count 'K线缩放')"
zoomed() { [ "$(log_count 'K线缩放')" -gt "$zooms_before" ]; }
# The chart takes the keyboard when it sees the mouse move, through a message it posts to itself. On
# a busy machine the program may still be opening the page when the moves and the key arrive; it then
# handles them in one go and the key goes out before that message: the key is lost, as it would be
# for a person typing ahead of a busy program, and, as that person would, the walk points again and
# presses Down again until the chart zooms. A chart that does not take keys under the mouse never does.
point_and_zoom() {
  zoomed && return 0
  xdotool mousemove --sync $((MAIN_X + MAIN_WIDTH / 3)) $((MAIN_Y + MAIN_HEIGHT / 2))
  sleep 0.3
  xdotool mousemove --sync $((MAIN_X + MAIN_WIDTH / 3 + 20)) $((MAIN_Y + MAIN_HEIGHT / 2 + 10))
  sleep 0.5
  xdotool key Down
  zooms_pressed=$((zooms_pressed + 1))
  wait_for 10 zoomed
}
zooms_pressed=0
wait_for "$hang" point_and_zoom || fail "Down over the chart did not zoom it (pressed $zooms_pressed times)"
[ "$zooms_pressed" -eq 1 ] || step "the chart zoomed after Down was pressed $zooms_pressed times"

step "the chart has its keys back after the wizard, without a mouse move"
wizard_and_esc chart
zooms_before="$(log_count 'K线缩放')"
xdotool key Down
wait_for "$hang" zoomed || fail "Down after the wizard's Esc did not zoom the chart"

step "PgDn steps to the next stock"
sleep 1
xdotool key Next
next_shown() { [ "$(log_text | grep -- '个股页显示' | tail -n 1 | grep -c SH600000)" -eq 0 ]; }
wait_for "$hang" next_shown || fail "PgDn did not step to the next stock"

step "Esc goes back"
xdotool key Escape
went_back() { [ "$(log_count '主标签切换到')" -gt "$tabs_before" ] && log_text | grep -- '主标签切换到' | tail -n 1 | grep -qv '主标签切换到5-'; }
wait_for "$hang" went_back || fail "Esc did not go back from the stock page"
# The stock page is put away: its PgDn is not the page's shown now.
pages_shown="$(log_count '个股页显示')"
sleep 0.5
xdotool key Next
sleep 1.5
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "PgDn after Esc reached the stock page put away"

step "a clicked row of 上海A股 follows the keys"
# The main tab "A股" and its sub-tab "上海A股", then the first row of the list.
click_in "$main" 160 16
sleep 1
click_in "$main" 227 54
sleep 2
selected() { log_text | grep -- '列表选中' | tail -n 1 | grep -q -- "$1"; }
paged() { log_text | grep -- '列表选中' | tail -n 1 | grep -q -- '第\([3-9]\|[1-9][0-9]\+\)行'; }
pages_shown="$(log_count '个股页显示')"
# The list's 30 s refresh clears the selection, as taking every row away and putting them back would;
# on a busy machine it can fall between the click and the keys. As a person would, the walk then
# clicks the row again and presses again; a list that does not follow the keys never passes.
click_down_pagedown() {
  click_in "$main" 600 120
  wait_for "$hang" selected '第1行' || fail "the click did not select the list's first row"
  xdotool key Down
  wait_for 10 selected '第2行' || { list_misses="$list_misses Down"; return 1; }
  xdotool key Next
  wait_for 10 paged || { list_misses="$list_misses PageDown"; return 1; }
}
list_misses=""
wait_for "$hang" click_down_pagedown ||
  fail "Down and PageDown did not move the list's selection to the second row and a page down (missed:$list_misses)"
[ -z "$list_misses" ] || step "the list followed the keys after a refresh took the selection (missed:$list_misses)"
xdotool key End
sleep 1
xdotool key Home
wait_for "$hang" selected '第1行' || fail "Home did not move the list's selection to the first row"
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "keys on the list reached the stock page"
step "the clicked list has its keys back after the wizard"
wizard_and_esc list
# The list's 30 s refresh may have cleared the selection meanwhile: any row Down selects will do.
selections="$(log_count '列表选中')"
xdotool key Down
selection_moved() { [ "$(log_count '列表选中')" -gt "$selections" ]; }
wait_for "$hang" selection_moved || fail "Down after the wizard's Esc did not move the list's selection"

step "a click on the list behind the wizard leaves the keys with the wizard"
xdotool type --delay 120 "6000"
wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open over the list"
click_behind_modal '键盘精灵' '列表选中' "$main" 600 200
xdotool type --delay 120 "1"
xdotool key Escape
wait_for "$hang" no_window '键盘精灵' || fail "Esc after a click on the list behind the wizard did not close it"
[ "$(log_count '列表选中')" -eq "$noted" ] || fail "the click behind the wizard reached the list"
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "keys after the click behind the wizard opened a stock"

step "the order form's limit price takes the digits typed into it"
# The skin hides the toolbar button that shows the quick-trade panel and nothing else on the screen
# shows it: the autopilot shows it as the headless tour does, on request, and notes where the order
# form's controls are on the screen. The rest is the mouse and the keyboard.
pilot_has() { grep -q -- "$1" "$work/pilot/autopilot.log" 2>/dev/null; }
# Written whole, then moved into place: the autopilot never reads half a request.
echo "quick-trade panel" >"$work/pilot/request.new"
mv "$work/pilot/request.new" "$work/pilot/request"
wait_for "$hang" pilot_has 'tour quick-trade panel: done' || fail "the autopilot did not show the quick-trade panel"
panel_points="$(grep -- 'quick-trade panel: on screen' "$work/pilot/autopilot.log" | tail -n 1)"
panel_point() { echo "$panel_points" | sed -n "s/.* $1 \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
read -r type_x type_y <<<"$(panel_point type)"
read -r price_x price_y <<<"$(panel_point price)"
read -r hide_x hide_y <<<"$(panel_point hide)"
[ -n "${type_x:-}" ] && [ -n "${price_x:-}" ] && [ -n "${hide_x:-}" ] || fail "the order form is not on the screen: $panel_points"
# 限价单, the second row of the type list that drops below the 22-pixel combo, 20 pixels a row.
windows_before="$(shown_windows)"
xdotool mousemove --sync "$type_x" "$type_y" click 1
dropped() { ! windows_are "$windows_before"; }
put_away() { windows_are "$windows_before"; }
wait_for "$hang" dropped || fail "the order type's list did not drop down"
xdotool mousemove --sync "$type_x" $((type_y + 11 + 30)) click 1
wait_for "$hang" put_away || fail "the order type's list stayed open after a row was clicked"
# The click opens the price's edit and the keys follow it in the X server's order.
xdotool mousemove --sync "$price_x" "$price_y" click 1
xdotool type --delay 120 "12.5"
limit_typed() { log_text | grep -- '数字框5000输入' | tail -n 1 | grep -q -- '输入12\.5--'; }
wait_for "$hang" limit_typed || fail "12.5 typed into the limit price is not in it: $(log_text | grep -- '数字框5000输入' | tail -n 2)"
sleep 1
no_window '键盘精灵' || fail "typing into the limit price opened the keyboard wizard"
save_screen desktop-walk-order-form.png
# Put away again with the panel's own 收起 button.
xdotool mousemove --sync "$hide_x" "$hide_y" click 1
sleep 1
save_screen desktop-walk.png
step "passed"
