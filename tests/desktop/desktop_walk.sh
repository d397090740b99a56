#!/usr/bin/env bash
# The terminal on a real X display, worked with the mouse and the keyboard as a person would (xdotool
# types and clicks through the X server; nothing is sent to the program's windows by hand):
#   a wrong password, the failure box read from the screen and its button clicked; a click on the login
#   window behind the box leaves the keys with it; Tab along the registration window's fields and the
#   login window's; after the empty-password box closes by Return the password typed goes into 密码; a
#   code typed over the main window opens the keyboard wizard, one row per arrow key, Return opens the
#   stock page; a period clicked right after the wizard closed is chosen; with the mouse over the chart,
#   Down zooms it without a click, and again after the wizard's Esc; PgDn steps to the next stock; Esc
#   goes back to the page before; a clicked row of a stock list follows Down, PageDown, End and Home, and
#   Down after the wizard's Esc; a click on the list behind the wizard leaves the keys with the wizard;
#   Down after a row menu's 删除 moves the list's selection; the screener's name dialog closes on Esc
#   from its edit and takes a name typed without a click; one Esc goes back from a stock opened from
#   the screener's result; 12.5 typed into the order form's limit price, Tab to the quantity, and the
#   digits typed after the order's warning box go back into the quantity.
# Each step waits for what it needs to see and checks that what it clicked or typed took effect before
# it goes on, so that a lost click or key fails the step that lost it. What the program did is read
# from its own log; what a person sees is read from the root window. Places are the skin's: the main
# window's bars keep their place at any screen size, a page's centre and a window's own corner follow
# the window.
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

# Once the modal window $1 has the keyboard, notes how often the log says $2 (in $noted) and clicks the
# window $3 behind it at ($4, $5). The keys typed next tell where the keyboard went: they reach the
# modal window only if the click left them with it.
click_behind_modal() {  # modal-name log-pattern behind x y
  wait_for "$hang" has_keyboard "$1" || fail "the window $1 did not take the keyboard"
  noted="$(log_count "$2")"
  click_in "$3" "$4" "$5"
}
windows_are() { [ "$(shown_windows)" = "$1" ]; }
# The top-level window shown since the list $1 of shown windows was taken (a window without a name:
# a dialog of the skin, a menu), empty while there is none.
window_since() { comm -13 <(echo "$1") <(shown_windows) | head -n 1; }
has_window_since() { [ -n "$(window_since "$1")" ]; }
last_log() { log_text | grep -- "$1" | tail -n 1; }
# Whether the chart holds the keyboard: it notes in the log each time it takes it and gives it away.
chart_has_keys() { last_log 'K线\(获得\|失去\)键盘' | grep -q 获得; }
# Whether a strip of the screen (x y width height) shows rows of a list: text in several colours, where
# an empty list is one or two.
shows_rows() {
  local colours light dark pixels
  eval "$("$build/tests/desktop/krv_root_pixels" "$@" 2>/dev/null)" || return 1
  [ "$colours" -gt 8 ]
}
# Whether a check box at (x, y) of the main window is drawn checked: its blue square with the light
# tick, where an unchecked one is a light square.
box_checked() {  # x y
  local colours light dark pixels
  eval "$("$build/tests/desktop/krv_root_pixels" $((MAIN_X + $1 - 7)) $((MAIN_Y + $2 - 7)) 14 14 2>/dev/null)" || return 1
  [ $((light * 2)) -lt "$pixels" ]
}
box_unchecked() { ! box_checked "$@"; }

# The local market server on a free port.
"$build/tools/marketsim/marketsim" --port 0 --demo-user 100001:123456 >"$work/marketsim.out" 2>&1 &
pids+=($!)
wait_for "$hang" grep -q 'listening on' "$work/marketsim.out" || fail "the market server did not start"
port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/marketsim.out" | head -n 1)"

mkdir -p "$work/app/self"
cp -r "$build/self/formular" "$work/app/self/"
# config.ini's CanModifySelectSTTime=2 sends a screener run to the server in five batches with no
# pause between them: seconds for a market, where the default's sixty paced batches take most of a
# minute on an idle machine and longer under load.
python3 "$source/scripts/lib/point-at-local-server" "$work/app" "127.0.0.1:$port" CanModifySelectSTTime=2 >/dev/null

