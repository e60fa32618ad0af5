# A memo where the user types: the global key of a memo with another
# program's text field in front (zenity's entry, a plain GTK field), the
# paste into it, `kirimo --recall N` beside the running copy, a key the
# window manager holds, and nothing of it before the password.

readonly shortcut_dialog="ショートカットキーの設定"

# field_start: a plain text field of another program, in front and holding
# the keyboard focus; what it holds is printed into $work/field.out when it
# is confirmed (field_confirm).
field_start() {
  zenity --entry --title=Field --text=Type >"$work/field.out" 2>/dev/null &
  field_pid=$!
  desktop_pids+=("$field_pid")
  field_window=$(first_window_of "$field_pid")
  [ -n "$field_window" ] || fail "zenity's field did not come up"
  field_focus
}

field_focus() {
  xdotool windowactivate --sync "$field_window" >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    [ $(($(xdotool getwindowfocus))) -eq $((field_window)) ] && { sleep 0.3; return 0; }
    # The focus may be on a child of the frame zenity maps.
    xdotool getwindowfocus getwindowname 2>/dev/null | grep -qx Field && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "the field does not take the focus"
}

# field_confirm: Return in the field (typed by the journey, never by
# Kirimo), and what the field held.
field_confirm() {
  field_focus
  xdotool key Return
  for _ in $(seq 50); do kill -0 "$field_pid" 2>/dev/null || break; sleep 0.1; done
  cat "$work/field.out"
}

# recall N EXPECTED-STATUS [TEXT]: `kirimo --recall N` beside the running
# copy ends with this status and says TEXT (a part of it) on stderr.
recall() {
  local status=0 said
  said=$("$work/app/kirimo" --recall "$1" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq "$2" ] || fail "--recall $1 ended with $status, not $2 (said '$said')"
  [ -z "${3:-}" ] || grep -qF -- "$3" <<<"$said" || fail "--recall $1 said '$said', not '$3'"
}

shortcut_pastes_into_the_focused_field() {
  start_desktop shortcut-paste
  start_kirimo
  wait_window Kirimo >/dev/null
  enter_memo "メモ１" "home" "Tokyo-1-2-3"

  # ツール → the dialog: switched on, the keys come as Ctrl+Alt+1 … 0.
  menu "ツール" "ショートカットキーの設定..."
  wait_window "$shortcut_dialog" >/dev/null
  click "check box" "ショートカットキーを使う" "$shortcut_dialog"
  click "check box" "コピーしたら貼り付ける" "$shortcut_dialog"
  shot dialog
  click "push button" OK "$shortcut_dialog"
  wait_no_window "$shortcut_dialog"
  no_message
  [ "$(ini_value HOTKEYS)" = 1 ] && [ "$(ini_value KEY1)" = "Ctrl+Alt+1" ] &&
    [ "$(ini_value KEY10)" = "Ctrl+Alt+0" ] && [ "$(ini_value PASTE)" = 1 ] ||
    fail "[Options] holds: $(ini | tr -d '\r' | sed -n '/^\[Options\]/,$p' | tr '\n' ';')"

  # Another program in front: the key puts the memo on the clipboard and
  # into its field, once; the field is confirmed by the journey's Return.
  printf 'before' | xclip -selection clipboard
  field_start
  xdotool key ctrl+alt+1
  wait_clipboard "Tokyo-1-2-3"
  sleep 1
  shot pasted
  local got
  got=$(field_confirm)
  [ "$got" = "Tokyo-1-2-3" ] || fail "the field holds '$got'"

  # With Kirimo's own window in front the key recalls too, and pastes
  # nothing into it.
  local main
  main=$(wait_main)
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  for _ in $(seq 30); do [ $(($(xdotool getwindowfocus))) -eq $((main)) ] && break; sleep 0.1; done
  [ $(($(xdotool getwindowfocus))) -eq $((main)) ] || fail "Kirimo's window does not take the focus ($(xdotool getwindowfocus getwindowname))"
  sleep 0.3
  printf 'before' | xclip -selection clipboard
  xdotool key ctrl+alt+1
  wait_clipboard "Tokyo-1-2-3"

  # The command line beside the running copy.
  printf 'before' | xclip -selection clipboard
  recall 1 0
  wait_clipboard "Tokyo-1-2-3"
  recall 2 4 "メモ2 は空です"
  recall 11 2 "1 から 10"
  recall x 2 "1 から 10"
  kill -0 "$kirimo_pid" || fail "the running copy ended"

  # Another user who reaches for the channel by its name gets no answer and
  # recalls nothing; this user, the same way, is answered.
  local name
  name=$(awk '$NF ~ /^@kirimo-recall-/ { sub(/^@/, "", $NF); print $NF; exit }' /proc/net/unix)
  [ -n "$name" ] || fail "no recall channel in /proc/net/unix"
  printf 'before' | xclip -selection clipboard
  local ask='import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(5)
s.connect("\0" + sys.argv[1])
try:
    s.sendall(b"RECALL 1\n")
    print(s.recv(64).decode().strip() or "nothing")
except (BrokenPipeError, ConnectionResetError):
    print("nothing")'
  got=$(setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c "$ask" "$name" 2>&1 || true)
  [ "$got" = nothing ] || fail "another user was answered: '$got'"
  sleep 0.5
  [ "$(xclip -o -selection clipboard)" = before ] || fail "another user's request recalled the memo"
  got=$(/usr/bin/python3 -c "$ask" "$name" 2>&1 || true)
  [ "$got" = done ] || fail "this user, asking the same way, got '$got'"
  wait_clipboard "Tokyo-1-2-3"

  # No copy running: said so, nothing started, nothing written.
  lock_close_main
  local before
  before=$(ini | md5sum)
  recall 1 3 "起動している Kirimo がありません"
  [ -z "$(wmctrl -l | grep -v Field || true)" ] || fail "windows after --recall: $(wmctrl -l)"
  [ "$(ini | md5sum)" = "$before" ] || fail "--recall changed Kirim.ini"
  stop_desktop
}

