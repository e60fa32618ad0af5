# The windows on any common desktop (tests/e2e/desktops.sh runs these on
# xfwm4, metacity, fluxbox and icewm besides openbox): the clock stays when
# the main window is minimised, a message box shows over a main window kept
# on top, a place under a panel is brought out where the window can be
# taken hold of and stored where it really stands, the first clock opens on
# the primary monitor, and a maximise request leaves the fixed main window
# as it is.

# A returning user's file with the clock shown, the main window at LEFT,TOP
# (twips), and MORE lines in [MyData].
write_clock_ini() {
  local left=$1 top=$2
  shift 2
  write_ini "[MyData]" "SHYOKAI=1" "WINDOWFLAG=1" "WINHYOUJI=t" "TIMECASE=a" "TIMEFLAG=t" "$@" \
    "[frmMain]" "LEFT=$left" "TOP=$top" \
    "[frmWindow]" "LEFT=${clock_left:-6000}" "TOP=${clock_top:-9000}" "WIDTH=3000" "HEIGHT=${clock_height:-495}"
}

# viewable ID: whether the X window is on the screen now.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

clock_stays_when_the_main_window_is_minimised() {
  start_desktop "minimise-$wm"
  write_clock_ini 3000 3000
  start_kirimo
  local main floating
  main=$(main_window)
  floating=$(floating_window)
  sleep 1
  # A window of its own, without a button in the task list.
  xprop -id "$floating" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the clock has a task-list button: $(xprop -id "$floating" _NET_WM_STATE)"
  # Minimised by the window manager (its task list or title bar), the main
  # window goes; the clock stays and keeps running. (icewm offers no
  # minimising for a window without a minimise button, as the main window
  # is: there the request changes nothing.)
  xdotool windowminimize "$main"
  for _ in $(seq 30); do viewable "$main" || break; sleep 0.1; done
  ! viewable "$main" || [ "$wm" = icewm ] || fail "$wm did not minimise the main window"
  if ! viewable "$main"; then
    sleep 0.5
    viewable "$floating" || { shot clock-gone; fail "minimising the main window took the clock with it"; }
    wait_label "$clock_a" >/dev/null
    shot main-minimised
    wmctrl -ia "$main"
    for _ in $(seq 50); do viewable "$main" && break; sleep 0.1; done
    viewable "$main" || fail "the main window did not come back"
    # Active again, so that the click reaches the button rather than only
    # focusing the window.
    for _ in $(seq 50); do
      [ $(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'))) -eq $((main)) ] && break
      sleep 0.1
    done
    sleep 0.5
  fi
  # Without a notification area, "タスクトレイに常駐" minimises the main
  # window (with one, on icewm, it hides it): the clock stays as well.
  click "push button" "タスクトレイに常駐" Kirimo
  wait_unmapped "$main"
  sleep 0.5
  viewable "$floating" || { shot clock-gone-task; fail "'タスクトレイに常駐' took the clock with it"; }
  shot task-minimised
  stop_desktop
}

# A main window kept on top (TEM=t): a message box shows above it, and the
# main window is on top again afterwards.
message_box_over_a_topmost_main_window() {
  start_desktop "box-over-topmost-$wm"
  write_clock_ini 3000 3000 "TEM=t"
  start_kirimo
  local main floating box
  main=$(main_window)
  floating=$(floating_window)
  sleep 1
  on_top "$main" || fail "the main window is not kept on top"
  click "push button" "クリップボードクリアー" Kirimo
  expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
  box=$(message_box_window "$main" "$floating")
  sleep 0.5
  shot box
  stacked_above "$box" "$main" ||
    fail "the message box opened under the main window (places from the top: $(stack_places "$box" "$main")); main: $(xprop -id "$main" _NET_WM_STATE)"
  # Answered from the keyboard: icewm moves a box by a few pixels after Qt
  # has placed it, and the accessibility bus is told the old place.
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Escape
  for _ in $(seq 50); do ax --wait 0 alert >/dev/null 2>&1 || break; sleep 0.1; done
  ! ax --wait 0 alert >/dev/null 2>&1 || fail "the message box stayed after Escape"
  sleep 0.5
  on_top "$main" || fail "the main window is not on top again"
  stop_desktop
}

# The frame's top-left corner in twips as Kirim.ini holds it for SECTION.
stored_place() {
  ini | tr -d '\r' | sed -n "/^\[$1\]/,/^\[/p" | awk -F= '$1 == "LEFT" { l = $2 } $1 == "TOP" { t = $2 } END { print l, t }'
}

# A place stored under a panel that reserves its room (a top panel here, the
# toolbar or taskbar at the bottom on fluxbox and icewm): the main window's
# title bar and the clock come out where they can be taken hold of, and each
# is stored where it really stands.
places_under_a_panel_come_out() {
  start_desktop "under-panel-$wm"
  start_strut_panel
  local ax ay aw ah top clock_top main floating x y w h
  read -r ax ay aw ah < <(work_area)
  # Under the panel: at the screen's top edge, or a title bar's height
  # above its bottom edge.
  if [ "$ay" -gt 0 ]; then top=0; else top=$(((ay + ah + 4) * 15)); fi
  clock_top=$top
  [ "$ay" -gt 0 ] || clock_top=$(((ay + ah + 2) * 15))
  write_clock_ini 3000 "$top"
  start_kirimo
  main=$(main_window)
  floating=$(floating_window)
  sleep 1.5
  shot placed
  read -r x y w h < <(frame_geometry "$main")
  [ "$y" -ge "$ay" ] && [ $((y + kirimo_grip)) -le $((ay + ah)) ] ||
    fail "the main window's title bar stands at $x,$y, outside the free area $ax,$ay ${aw}x$ah"
  read -r x y w h < <(geometry "$floating")
  [ "$y" -ge "$ay" ] && [ $((y + h)) -le $((ay + ah)) ] ||
    fail "the clock ${w}x$h stands at $x,$y, outside the free area $ax,$ay ${aw}x$ah"
  local main_at clock_at
  main_at=$(frame_geometry "$main" | cut -d' ' -f1-2)
  clock_at="$x $y"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  read -r x y < <(stored_place frmMain)
  [ "$x $y" = "$((${main_at% *} * 15)) $((${main_at#* } * 15))" ] ||
    fail "the main window stands at ${main_at/ /,} but was stored at $x,$y twips"
  read -r x y < <(stored_place frmWindow)
  [ "$x $y" = "$((${clock_at% *} * 15)) $((${clock_at#* } * 15))" ] ||
    fail "the clock stands at ${clock_at/ /,} but was stored at $x,$y twips"
  stop_desktop
}
readonly kirimo_grip=16

# Two monitors, the primary on the right: the first start centres the main
# window on the primary, and the clock's first open goes there too.
first_clock_on_the_primary_monitor() {
  E2E_SCREEN=2560x800 start_desktop "monitors-$wm"
  split_monitors 1280 1280 right
  start_kirimo
  local main floating x y w h
  main=$(main_window)
  sleep 0.5
  read -r x y w h < <(frame_geometry "$main")
  [ "$x" -ge 1280 ] || fail "the main window opened at $x,$y, not on the primary monitor: $(cat "$work/monitors.txt")"
  click "push button" "日付/時間" Kirimo
  floating=$(floating_window)
  sleep 0.3
  read -r x y w h < <(geometry "$floating")
  shot first-clock
  [ $((x - (1280 + (1280 - w) / 2))) -le 1 ] && [ $((x - (1280 + (1280 - w) / 2))) -ge -1 ] ||
    fail "the first clock opened at $x,$y, not in the middle of the primary monitor"
  stop_desktop
}

# A maximise request, as the window manager's own menu makes it, leaves the
# fixed main window as it is, and the next start opens it where it was.
maximise_leaves_the_main_window_as_it_is() {
  start_desktop "maximise-$wm"
  write_clock_ini 3000 3000
  start_kirimo
  local main before after
  main=$(main_window)
  sleep 1
  before=$(frame_geometry "$main")
  wmctrl -ir "$main" -b add,maximized_vert,maximized_horz
  sleep 1
  after=$(frame_geometry "$main")
  shot maximise-asked
  [ "$after" = "$before" ] || fail "a maximise request made the main window $after, not $before"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(stored_place frmMain)" = "$(((${before%% *}) * 15)) $(($(cut -d' ' -f2 <<<"$before") * 15))" ] ||
    fail "stored at $(stored_place frmMain) twips after a maximise request, not where it stood ($before)"
  stop_desktop
}

journeys+=(clock_stays_when_the_main_window_is_minimised message_box_over_a_topmost_main_window
  places_under_a_panel_come_out first_clock_on_the_primary_monitor
  maximise_leaves_the_main_window_as_it_is)

# At a high scale (a 4K screen at 150 %) every window opens at its own size
# (fluxbox made the clock 65534 pixels square, and the program hung drawing
# it), and the clock's stored size comes back as it was stored, start after
# start: no pixel lost to rounding each time.
clock_size_kept_at_a_high_scale() {
  E2E_SCREEN=3840x2160 start_desktop "scale-$wm"
  export QT_SCALE_FACTOR=1.5
  clock_height=510 write_clock_ini 3000 3000
  local run main floating box size
  for run in 1 2; do
    start_kirimo
    main=$(main_window)
    floating=$(floating_window)
    sleep 1
    read -r _ _ w h < <(geometry "$floating")
    [ "$w" -le 301 ] && [ "$h" -le 51 ] || { shot clock-size; fail "the clock opened at ${w}x$h"; }
    if [ "$run" = 1 ]; then
      # Qt tells the accessibility bus places in its own unscaled pixels.
      read -r x y < <(ax center "push button" "クリップボードクリアー" Kirimo)
      xdotool mousemove $((x * 3 / 2)) $((y * 3 / 2)) click 1
      expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
      box=$(message_box_window "$main" "$floating")
      read -r _ _ w h < <(geometry "$box")
      [ "$w" -lt 1000 ] && [ "$h" -lt 500 ] || { shot box-size; fail "the message box opened at ${w}x$h"; }
      shot box
      xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
      xdotool key Escape
    fi
    wmctrl -ic "$main"
    wait_exit || fail "exit status $?"
    size=$(ini | tr -d '\r' | sed -n '/^\[frmWindow\]/,/^\[/p' | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
    [ "$size" = "WIDTH=3000 HEIGHT=510 " ] || fail "start $run stored the clock as $size"
  done
  unset QT_SCALE_FACTOR
  stop_desktop
}

journeys+=(clock_size_kept_at_a_high_scale)
