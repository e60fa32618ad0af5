# The floating window: the clock in each format, dragged and put back in the
# centre from its own menu, its place kept across a restart, the end
# command against the close box; a recalled memo and its return to the
# clock; the size and font buttons; always on top, and through a message
# box.

# The three formats' texts, and the items that choose them.
clock_a='[0-9]{2}:[0-9]{2}:[0-9]{2}'
clock_b='午[前後]/(0[1-9]|1[0-2]):[0-9]{2}:[0-9]{2}'
clock_c='[0-9]{2}日\([日月火水木金土]\)[0-9]{2}:[0-9]{2}:[0-9]{2}'
format_items=("ＨＨ：ＮＮ：ＳＳ" "午前/ＨＨ：ＮＮ：ＳＳ" "ＤＤ日(曜日)/ＨＨ：ＮＮ：ＳＳ")

# The day and weekday the format "c" shows now, as the date command says.
today_c() {
  local days=(日 月 火 水 木 金 土)
  echo "$(date +%d)日(${days[$(date +%w)]})"
}

choose_format() {
  menu "日付/時計" "${format_items[$1]}"
  local i
  for i in 0 1 2; do
    if [ "$i" -eq "$1" ]; then
      checked "menu item" "${format_items[$i]}" || fail "'${format_items[$i]}' is not checked"
    else
      ! checked "menu item" "${format_items[$i]}" || fail "'${format_items[$i]}' is checked too"
    fi
  done
}

# drag ID DX DY: the window pressed in its middle and dragged by the mouse.
drag() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1
  sleep 0.2
  for _ in $(seq 10); do
    xdotool mousemove_relative -- $(($2 / 10)) $(($3 / 10))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 0.3
}

expect_at() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  [ "$x $y" = "$2 $3" ] || fail "the floating window is at $x,$y, not $2,$3"
}

clock_formats_drag_and_place() {
  start_desktop clock
  start_kirimo
  local main floating
  main=$(wait_window Kirimo)
  # Shown with a click on a memo's title from now on, and at the next start.
  menu "ツール" "題名クリック時ウインドウを表示可能にする"
  click "push button" "日付/時間" Kirimo
  floating=$(floating_window)
  ax center "push button" "日付/時計非表示" Kirimo >/dev/null || fail "the clock button did not change"
  # The first start's window: 3000 x 500 twips in the screen's middle, over
  # the main window it was opened from.
  read -r x y w h < <(geometry "$floating")
  [ "$w $h" = "200 33" ] || fail "the floating window is ${w}x$h"
  [ $((x - (1280 - w) / 2)) -le 1 ] && [ $(((800 - h) / 2 - y)) -le 1 ] || fail "not centred: $x,$y"
  stacked_above "$floating" "$main" || fail "the floating window opened below the main window"
  # No format chosen yet: the clock is empty.
  [ -z "$(ax text label "" Kirimo)" ] || fail "a clock without a format shows '$(ax text label "" Kirimo)'"
  # Dragged off the main window, which the menus below bring to the front.
  drag "$floating" 300 250
  expect_at "$floating" $((x + 300)) $((y + 250))

  choose_format 0
  wait_label "$clock_a" >/dev/null
  choose_format 1
  wait_label "$clock_b" >/dev/null
  choose_format 2
  local before text after
  before=$(today_c)
  text=$(wait_label "$clock_c")
  after=$(today_c)
  [[ "$text" == "$before"* || "$text" == "$after"* ]] || fail "'$text' is not today, $before"
  shot formats

  # Its own menu, on a right click, puts it back in the middle.
  xdotool mousemove $((x + 300 + 20)) $((y + 250 + 10)) click 3
  click "menu item" "ウインドウを中央に移動"
  expect_at "$floating" "$x" "$y"
  drag "$floating" 300 -200
  expect_at "$floating" $((x + 300)) $((y - 200))
  shot dragged

  # The close box ends the program with the window open: it opens again
  # where it was left, showing the clock in the chosen format.
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(ini_value WINDOWFLAG)" = 1 ] || fail "WINDOWFLAG=$(ini_value WINDOWFLAG) after the close box"
  [ "$(ini_value TIMECASE)" = c ] && [ "$(ini_value TIMEFLAG)" = t ] && [ "$(ini_value WINHYOUJI)" = t ] ||
    fail "the clock's settings were not kept: $(ini | tr -d '\r' | grep -E 'TIME|WIN')"
  [ "$(ini | tr -d '\r' | sed -n '/^\[frmWindow\]/,$p' | grep '^LEFT=')" = "LEFT=$(((x + 300) * 15))" ] ||
    fail "stored $(ini | tr -d '\r' | sed -n '/^\[frmWindow\]/,$p' | grep '^LEFT='), not LEFT=$(((x + 300) * 15))"
  start_kirimo
  main=$(wait_window Kirimo)
  floating=$(floating_window)
  expect_at "$floating" $((x + 300)) $((y - 200))
  wait_label "$clock_c" >/dev/null
  shot restarted

  # The end command closes the window before the main window: the window
  # counts as closed, though the clock, still on, opens it at the next start.
  click "push button" "終了" Kirimo
  wait_exit || fail "exit status $?"
  [ "$(ini_value WINDOWFLAG)" = 0 ] || fail "WINDOWFLAG=$(ini_value WINDOWFLAG) after the end command"
  [ "$(ini_value TIMEFLAG)" = t ] || fail "the end command switched the clock off"
  stop_desktop
}

