# The clipboard's automatic clear with the real program: with AUTOCLEAR=5 a
# recalled memo is gone after five seconds, a text copied after it stays,
# and the end clears a memo still there, which the desktop's clipboard
# manager would otherwise keep; on a plain desktop whose clipboard manager
# is xfce4-clipman, and beside CopyQ.

readonly autoclear_memo="pin-4321-auto"

# A memo entered with AUTOCLEAR=5 in the file; the main window shown.
autoclear_start() {
  printf '[Options]\r\nAUTOCLEAR=5\r\n' >"$work/app/Kirim.ini"
  start_kirimo
  wait_main >/dev/null
  enter_memo "メモ１" "pin" "$autoclear_memo"
}

# autoclear_recall: the memo recalled; prints the moment (in seconds).
autoclear_recall() {
  click "push button" "pin" Kirimo
  wait_clipboard "$autoclear_memo"
  date +%s.%N
}

# The clear comes five seconds after the recall, not before.
autoclear_cleared_after_five_seconds() {
  local at got gone
  at=$(autoclear_recall)
  sleep 3.5
  [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$autoclear_memo" ] ||
    fail "the memo was gone before its five seconds"
  for _ in $(seq 40); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" != "$autoclear_memo" ] && break
    sleep 0.1
  done
  gone=$(date +%s.%N)
  [ -z "$got" ] || fail "the clipboard holds '$got' after the clear"
  awk -v a="$at" -v b="$gone" 'BEGIN { exit !(b - a >= 4.5 && b - a <= 7.5) }' ||
    fail "cleared $(awk -v a="$at" -v b="$gone" 'BEGIN { print b - a }') s after the recall"
}

# A text copied after the recall stays past the delay.
autoclear_copied_text_stays() {
  autoclear_recall >/dev/null
  sleep 1
  printf 'copied-later' | xclip -selection clipboard
  wait_clipboard "copied-later"
  sleep 6
  wait_clipboard "copied-later"
}

# The end with the memo on the clipboard: it does not outlive the program.
autoclear_end_clears() {
  autoclear_recall >/dev/null
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  sleep 1
  local got
  got=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$got" != "$autoclear_memo" ] || fail "the memo outlived the program on the clipboard"
}

autoclear_plain_desktop() {
  start_desktop autoclear
  # The desktop's clipboard manager, which takes over what the clipboard
  # holds when its owner ends.
  start_history xfce4-clipman
  autoclear_start
  # The menu shows no delay it does not offer; one chosen is stored at once.
  menu "ツール" "クリップボードの自動クリアー"
  sleep 0.3
  for item in しない 10秒 30秒 1分 2分; do
    ! checked "menu item" "$item" || fail "'$item' is checked with AUTOCLEAR=5"
  done
  xdotool key Escape Escape
  autoclear_cleared_after_five_seconds
  autoclear_copied_text_stays
  shot copied
  autoclear_end_clears
  # What the program left at its end, the manager holds: an empty text.
  xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 ||
    fail "the clipboard manager holds nothing: the end left it no empty text"
  stop_desktop
}

autoclear_beside_copyq() {
  start_desktop autoclear-copyq
  start_history copyq
  for _ in $(seq 50); do copyq size >/dev/null 2>&1 && break; sleep 0.2; done
  copyq size >/dev/null 2>&1 || fail "CopyQ does not answer: $(cat "$work/history.log")"
  autoclear_start
  autoclear_cleared_after_five_seconds
  autoclear_copied_text_stays
  [ "$(copyq read 0)" = "copied-later" ] || fail "CopyQ shows '$(copyq read 0)', not the text copied"
  autoclear_end_clears
  local i
  for i in $(seq 0 $(($(copyq size) - 1))); do
    [ "$(copyq read "$i")" != "$autoclear_memo" ] || fail "CopyQ recorded the memo as item $i"
  done
  stop_desktop
}

journeys+=(autoclear_plain_desktop autoclear_beside_copyq)