# A key the window manager holds (openbox's Ctrl+Alt+Left) is named at the
# start; the other keys work, also after the keyboard's map has changed.
shortcut_held_by_the_window_manager_is_named() {
  start_desktop shortcut-held
  printf '[Options]\r\nHOTKEYS=1\r\nKEY1=Ctrl+Alt+Left\r\nKEY2=Ctrl+Alt+2\r\nPASTE=0\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  expect_message "ショートカットキー「Ctrl+Alt+Left」はほかのプログラムが使っているため、使えません"
  shot held
  answer OK
  wait_main >/dev/null
  field_start
  # Another keyboard map puts "2" on the key of "3" and back: the program
  # takes the key where it now is.
  xmodmap -e "keycode 11 = 3 numbersign" -e "keycode 12 = 2 at"
  sleep 0.5
  # Slot 2 is empty: its key opens the entry dialog, as its button does.
  xdotool key ctrl+alt+2
  wait_window "メモ２入力" >/dev/null
  xmodmap -e "keycode 11 = 2 at" -e "keycode 12 = 3 numbersign"
  click "push button" "キャンセル" "メモ２入力"
  wait_no_window "メモ２入力"
  lock_close_main
  stop_desktop
}

# While the password dialog waits, neither the key nor the command line
# does anything; the right password lets both in.
shortcut_and_recall_wait_for_the_password() {
  start_desktop shortcut-gate
  gate_locked_file
  printf '[Options]\r\nHOTKEYS=1\r\nKEY1=Ctrl+Alt+1\r\nPASTE=1\r\n' >>"$work/app/Kirim.ini"
  cp "$work/app/Kirim.ini" "$work/before.ini"
  printf '' | xclip -selection clipboard
  start_kirimo
  lock_only_dialog
  field_start
  xdotool key ctrl+alt+1
  recall 1 5 "パスワードが入力されていません"
  gate_nothing_happened "$work/before.ini"
  local got
  got=$(field_confirm)
  [ "$got" != "Tokyo-1-2-3" ] || fail "the memo was pasted before the password"
  shot locked

  wmctrl -a "$lock_dialog" 2>/dev/null || true
  lock_enter "pw-gate" OK
  wait_no_window "$lock_dialog"
  wait_main >/dev/null
  recall 1 0
  wait_clipboard "Tokyo-1-2-3"
  printf 'before' | xclip -selection clipboard
  xdotool key ctrl+alt+1
  wait_clipboard "Tokyo-1-2-3"
  lock_close_main
  stop_desktop
}

journeys+=(shortcut_pastes_into_the_focused_field shortcut_held_by_the_window_manager_is_named
  shortcut_and_recall_wait_for_the_password)
