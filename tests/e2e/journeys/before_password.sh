# Nothing of the program before the right password: while the start-up
# dialog waits, every control and menu item of the program, pressed through
# the accessibility bus as any program of the session can, does nothing; and
# a start that failed half-way still asks for the password first.

# A file with memos behind the password "pw-gate", made by the program.
gate_locked_file() {
  printf '[MyData]\r\nPASSCHK=1\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  lock_only_dialog
  lock_enter "pw-gate" OK
  wait_no_window "$lock_dialog"
  wait_main >/dev/null
  enter_memo "メモ１" "home" "Tokyo-1-2-3"
  enter_memo "メモ３" "bank" "1234-5678"
  lock_close_main
  [ -n "$(key_of DAIMEI0)" ] || fail "no password stored"
}

# The dialog is up and the program behind it has done nothing: no window
# besides it, no message, an empty clipboard, Kirim.ini as before.
gate_nothing_happened() {
  sleep 0.5
  no_message
  lock_only_dialog "${2:-}"
  [ -z "$(xclip -o -selection clipboard 2>/dev/null || true)" ] ||
    fail "the clipboard holds '$(xclip -o -selection clipboard)'"
  cmp -s "$1" "$work/app/Kirim.ini" || fail "Kirim.ini changed: $(diff <(tr -d '\r' <"$1") <(ini | tr -d '\r') | head -5)"
}

gate_press_everything() {
  local pressed
  pressed=$(ax --except "$lock_dialog" press 2>&1) || fail "nothing pressed: $pressed"
  cp <(echo "$pressed") "$E2E_OUT/$journey-pressed.txt"
  # Every menu item at least (a disabled button offers no action at all).
  [ "$(wc -l <<<"$pressed")" -ge 50 ] || fail "only these were pressed: $(tr '\n' ';' <<<"$pressed")"
  grep -q "^menu item 終了: " <<<"$pressed" || fail "終了 was not among them"
  grep -q "^menu item メモ１: " <<<"$pressed" || fail "the memo items were not among them"
  # The main window's buttons are all there, and none of them enabled.
  local buttons
  buttons=$(ax dump "" "" Kirimo | grep "push button")
  [ "$(wc -l <<<"$buttons")" -ge 31 ] || fail "the bus shows only these buttons: $(tr '\n' ';' <<<"$buttons")"
  grep "enabled" <<<"$buttons" && fail "enabled before the password: $(grep enabled <<<"$buttons" | tr '\n' ';')"
  return 0
}

gate_nothing_acts_before_password() {
  start_desktop gate-press
  start_tray
  gate_locked_file
  cp "$work/app/Kirim.ini" "$work/before.ini"
  start_kirimo
  lock_only_dialog
  gate_press_everything
  gate_nothing_happened "$work/before.ini"
  # Twice, in case a first press opened something a second would reach.
  gate_press_everything
  gate_nothing_happened "$work/before.ini"
  shot pressed
  # The right password opens everything as it was.
  lock_enter "pw-gate" OK
  wait_no_window "$lock_dialog"
  click "push button" bank Kirimo
  wait_clipboard "1234-5678"
  lock_close_main
  stop_desktop
}

# A key start-up cannot use fails the start with its message; the password
# is still asked before anything shows, and closing the dialog ends the
# program without a write.
gate_failed_start_still_asks() {
  start_desktop gate-failed
  start_tray
  gate_locked_file
  # As after the floating window's first opening: the next start reads the
  # main window's position.
  LC_ALL=C sed -i 's/^SHYOKAI=0/SHYOKAI=1/' "$work/app/Kirim.ini"
  [ "$(key_of SHYOKAI)" = 1 ] || fail "SHYOKAI=$(key_of SHYOKAI)"
  cp "$work/app/Kirim.ini" "$work/good.ini"
  local edit
  for edit in 's/^LEFT=[^\r]*\r$//' $'s/^TOP=[^\r]*/TOP=abc/' $'s/^FSI=[^\r]*/FSI=300/'; do
    cp "$work/good.ini" "$work/app/Kirim.ini"
    LC_ALL=C sed -i "$edit" "$work/app/Kirim.ini"
    cmp -s "$work/good.ini" "$work/app/Kirim.ini" && fail "the edit '$edit' changed nothing"
    cp "$work/app/Kirim.ini" "$work/broken.ini"
    start_kirimo
    expect_message "メインフォームロード時にエラーしました"
    [ "$(kirimo_windows | cut -d' ' -f2-)" = Kirimo ] || fail "besides the message: $(kirimo_windows)"
    on_screen frame Kirimo && fail "the main window shows with the message"
    answer OK
    gate_nothing_happened "$work/broken.ini" home
    shot "asked"
    wmctrl -ic "$(wait_window "$lock_dialog")"
    wait_exit || fail "exit status $?"
    cmp -s "$work/broken.ini" "$work/app/Kirim.ini" || fail "the closed dialog wrote Kirim.ini"

    # The right password opens the memos.
    start_kirimo
    expect_message "メインフォームロード時にエラーしました"
    answer OK
    lock_only_dialog home
    lock_enter "pw-gate" OK
    wait_no_window "$lock_dialog"
    click "push button" "メモ１" Kirimo
    wait_clipboard "Tokyo-1-2-3"
    lock_close_main
    # And the lock holds at the next start.
    start_kirimo
    lock_only_dialog home
    lock_enter "pw-gate" OK
    wait_no_window "$lock_dialog"
    lock_close_main
  done
  stop_desktop
}

journeys+=(gate_nothing_acts_before_password gate_failed_start_still_asks)
