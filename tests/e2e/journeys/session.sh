# The program in the session of a real XSMP session manager, xsm, driven
# through its own windows as a person does: a checkpoint saves without
# ending anything, and what changes afterwards is saved at the end.

# start_session: xsm on the journey's desktop, starting no program of its
# own but one that tells its address; a program started afterwards joins
# its session.
start_session() {
  printf '%s\n' "sh -c 'echo \"\$SESSION_MANAGER\" >$work/sm'" >"$HOME/.xsmstartup"
  xsm >"$work/xsm.log" 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/sm" ] && break; sleep 0.1; done
  [ -s "$work/sm" ] || fail "xsm did not start its session: $(cat "$work/xsm.log")"
  SESSION_MANAGER=$(cat "$work/sm")
  export SESSION_MANAGER
  xsm_window "xsm: Default" >/dev/null
}

# xsm_window NAME: the X window of xsm's window with this name, waited for.
xsm_window() {
  local id
  for _ in $(seq 100); do
    id=$(wmctrl -l | awk -v name="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == name) { print id; exit } }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no xsm window '$1' (windows: $(wmctrl -l | tr '\n' ';'))"
}

# xsm_click NAME N: a click on the N-th control of xsm's window NAME, in the
# order xsm lays them out (row by row, left to right). The main window:
# 1 Client List, 2 Session Log, 3 Checkpoint, 4 Shutdown. The checkpoint
# dialog: 2 the session's name, 4-6 Local, Global, Both, 8-10 None, Errors,
# Any, 11 Checkpoint, 13 Cancel.
xsm_click() {
  local at id
  id=$(xsm_window "$1")
  # Above the program's windows, which may cover it.
  wmctrl -ia "$id"
  sleep 0.3
  at=$(xwininfo -tree -id "$id" | awk '/^        0x/ {
      for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); split($(i + 1), a, /\+/) }
      printf "%06d %06d %d %d\n", g[4], g[3], a[2] + int(g[1] / 2), a[3] + int(g[2] / 2) }' |
    sort | awk -v n="$2" 'NR == n { print $3, $4 }')
  [ -n "$at" ] || fail "no control $2 in xsm's window '$1'"
  xdotool mousemove $at click 1
  sleep 0.3
}

# xsm_checkpoint: a checkpoint of the session as xsm's Checkpoint button
# offers it (save type Both, interaction Any), under a name of its own.
xsm_checkpoint() {
  xsm_click "xsm: Default" 3
  xsm_window Checkpoint >/dev/null
  xsm_click Checkpoint 2
  xdotool type --delay 30 journey
  xsm_click Checkpoint 11
  for _ in $(seq 100); do
    wmctrl -l | grep -q ' Checkpoint$' || return 0
    sleep 0.1
  done
  fail "xsm's checkpoint dialog stayed: $(cat "$work/xsm.log")"
}

# xsm_logout: the end of the session as xsm's Shutdown menu offers it, with
# a checkpoint, confirmed in its dialog.
xsm_logout() {
  local id x y w h
  id=$(xsm_window "$1")
  wmctrl -ia "$id"
  sleep 0.3
  read -r x y w h < <(geometry "$id")
  # Shutdown is a menu button: held down, its menu opens below it, and the
  # item under the pointer when it goes up is chosen.
  xdotool mousemove $((x + 142)) $((y + 47)) mousedown 1
  sleep 0.5
  xdotool mousemove $((x + 150)) $((y + 76))
  sleep 0.3
  xdotool mouseup 1
  xsm_window Shutdown >/dev/null
  shot logout-dialog
  xsm_click Shutdown 11
}

# A checkpoint saves what a close saves, and the program runs on as it was:
# its icon stays in the tray, and an option chosen afterwards is saved when
# the program is closed.
checkpoint_saves_and_ends_nothing() {
  start_desktop checkpoint
  start_tray
  start_session
  start_kirimo
  local main
  main=$(wait_main)
  tray_icon >/dev/null
  sleep 0.5
  ! ini | tr -d '\r' | grep -qx '\[frmMain\]' || fail "saved before the checkpoint"
  xsm_checkpoint
  for _ in $(seq 50); do ini | tr -d '\r' | grep -qx '\[frmMain\]' && break; sleep 0.1; done
  ini | tr -d '\r' | grep -qx '\[frmMain\]' || fail "the checkpoint saved nothing: $(ini | tr -d '\r')"
  sleep 1
  shot after-checkpoint
  [ -n "$(docked_icon)" ] || fail "the tray icon went at the checkpoint"
  kill -0 "$kirimo_pid" || fail "the program ended at the checkpoint"
  menu "ウインドウ" "自動日付/時計復帰" "１５秒"
  sleep 0.3
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(ini_value FUKKI)" = 15 ] || fail "the option chosen after the checkpoint was lost: FUKKI=$(ini_value FUKKI)"
  stop_desktop
}

# The end of the session after a checkpoint saves what changed since, and
# ends the program.
logout_saves_what_changed_after_a_checkpoint() {
  start_desktop logout
  start_tray
  start_session
  start_kirimo
  wait_main >/dev/null
  tray_icon >/dev/null
  xsm_checkpoint
  sleep 1
  menu "ウインドウ" "自動日付/時計復帰" "１５秒"
  sleep 0.3
  xsm_logout "xsm: journey"
  wait_exit || fail "exit status $?"
  [ "$(ini_value FUKKI)" = 15 ] || fail "the option chosen after the checkpoint was lost at the logout: FUKKI=$(ini_value FUKKI)"
  stop_desktop
}

journeys+=(checkpoint_saves_and_ends_nothing logout_saves_what_changed_after_a_checkpoint)