# The autopilot runs a tour only when a step asks for it (the panels the skin hides).
mkdir -p "$work/pilot"
QT_QPA_PLATFORM=xcb KRV_APP_DIR="$work/app/" XDG_CONFIG_HOME="$work/config" \
  KRV_AUTOPILOT="$work/pilot" KRV_AUTOPILOT_ON_REQUEST=1 \
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" "$build/KRVTerminal" >"$work/terminal.out" 2>&1 &
pids+=($!)

step "login window"
wait_for "$hang" has_window '^Korvane$' || fail "the login window did not open"
login="$(window_of '^Korvane$')"
# Shown with its fields once the program gives it the keyboard.
wait_for "$hang" has_keyboard '^Korvane$' || fail "the login window did not take the keyboard"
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
wait_for "$hang" has_keyboard '^Korvane$' || fail "the login window did not take the keyboard back from its box"
click_in "$login" 310 330
wait_for "$hang" has_window '^msgwnd$' || fail "no message box after a second wrong password"
click_behind_modal '^msgwnd$' '正在请求码表' "$login" 100 120
xdotool key Return
wait_for "$hang" no_window '^msgwnd$' || fail "Return after a click on the login window did not answer the failure box"

# --- Tab between the fields: the registration window's four, then the login window's two -------------
step "Tab moves along the registration window's fields"
# 免费注册; the 400 x 364 registration window opens centred over the login window, so its fields lie
# at (110, 18) + their own place in the login window's frame.
before_registration="$(shown_windows)"
click_in "$login" 425 378
wait_for "$hang" has_window_since "$before_registration" || fail "免费注册 did not open the registration window"
# The program has handled the Return that closed the box before this click.
[ "$(log_count '正在请求码表')" -eq "$noted" ] || fail "Return after a click on the login window started a sign-in"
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

step "Tab from the user to the password field; the empty-password box, then the password typed goes into 密码"
wait_for "$hang" has_keyboard '^Korvane$' || fail "the login window did not take the keyboard back from the registration window"
click_in "$login" 310 201
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 60 "100001"
xdotool key Tab
xdotool key --delay 40 ctrl+a BackSpace Return
wait_for "$hang" has_window '^msgwnd$' || fail "Return with an empty password did not show the box"
wait_for "$hang" has_keyboard '^msgwnd$' || fail "the empty-password box did not take the keyboard"
xdotool key Return
wait_for "$hang" no_window '^msgwnd$' || fail "Return did not answer the empty-password box"
wait_for "$hang" has_keyboard '^Korvane$' || fail "the login window did not take the keyboard back from the empty-password box"
# A sign-in starts by asking for the code table.
sign_ins="$(log_count '正在请求码表')"
xdotool type --delay 60 "123456"
xdotool key Return
signing_in_or_box() { [ "$(log_count '正在请求码表')" -gt "$sign_ins" ] || has_window '^msgwnd$'; }
wait_for "$hang" signing_in_or_box || fail "the password and Return typed after the box closed went nowhere"
has_window '^msgwnd$' && fail "the password typed after the empty-password box closed did not go into 密码 (Return met an empty field)"
wait_for "$hang" log_has '正在登录' || fail "the sign-in did not get as far as the account"
last_log '正在登录' | grep -q '用户"100001"正在登录' || fail "the sign-in went out for another user: $(last_log '正在登录')"
wait_for "$hang" log_has '登录成功' || fail "the sign-in did not succeed"
wait_for "$hang" log_has '个股页显示SH600519' || fail "the main window did not open its start-up stock"

step "a code typed over the main window opens the keyboard wizard"
wait_for "$hang" has_keyboard '^Korvane$' || fail "the main window did not take the keyboard"
main="$(window_of '^Korvane$')"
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

step "a period clicked as soon as the wizard is gone is chosen"
# The day K-line's period button, left of the chart's top bar, clicked the moment the wizard has left
# the screen, as a person would.
click_in "$main" 130 86
wait_for "$hang" log_has 'K线周期切换到6-' || fail "the click on 日K right after the wizard closed did not choose the day K-line"