recalled_memo_returns_to_the_clock() {
  start_desktop recall
  start_kirimo
  local main
  main=$(wait_window Kirimo)
  enter_memo "メモ１" "addr" "Osaka-5-6-7"
  menu "ツール" "題名クリック時ウインドウを表示可能にする"
  choose_format 0
  menu "ウインドウ" "自動日付/時計復帰" "１５秒"
  checked "menu item" "１５秒" || fail "'１５秒' is not checked"
  ! checked "menu item" "なし" || fail "'なし' is still checked"
  click "push button" "日付/時間" Kirimo
  wait_label "$clock_a" >/dev/null

  click "push button" "addr" Kirimo
  local start=$SECONDS
  wait_clipboard "Osaka-5-6-7"
  wait_label "Osaka-5-6-7" >/dev/null
  # Over the main window that the click brought to the front, to be seen.
  sleep 0.3
  stacked_above "$(floating_window)" "$main" || fail "the memo shows under the main window"
  shot memo
  # The memo stays for the fifteen seconds, then the clock comes back.
  sleep 12
  wait_label "Osaka-5-6-7" 1 >/dev/null
  wait_label "$clock_a" 100 >/dev/null
  local waited=$((SECONDS - start))
  [ "$waited" -ge 14 ] && [ "$waited" -le 19 ] || fail "the clock came back after ${waited} s"
  shot clock-again

  # The window's own clear empties it until the clock's next second.
  click "push button" "addr" Kirimo
  wait_label "Osaka-5-6-7" >/dev/null
  menu "ウインドウ" "ウインドウクリアー"
  wait_label "$clock_a|" >/dev/null
  wait_label "$clock_a" >/dev/null
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(ini_value FUKKI)" = 15 ] || fail "FUKKI=$(ini_value FUKKI)"
  stop_desktop
}

