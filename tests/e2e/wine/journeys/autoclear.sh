# The clipboard's automatic clear in Kirimo.exe under Wine: with AUTOCLEAR=5
# in Kirim.ini (a section the first release's reader ignores, read back here
# by Windows' own profile functions), a recalled memo leaves the clipboard
# after five seconds, a text copied after it stays, and the end clears a
# memo still there.

wine_autoclear() {
  start_desktop wine-autoclear
  printf '[Options]\r\nAUTOCLEAR=5\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  wait_main >/dev/null
  sleep 1
  enter_memo 1 "pin" "pin-4321-wine"
  # Windows' own reader agrees on every key, "Options" and the memo's too.
  windows_reads_ini
  grep -q "pin-4321-wine" "$work/read.txt" || fail "Windows' reader does not find the memo: $(cat "$work/read.txt")"

  recall 1 "pin-4321-wine"
  sleep 3
  wait_clipboard "pin-4321-wine"
  local got
  for _ in $(seq 40); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" != "pin-4321-wine" ] && break
    sleep 0.1
  done
  [ -z "$got" ] || fail "the clipboard holds '$got' after the clear"

  recall 1 "pin-4321-wine"
  sleep 1
  printf 'copied-later' | xclip -selection clipboard
  sleep 6
  wait_clipboard "copied-later"

  recall 1 "pin-4321-wine"
  main_button "終了"
  wait_exit || fail "exit status $?"
  sleep 1
  got=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$got" != "pin-4321-wine" ] || fail "the memo outlived the program on the clipboard"
  stop_desktop
}



# Locking again in Kirimo.exe: the session's lock and the sleep, as Windows
# tells them (Wine never does: ini_interchange posts the same messages),
# hide the program, clear the memo from the clipboard and ask for the
# password; closing the dialog leaves the program running, locked.
wine_relock() {
  start_desktop wine-relock
  printf '[MyData]\r\nPASSCHK=1\r\n[Options]\r\nRELOCK=1\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  local dialog
  dialog=$(wait_window "パスワードの入力")
  sleep 0.5
  give_password "$dialog" "pass-2024"
  wait_no_window "パスワードの入力"
  wait_main >/dev/null
  sleep 1
  enter_memo 1 "home" "Tokyo-1-2-3"
  local what
  for what in lock suspend; do
    recall 1 "Tokyo-1-2-3"
    interchange "$what" Kirimo >/dev/null || fail "no window told of the $what"
    dialog=$(wait_window "パスワードの入力")
    sleep 0.5
    [ "$(kirimo_windows | cut -d' ' -f2-)" = "パスワードの入力" ] ||
      fail "besides the password dialog after the $what: $(kirimo_windows | tr '\n' ';')"
    wait_clipboard ""
    shot "$what"
    give_password "$dialog" "pass-2024"
    wait_no_window "パスワードの入力"
    wait_main >/dev/null
    recall 1 "Tokyo-1-2-3"
  done
  interchange lock Kirimo >/dev/null || fail "no window told of the lock"
  wmctrl -ic "$(wait_window "パスワードの入力")"
  wait_no_window "パスワードの入力"
  sleep 1
  kill -0 "$kirimo_pid" || fail "closing the dialog ended the program"
  [ -z "$(kirimo_windows)" ] || fail "shown after the dialog closed: $(kirimo_windows | tr '\n' ';')"
  stop_desktop
}

journeys+=(wine_autoclear wine_relock)