step "the chart takes its keys under the mouse, without a click"
# A stock opened through the wizard again, and Down with the mouse resting over the chart.
xdotool mousemove --sync $((MAIN_X + MAIN_WIDTH - 100)) $((MAIN_Y + MAIN_HEIGHT - 10))
xdotool type --delay 120 "600"
wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open over the stock page"
wait_for "$hang" has_keyboard '键盘精灵' || fail "the keyboard wizard did not take the keyboard"
xdotool key Return
wait_for "$hang" log_has '个股页显示SH600000' || fail "Return in the wizard did not open the stock page of SH600000"
wait_for "$hang" no_window '键盘精灵' || fail "the keyboard wizard stayed open"
# The chart asks for the keyboard when it sees the mouse move over it. The mouse moves over it as a
# person's does until the chart holds the keyboard: a move the program reads while still opening the
# page is one it cannot act on. Down is pressed once, after that, and must zoom.
chart_wiggle=0
point_at_chart() {
  chart_wiggle=$((1 - chart_wiggle))
  xdotool mousemove --sync $((MAIN_X + MAIN_WIDTH / 3 + 20 * chart_wiggle)) $((MAIN_Y + MAIN_HEIGHT / 2 + 10 * chart_wiggle))
  chart_has_keys
}
wait_for "$hang" point_at_chart || fail "the chart did not take the keyboard under the mouse"
zooms_before="$(log_count 'K线缩放')"
zoomed() { [ "$(log_count 'K线缩放')" -gt "$zooms_before" ]; }
xdotool key Down
wait_for "$hang" zoomed || fail "Down over the chart holding the keyboard did not zoom it"

step "the chart has its keys back after the wizard, without a mouse move"
wizard_and_esc chart
zooms_before="$(log_count 'K线缩放')"
xdotool key Down
wait_for "$hang" zoomed || fail "Down after the wizard's Esc did not zoom the chart"

step "PgDn steps to the next stock"
xdotool key Next
next_shown() { [ "$(log_text | grep -- '个股页显示' | tail -n 1 | grep -c SH600000)" -eq 0 ]; }
wait_for "$hang" next_shown || fail "PgDn did not step to the next stock"

step "Esc goes back"
xdotool key Escape
went_back() { [ "$(log_count '主标签切换到')" -gt "$tabs_before" ] && log_text | grep -- '主标签切换到' | tail -n 1 | grep -qv '主标签切换到5-'; }
wait_for "$hang" went_back || fail "Esc did not go back from the stock page"
# The stock page is put away: its PgDn is not the page's shown now. The program handles the PgDn
# before the clicks that follow, whose effect the next step waits for.
pages_shown="$(log_count '个股页显示')"
xdotool key Next

step "a clicked row of 上海A股 follows the keys"
# The main tab "A股" and its sub-tab "上海A股", then the first row of the list once it shows rows.
click_in "$main" 160 16
click_in "$main" 227 54
list_rows_shown() { shows_rows $((MAIN_X + 300)) $((MAIN_Y + 112)) 400 16; }
wait_for "$hang" list_rows_shown || fail "上海A股 does not show its rows"
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "PgDn after Esc reached the stock page put away"
selected() { log_text | grep -- '列表选中' | tail -n 1 | grep -q -- "$1"; }
selected_after() { [ "$(log_count '列表选中')" -gt "$1" ] && selected "$2"; }
selections="$(log_count '列表选中')"
click_in "$main" 600 120
wait_for "$hang" selected_after "$selections" '第1行' || fail "the click did not select the list's first row"
xdotool key Down
wait_for "$hang" selected '第2行' || fail "Down did not move the list's selection to the second row"
xdotool key Next
paged() { log_text | grep -- '列表选中' | tail -n 1 | grep -q -- '第\([3-9]\|[1-9][0-9]\+\)行'; }
wait_for "$hang" paged || fail "PageDown did not move the list's selection a page down"
xdotool key End
at_end() { log_text | grep -- '列表选中' | tail -n 1 | grep -q -- '第[1-9][0-9]\+行'; }
wait_for "$hang" at_end || fail "End did not move the list's selection to its last row"
xdotool key Home
wait_for "$hang" selected '第1行' || fail "Home did not move the list's selection to the first row"
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "keys on the list reached the stock page"
step "the clicked list has its keys back after the wizard"
wizard_and_esc list
selections="$(log_count '列表选中')"
xdotool key Down
wait_for "$hang" selected_after "$selections" '第2行' || fail "Down after the wizard's Esc did not move the list's selection to the second row"