size_font_and_always_on_top() {
  start_desktop appearance
  start_kirimo
  local main floating
  main=$(wait_window Kirimo)
  menu "ツール" "題名クリック時ウインドウを表示可能にする"
  # A size button opens the window first; each press moves one edge by 50
  # twips, whole pixels at 96 DPI.
  click "push button" "ウインドウの幅を大きくする" Kirimo
  floating=$(floating_window)
  local x y w h w0 h0
  sleep 0.3
  read -r x y w h < <(geometry "$floating")
  [ "$w $h" = "203 33" ] || fail "one press gave ${w}x$h"
  for button in ウインドウの幅を小さくする ウインドウの高さを大きくする ウインドウの高さを大きくする ウインドウの高さを小さくする; do
    click "push button" "$button" Kirimo
  done
  sleep 0.3
  read -r x y w0 h0 < <(geometry "$floating")
  [ "$w0 $h0" = "200 36" ] || fail "the presses gave ${w0}x$h0"

  # The font button goes round the five sizes; the text grows and shrinks.
  local heights=() caption size
  for size in 12 16 20 24 10 12; do
    ax center "push button" "フォントサイズ $size" Kirimo >/dev/null || fail "no 'フォントサイズ $size'"
    heights+=("$(ax extents label "" Kirimo | awk '{ print $4 }')")
    [ "$size" = 12 ] && [ ${#heights[@]} -gt 1 ] && break
    click "push button" "フォントサイズ $size" Kirimo
    sleep 0.2
  done
  [ "${heights[0]}" -lt "${heights[1]}" ] && [ "${heights[1]}" -lt "${heights[2]}" ] &&
    [ "${heights[2]}" -lt "${heights[3]}" ] && [ "${heights[4]}" -lt "${heights[0]}" ] &&
    [ "${heights[5]}" -eq "${heights[0]}" ] || fail "text heights ${heights[*]} at 12 16 20 24 10 12 points"

  # Always on top, for the floating window, then for the main window too.
  menu "ウインドウ" "常に手前に表示(ウインドウ)"
  sleep 0.3
  on_top "$floating" || fail "the floating window is not kept on top"
  ! on_top "$main" || fail "the main window is kept on top too"
  click "push button" "常に手前に表示" Kirimo
  ax center "push button" "手前に表示解除" Kirimo >/dev/null || fail "the button did not change"
  sleep 0.3
  on_top "$main" || fail "the main window is not kept on top"
  # A message box is not hidden by them while it is open; afterwards both
  # are on top again, the main window above the floating one.
  click "push button" "クリップボードクリアー" Kirimo
  ax center label "クリップボードをクリアーしますか？" Kirimo >/dev/null || fail "no question"
  sleep 0.3
  ! on_top "$floating" || fail "the floating window stays on top over the message box"
  ! on_top "$main" || fail "the main window stays on top over the message box"
  local box
  box=$(kirimo_windows | awk '{ print $1 }' | while read -r id; do [ "$id" != "$main" ] && [ "$id" != "$floating" ] && echo "$id"; done | head -n1)
  [ -n "$box" ] && stacked_above "$box" "$floating" && stacked_above "$box" "$main" || fail "the message box is not on top"
  shot box-over-windows
  expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
  answer "いいえ(N)"
  sleep 0.3
  on_top "$floating" && on_top "$main" || fail "always on top was not restored"
  stacked_above "$main" "$floating" || fail "the main window is not above the floating window"
  shot on-top

  # Neither choice is kept: the next start has ordinary windows, at the
  # size and font size left.
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(ini_value FNTSIZE)" = b ] || fail "FNTSIZE=$(ini_value FNTSIZE)"
  start_kirimo
  main=$(wait_window Kirimo)
  floating=$(floating_window)
  sleep 0.5
  ! { on_top "$floating" || on_top "$main"; } || fail "always on top came back after a restart"
  read -r _ _ w h < <(geometry "$floating")
  [ "$w $h" = "$w0 $h0" ] || fail "the size came back as ${w}x$h"
  ax center "push button" "フォントサイズ 12" Kirimo >/dev/null || fail "the font size was not kept"
  stop_desktop
}

# The clock left where it opened, over the main window: at the next start it
# opens over the main window again, and says so on its button. The two
# show-on-title-click items take turns and never show a check mark.
clock_over_the_main_window_at_every_start() {
  start_desktop over-main
  start_kirimo
  local main floating item
  main=$(wait_window Kirimo)
  for item in 題名クリック時ウインドウを表示可能にする 題名クリック時ウインドウを表示不可にする 題名クリック時ウインドウを表示可能にする; do
    menu "ツール" "$item"
    sleep 0.2
    for other in 題名クリック時ウインドウを表示可能にする 題名クリック時ウインドウを表示不可にする; do
      ! checked "menu item" "$other" || fail "'$other' shows a check mark after '$item'"
    done
  done
  click "push button" "日付/時間" Kirimo
  floating=$(floating_window)
  sleep 0.3
  stacked_above "$floating" "$main" || fail "the clock opened under the main window"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"

  start_kirimo
  main=$(main_window)
  floating=$(floating_window)
  sleep 1
  stacked_above "$floating" "$main" ||
    fail "the clock $floating opened under the main window $main (places from the top: $(stack_places "$floating" "$main"))"
  ax center "push button" "日付/時計非表示" Kirimo >/dev/null || fail "the clock button does not say the clock is shown"
  # Opened with the program, neither window asks for the user's attention
  # (a blinking task-list entry) as a window kept from the focus would.
  local id
  for id in "$floating" "$main"; do
    ! xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION ||
      fail "window $id asks for attention at the start: $(xprop -id "$id" _NET_WM_STATE)"
  done
  shot restarted-over-main
  stop_desktop
}

# The clock button never says the clock is shown when it is not: not after
# a start that closes the window (show-on-title-click off), nor after the
# window manager closed the clock.
clock_button_tells_the_truth() {
  start_desktop clock-truth
  start_kirimo
  local main floating
  main=$(wait_window Kirimo)
  click "push button" "日付/時間" Kirimo
  floating_window >/dev/null
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"

  start_kirimo
  main=$(wait_window Kirimo)
  sleep 1
  for id in $(kirimo_windows | awk '{ print $1 }'); do
    ! xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q UTILITY || fail "a floating window opened"
  done
  ax center "push button" "日付/時間" Kirimo >/dev/null || fail "the clock button says the clock is shown, with no clock"
  # One click shows it.
  click "push button" "日付/時間" Kirimo
  floating=$(floating_window)
  ax center "push button" "日付/時計非表示" Kirimo >/dev/null || fail "the clock button did not change"
  # Closed by the window manager (Alt+F4, a close request), it is off.
  wmctrl -ic "$floating"
  wait_unmapped "$floating"
  ax center "push button" "日付/時間" Kirimo >/dev/null || fail "the clock button still says the clock is shown"
  shot clock-closed
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ -z "$(ini_value TIMEFLAG)" ] || fail "TIMEFLAG=$(ini_value TIMEFLAG) after the clock was closed"
  stop_desktop
}

# The clock's return, fifteen seconds after a recall, while a question waits
# for its answer: the clock comes back under the box, whether it was still
# open or had been closed meanwhile.
timer_raised_clock_stays_under_a_message_box() {
  start_desktop under-box
  start_kirimo
  local main floating box
  main=$(wait_window Kirimo)
  enter_memo "メモ１" "addr" "Osaka-5-6-7"
  menu "ツール" "題名クリック時ウインドウを表示可能にする"
  choose_format 0
  menu "ウインドウ" "自動日付/時計復帰" "１５秒"
  local closed
  for closed in no yes; do
    click "push button" "addr" Kirimo
    wait_label "Osaka-5-6-7" >/dev/null
    floating=$(floating_window)
    if [ "$closed" = yes ]; then
      menu "ウインドウ" "ウインドウを閉じる"
      wait_unmapped "$floating"
    fi
    click "push button" "クリップボードクリアー" Kirimo
    expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
    box=$(message_box_window "$main" "$floating")
    # The return comes while the box is up: the clock in the open window, or
    # the window opened again.
    if [ "$closed" = no ]; then
      wait_label "$clock_a" 200 >/dev/null
    else
      for _ in $(seq 200); do
        kirimo_windows | awk '{ print $1 }' | while read -r id; do
          xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q UTILITY && echo "$id"
        done | grep -q . && break
        sleep 0.1
      done
    fi
    floating=$(floating_window)
    sleep 0.5
    stacked_above "$box" "$floating" ||
      fail "the returning clock (closed: $closed) came over the message box (places from the top: $(stack_places "$floating" "$box"))"
    shot "box-over-returned-clock-closed-$closed"
    answer "キャンセル"
  done
  stop_desktop
}

# A drag with the right or the middle button moves the clock while the
# button is held, and lets go of it when the button is released.
right_and_middle_drags_let_go() {
  start_desktop other-buttons
  start_kirimo
  local main floating x y w h button
  main=$(wait_window Kirimo)
  menu "ツール" "題名クリック時ウインドウを表示可能にする"
  click "push button" "日付/時間" Kirimo
  floating=$(floating_window)
  for button in 3 2; do
    read -r x y w h < <(geometry "$floating")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown "$button"
    sleep 0.2
    for _ in $(seq 10); do
      xdotool mousemove_relative -- 10 -20
      sleep 0.03
    done
    xdotool mouseup "$button"
    sleep 0.3
    expect_at "$floating" $((x + 100)) $((y - 200))
    # Released: the mouse goes on alone.
    xdotool mousemove_relative -- 150 150
    sleep 0.5
    expect_at "$floating" $((x + 100)) $((y - 200))
    # Nor did the right button's release pop up the menu.
    ! on_screen "menu item" "ウインドウを中央に移動" || fail "a drag with button $button popped up the menu"
  done
  shot let-go
  stop_desktop
}

journeys+=(clock_formats_drag_and_place recalled_memo_returns_to_the_clock size_font_and_always_on_top
  clock_over_the_main_window_at_every_start clock_button_tells_the_truth
  timer_raised_clock_stays_under_a_message_box right_and_middle_drags_let_go)
