# Locking again with the screen, against a real screen locker from Debian
# (mate-screensaver on the journey's session bus): with the password asked
# at start-up and RELOCK=1, a locked screen hides Kirimo, clears the memo
# from the clipboard, and leaves nothing to recall or read through the
# accessibility bus until the password is given again; closing the dialog
# leaves the program locked in the tray, where a click asks again.

readonly relock_password="pw-relock"

# The screen locker of this desktop, and the screen locked by it.
relock_start_locker() {
  mate-screensaver --no-daemon >"$work/locker.log" 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 50); do mate-screensaver-command --query >/dev/null 2>&1 && return 0; sleep 0.2; done
  fail "mate-screensaver does not answer: $(cat "$work/locker.log")"
}
relock_lock_screen() {
  mate-screensaver-command --lock >/dev/null 2>&1 || fail "the screen did not lock"
  for _ in $(seq 50); do mate-screensaver-command --query 2>/dev/null | grep -q "is active" && return 0; sleep 0.1; done
  fail "the locker is not active"
}
# The user unlocks the screen.
relock_unlock_screen() { mate-screensaver-command --deactivate >/dev/null 2>&1 || true; sleep 0.5; }

# Locked again: no window but the password dialog, no memo on the
# clipboard, no title anywhere on the bus, and nothing pressed acts.
relock_held() {
  wait_window "$lock_dialog" >/dev/null
  for _ in $(seq 50); do
    [ "$(kirimo_windows | cut -d' ' -f2-)" = "$lock_dialog" ] && break
    sleep 0.1
  done
  [ "$(kirimo_windows | cut -d' ' -f2-)" = "$lock_dialog" ] ||
    fail "besides the password dialog: $(kirimo_windows | tr '\n' ';')"
  wait_clipboard ""
  ax dump "" >"$work/tree.txt" 2>&1 || true
  ! grep -q "bank\|1234-5678" "$work/tree.txt" || fail "a title or memo on the bus: $(grep "bank\|1234-5678" "$work/tree.txt" | head -3)"
  local before pressed
  before=$(ini | md5sum)
  pressed=$(ax --except "$lock_dialog" press 2>&1) || fail "nothing pressed: $pressed"
  grep -q "^menu item 終了: " <<<"$pressed" || fail "終了 was not among the pressed: $(tr '\n' ';' <<<"$pressed" | head -c 300)"
  sleep 0.5
  no_message
  [ "$(kirimo_windows | cut -d' ' -f2-)" = "$lock_dialog" ] ||
    fail "a press showed: $(kirimo_windows | tr '\n' ';')"
  [ -z "$(xclip -o -selection clipboard 2>/dev/null || true)" ] ||
    fail "a press recalled '$(xclip -o -selection clipboard)'"
  [ "$(ini | md5sum)" = "$before" ] || fail "a press changed Kirim.ini"
  kill -0 "$kirimo_pid" || fail "the program ended"
}

relock_with_mate_screensaver() {
  start_desktop relock
  start_tray
  relock_start_locker
  printf '[MyData]\r\nPASSCHK=1\r\n[Options]\r\nRELOCK=1\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  lock_only_dialog
  lock_enter "$relock_password" OK
  wait_no_window "$lock_dialog"
  wait_main >/dev/null
  enter_memo "メモ１" "bank" "1234-5678"
  checked "menu item" "画面のロック時にパスワードを再要求" || fail "the option shows no check mark"
  click "push button" bank Kirimo
  wait_clipboard "1234-5678"

  relock_lock_screen
  relock_held
  shot locked
  relock_unlock_screen
  relock_held
  # A wrong password is told so; the right one brings the memos back.
  lock_enter "wrong" OK
  expect_message "パスワードが違います"
  answer OK
  lock_enter "$relock_password" OK
  wait_no_window "$lock_dialog"
  wait_main >/dev/null
  click "push button" bank Kirimo
  wait_clipboard "1234-5678"

  # Closed, the dialog leaves the program locked in the tray; the icon's
  # click asks again.
  relock_lock_screen
  relock_unlock_screen
  relock_held
  wmctrl -ic "$(wait_window "$lock_dialog")"
  wait_no_window "$lock_dialog"
  sleep 0.5
  kill -0 "$kirimo_pid" || fail "closing the dialog ended the program"
  [ -z "$(kirimo_windows)" ] || fail "shown after the dialog closed: $(kirimo_windows | tr '\n' ';')"
  xdotool mousemove $(tray_icon) click 1
  relock_held
  shot asked-again
  lock_enter "$relock_password" OK
  wait_no_window "$lock_dialog"
  wait_main >/dev/null
  ax center "push button" bank Kirimo >/dev/null || fail "no title after the password"
  lock_close_main
  stop_desktop
}

journeys+=(relock_with_mate_screensaver)