step "a click on the list behind the wizard leaves the keys with the wizard"
xdotool type --delay 120 "6000"
wait_for "$hang" has_window '键盘精灵' || fail "the keyboard wizard did not open over the list"
click_behind_modal '键盘精灵' '列表选中' "$main" 600 200
xdotool type --delay 120 "1"
xdotool key Escape
wait_for "$hang" no_window '键盘精灵' || fail "Esc after a click on the list behind the wizard did not close it"
[ "$(log_count '列表选中')" -eq "$noted" ] || fail "the click behind the wizard reached the list"
[ "$(log_count '个股页显示')" -eq "$pages_shown" ] || fail "keys after the click behind the wizard opened a stock"

step "Down after a row menu's 删除 moves the list's selection"
# 自选 and its sub-tab 最近浏览, which lists the stocks opened so far; the first row's menu, its one
# item 删除.
tabs_before="$(log_count '主标签切换到4-')"
click_in "$main" 233 16
switched_to_self() { [ "$(log_count '主标签切换到4-')" -gt "$tabs_before" ]; }
wait_for "$hang" switched_to_self || fail "the click on 自选 did not show it"
click_in "$main" 227 54
wait_for "$hang" list_rows_shown || fail "最近浏览 does not show the stocks opened"
selections="$(log_count '列表选中')"
before_menu="$(shown_windows)"
xdotool mousemove --sync $((MAIN_X + 600)) $((MAIN_Y + 120)) click 3
wait_for "$hang" selected_after "$selections" '第1行' || fail "the right click did not select the first row of 最近浏览"
removed="$(last_log '列表选中' | sed -n 's/.*第1行\([A-Z]*[0-9]*\)--.*/\1/p')"
wait_for "$hang" has_window_since "$before_menu" || fail "the right click on a row of 最近浏览 did not show its menu"
menu="$(window_since "$before_menu")"
click_in "$menu" 40 13
recent_file="$work/app/RecentlyList.dat"
row_removed() { ! grep -aq -- "$removed" "$recent_file" 2>/dev/null; }
wait_for "$hang" windows_are "$before_menu" || fail "the menu stayed open after 删除 was clicked"
wait_for "$hang" row_removed || fail "删除 did not take $removed out of 最近浏览"
selections="$(log_count '列表选中')"
xdotool key Down
selection_moved() { [ "$(log_count '列表选中')" -gt "$selections" ]; }
wait_for "$hang" selection_moved || fail "Down after the menu's 删除 did not move the list's selection"

step "the screener's name dialog: Esc from its edit closes it; a name typed without a click goes into it"
tabs_before="$(log_count '主标签切换到6-')"
click_in "$main" 375 16
switched_to_screener() { [ "$(log_count '主标签切换到6-')" -gt "$tabs_before" ]; }
wait_for "$hang" switched_to_screener || fail "the click on 选股 did not show it"
# "请点击添加选股器" in the middle of the empty page, between the main tab bar and the status bar.
add_x=$((MAIN_WIDTH / 2))
add_y=$(((35 + MAIN_HEIGHT - 25) / 2))
add_shown() { shows_rows $((MAIN_X + add_x - 60)) $((MAIN_Y + add_y - 8)) 120 16; }
wait_for "$hang" add_shown || fail "the empty screener page does not show its add button"
# The 360 x 190 name dialog, centred over the page; its edit and its 确认.
open_name_dialog() {
  local before
  before="$(shown_windows)"
  click_in "$main" "$add_x" "$add_y"
  wait_for "$hang" has_window_since "$before" || fail "请点击添加选股器 did not open the name dialog"
  dialog="$(window_since "$before")"
  wait_for "$hang" dialog_has_keys || fail "the name dialog did not take the keyboard"
}
dialog_has_keys() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]; }
dialog_gone() { ! shown_windows | grep -qx -- "$dialog"; }
open_name_dialog
click_in "$dialog" 200 80
xdotool key Escape
wait_for "$hang" dialog_gone || fail "Esc from the name dialog's edit did not close it"
open_name_dialog
xdotool type --delay 120 "ab"
click_in "$dialog" 191 155
gone_or_box() { dialog_gone || has_window '^msgwnd$'; }
wait_for "$hang" gone_or_box || fail "确认 did not answer in the name dialog"
has_window '^msgwnd$' && fail "\"ab\" typed into the name dialog without a click is not in its edit (确认 met an empty name)"

