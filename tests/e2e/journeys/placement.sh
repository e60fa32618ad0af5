# Where the windows stand and what the window manager may do with them: the
# first start centres the main window's frame; a stored place the user can
# still reach is kept, even partly off the screen or beside a panel; one out
# of reach is brought back whole, frame and all; a clock opened at start-up
# shows over the main window; the fixed windows offer no resizing,
# minimising or maximising in their window manager hints.

# The main window's X window: message boxes and the clock bear its name too,
# and a clock opened at start-up is mapped before it.
main_window() {
  local id
  for _ in $(seq 100); do
    for id in $(kirimo_windows | awk '$2 == "Kirimo" { print $1 }'); do
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -v _NET_WM_WINDOW_TYPE_UTILITY |
        grep -q _NET_WM_WINDOW_TYPE_NORMAL && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fail "no main window (windows: $(kirimo_windows | tr '\n' ';'))"
}

# frame_geometry ID: "X Y WIDTH HEIGHT" of the window with the frame the
# window manager has put round it.
frame_geometry() {
  local x y w h left right top bottom
  read -r x y w h < <(geometry "$1")
  for _ in $(seq 50); do
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q = && break
    sleep 0.1
  done
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/^[^=]*= //; s/,//g')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# wait_frame_at ID X Y: until the window's frame stands at X,Y (the window
# manager and the program may take a moment to settle it); fails otherwise.
wait_frame_at() {
  local at
  for _ in $(seq 30); do
    at=$(frame_geometry "$1" | cut -d' ' -f1-2)
    [ "$at" = "$2 $3" ] && return 0
    sleep 0.1
  done
  fail "the main window's frame stands at ${at/ /,}, not $2,$3"
}

# The Motif hints of a fixed window: functions and decorations, move and
# close with a border, a title and its menu; nothing to resize, minimise or
# maximise.
readonly fixed_hints="0x3, 0x24, 0x1a, 0x0, 0x0"
expect_fixed_hints() {  # ID WHAT
  local hints
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^[^=]*= //')
  [ "$hints" = "$fixed_hints" ] || fail "$2: _MOTIF_WM_HINTS = $hints, not $fixed_hints"
  ! xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE)' ||
    fail "$2: the window manager allows $(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)"
}

# write_ini LINE...: Kirim.ini with these lines, CRLF.
write_ini() { printf '%s\r\n' "$@" >"$work/app/Kirim.ini"; }

first_start_centres_the_frame_and_offers_no_resizing() {
  start_desktop centre
  start_kirimo
  local main x y w h
  main=$(wait_window Kirimo)
  read -r x y w h < <(frame_geometry "$main")
  # The design's formula on the frame: (screen − window) / 2.
  wait_frame_at "$main" $(((1280 - w) / 2)) $(((800 - h) / 2))
  x=$(((1280 - w) / 2))
  y=$(((800 - h) / 2))
  expect_fixed_hints "$main" "the main window"
  # A maximise request from the window manager changes nothing.
  wmctrl -ir "$main" -b add,maximized_vert,maximized_horz
  sleep 0.3
  [ "$(frame_geometry "$main")" = "$x $y $w $h" ] || fail "maximised to $(frame_geometry "$main")"
  shot centred
  # A message box is as fixed.
  click "push button" "クリップボードクリアー" Kirimo
  expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
  local box
  box=$(message_box_window "$main")
  expect_fixed_hints "$box" "the message box"
  shot box
  answer "キャンセル"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"

  # So is the password dialog.
  write_ini "[MyData]" "PASSCHK=1"
  start_kirimo
  local dialog
  dialog=$(wait_window "パスワードの入力")
  sleep 0.3
  expect_fixed_hints "$dialog" "the password dialog"
  shot password
  stop_desktop
}

places_within_reach_are_kept() {
  start_desktop reach
  start_tray
  local main floating x y left top
  # The clock dropped at the top-left corner, beside the tray panel, or
  # dragged mostly past the right edge, and the main window partly past it
  # (the window manager itself keeps a tenth of it on the screen): all can
  # still be taken hold of, and stay where they were put.
  for place in "0 0" "18450 6000"; do
    read -r left top <<<"$place"
    write_ini "[MyData]" "SHYOKAI=1" "WINDOWFLAG=1" "WINHYOUJI=t" "TIMECASE=a" "TIMEFLAG=t" \
      "[frmMain]" "LEFT=18000" "TOP=4500" \
      "[frmWindow]" "LEFT=$left" "TOP=$top" "WIDTH=3000" "HEIGHT=495"
    start_kirimo
    main=$(main_window)
    floating=$(floating_window)
    sleep 0.5
    read -r x y _ _ < <(geometry "$floating")
    [ "$x $y" = "$((left / 15)) $((top / 15))" ] ||
      fail "the clock stored at $((left / 15)),$((top / 15)) came back at $x,$y"
    wait_frame_at "$main" 1200 300
    shot "kept-$left-$top"
    wmctrl -ic "$main"
    wait_exit || fail "exit status $?"
    [ "$(ini | tr -d '\r' | sed -n '/^\[frmMain\]/,/^\[/p' | grep -E '^(LEFT|TOP)=' | tr '\n' ' ')" = "LEFT=18000 TOP=4500 " ] ||
      fail "the main window's place was not stored as it was: $(ini | tr -d '\r' | grep -E 'LEFT|TOP')"
    [ "$(ini | tr -d '\r' | sed -n '/^\[frmWindow\]/,$p' | grep -E '^(LEFT|TOP)=' | tr '\n' ' ')" = "LEFT=$left TOP=$top " ] ||
      fail "the clock's place was not stored as it was: $(ini | tr -d '\r' | sed -n '/^\[frmWindow\]/,$p')"
  done
  stop_desktop
}

# Stored on a larger screen: both come back whole, the main window's frame
# on the screen, and the clock opened at start-up over the main window.
places_out_of_reach_come_back_whole() {
  start_desktop larger-screen
  write_ini "[MyData]" "SHYOKAI=1" "WINDOWFLAG=1" "WINHYOUJI=t" "TIMECASE=a" "TIMEFLAG=t" \
    "[frmMain]" "LEFT=30000" "TOP=20000" "[frmWindow]" "LEFT=30000" "TOP=20000" "WIDTH=3000" "HEIGHT=495"
  start_kirimo
  local main floating x y w h
  main=$(main_window)
  floating=$(floating_window)
  sleep 0.5
  read -r x y w h < <(frame_geometry "$main")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ] ||
    fail "the main window's frame ${w}x$h at $x,$y is not on the 1280x800 screen"
  read -r x y w h < <(geometry "$floating")
  [ "$x $y" = "$((1280 - w)) $((800 - h))" ] || fail "the clock came back at $x,$y"
  stacked_above "$floating" "$main" || fail "the clock opened under the main window"
  # The button says what is shown.
  ax center "push button" "日付/時計非表示" Kirimo >/dev/null || fail "the clock button does not say the clock is shown"
  shot brought-back
  stop_desktop
}

journeys+=(first_start_centres_the_frame_and_offers_no_resizing places_within_reach_are_kept
  places_out_of_reach_come_back_whole)