step "one Esc goes back from a stock opened from the screener's result"
# The new screener's conditions at the page's left: the Shanghai A shares alone, for a short run.
for box in "151 448" "22 478" "151 478" "22 508"; do
  wait_for "$hang" box_checked $box || fail "the market box at ($box) is not shown checked"
  click_in "$main" $box
  wait_for "$hang" box_unchecked $box || fail "the click on the market box at ($box) did not uncheck it"
done
box_checked 22 448 || fail "上海A股 is not checked for the run"
runs="$(log_count '选股完成')"
before_run="$(shown_windows)"
click_in "$main" 151 615
wait_for "$hang" has_window_since "$before_run" || fail "执行选股 did not start a run"
run_done() { [ "$(log_count '选股完成')" -gt "$runs" ]; }
wait_for "$hang" run_done || fail "the screener's run did not finish"
# The 350 x 250 run window's 保存选股器.
click_in "$(window_since "$before_run")" 174 181
wait_for "$hang" windows_are "$before_run" || fail "保存选股器 did not close the run window"
result_rows_shown() { shows_rows $((MAIN_X + 300)) $((MAIN_Y + 100)) 400 16; }
wait_for "$hang" result_rows_shown || fail "the screener's result list shows no rows"
pages_shown="$(log_count '个股页显示')"
tabs_before="$(log_count '主标签切换到6-')"
xdotool mousemove --sync $((MAIN_X + 600)) $((MAIN_Y + 108)) click --repeat 2 --delay 80 1
opened_from_result() { [ "$(log_count '个股页显示')" -gt "$pages_shown" ]; }
wait_for "$hang" opened_from_result || fail "a double click on the screener's first result did not open its stock"
xdotool key Escape
wait_for "$hang" switched_to_screener || fail "one Esc did not go back from the stock opened from the screener's result"

step "the order form: the limit price takes the digits typed into it, Tab goes on to the quantity"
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
[ -n "${type_x:-}" ] && [ -n "${price_x:-}" ] || fail "the order form is not on the screen: $panel_points"
# 限价单, the second row of the type list that drops below the 22-pixel combo, 20 pixels a row.
windows_before="$(shown_windows)"
xdotool mousemove --sync "$type_x" "$type_y" click 1
wait_for "$hang" has_window_since "$windows_before" || fail "the order type's list did not drop down"
xdotool mousemove --sync "$type_x" $((type_y + 11 + 30)) click 1
wait_for "$hang" windows_are "$windows_before" || fail "the order type's list stayed open after a row was clicked"
# The click opens the price's edit and the keys follow it in the X server's order.
xdotool mousemove --sync "$price_x" "$price_y" click 1
xdotool type --delay 120 "12.5"
field_says() { last_log "数字框$1输入" | grep -q -- "输入$2--"; }
wait_for "$hang" field_says 5000 '12\.5' || fail "12.5 typed into the limit price is not in it: $(last_log '数字框5000输入')"
no_window '键盘精灵' || fail "typing into the limit price opened the keyboard wizard"
xdotool key Tab
xdotool key --delay 40 ctrl+a BackSpace
xdotool type --delay 120 "300"
wait_for "$hang" field_says '[0-9]*' '300' || fail "300 typed after Tab went nowhere"
field_says 6000 300 || fail "300 typed after Tab from the price is not in the quantity: $(last_log '数字框[0-9]*输入')"
field_says 5000 '12\.5' || fail "Tab then 300 changed the limit price: $(last_log '数字框5000输入')"
save_screen desktop-walk-order-form.png

step "the order's warning box: the digits typed after it go back into the quantity"
# The quantity emptied, the buy key (F6) checks the order and warns.
xdotool key --delay 40 ctrl+a BackSpace F6
wait_for "$hang" has_window '^msgwnd$' || fail "the buy key with no quantity did not show the warning box"
wait_for "$hang" has_keyboard '^msgwnd$' || fail "the warning box did not take the keyboard"
xdotool key Return
wait_for "$hang" no_window '^msgwnd$' || fail "Return did not answer the warning box"
xdotool type --delay 120 "200"
typed_or_wizard() { field_says '[0-9]*' '200' || has_window '键盘精灵'; }
wait_for "$hang" typed_or_wizard || fail "200 typed after the warning box closed went nowhere"
no_window '键盘精灵' || fail "the digits typed after the warning box closed opened the keyboard wizard"
field_says 6000 200 || fail "200 typed after the warning box is not in the quantity: $(last_log '数字框[0-9]*输入')"
save_screen desktop-walk.png
step "passed"
