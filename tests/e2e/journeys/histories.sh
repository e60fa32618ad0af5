# Beside the clipboard histories of a Linux desktop, each the real program
# from Debian's archive: CopyQ keeps no recalled memo, while it keeps a plain
# copy; xfce4-clipman and parcellite, which put their last item back on a
# clipboard that nobody owns, leave "クリップボードクリアー" empty for as
# long as the program runs, and never take the place of a memo recalled.

readonly history_memo="pin-4321-secret"

# start_history COMMAND...: a clipboard history running on this desktop.
start_history() {
  "$@" >"$work/history.log" 2>&1 &
  desktop_pids+=($!)
  sleep 1
  kill -0 "${desktop_pids[-1]}" 2>/dev/null || fail "$1 did not start: $(cat "$work/history.log")"
}

# A memo entered and recalled; the clipboard holds it.
recall_history_memo() {
  start_kirimo
  wait_window Kirimo >/dev/null
  enter_memo "メモ１" "pin" "$history_memo"
  click "push button" "pin" Kirimo
  wait_clipboard "$history_memo"
}

history_copyq_keeps_no_memo() {
  start_desktop copyq
  start_history copyq
  for _ in $(seq 50); do copyq size >/dev/null 2>&1 && break; sleep 0.2; done
  copyq size >/dev/null 2>&1 || fail "CopyQ does not answer: $(cat "$work/history.log")"
  local before
  before=$(copyq size)
  recall_history_memo

  # A plain copy after the memo: once CopyQ has it, it has seen the memo too.
  printf 'plain-copy' | xclip -selection clipboard
  for _ in $(seq 50); do [ "$(copyq read 0)" = "plain-copy" ] && break; sleep 0.1; done
  [ "$(copyq read 0)" = "plain-copy" ] || fail "CopyQ did not record a plain copy; it shows: $(copyq read 0)"
  [ "$(copyq size)" -eq $((before + 1)) ] || fail "CopyQ holds $(copyq size) items, not $((before + 1))"
  local i
  for i in $(seq 0 $(($(copyq size) - 1))); do
    [ "$(copyq read "$i")" != "$history_memo" ] || fail "CopyQ recorded the memo as item $i"
  done
  # Nor on its disk, once it has written its tabs at exit.
  copyq exit >/dev/null 2>&1 || true
  sleep 1
  grep -rq plain-copy "$HOME/.config/copyq" || fail "CopyQ wrote no history to check"
  ! grep -rq "$history_memo" "$HOME/.config/copyq" || fail "the memo is in CopyQ's files"
  stop_desktop
}

# clear_holds_against NAME AFTER: the clear holds against a history that
# refills an unowned clipboard, for as long as the program runs. Once it has
# ended, the clipboard holds AFTER: the history's last item, the memo, put
# back (as the user guide warns), or nothing where the history took over the
# empty text as the desktop's clipboard manager.
clear_holds_against() {
  recall_history_memo
  # Let the history record the memo, as it would while the user pastes it.
  sleep 1
  click "push button" "クリップボードクリアー" Kirimo
  expect_message "クリップボードをクリアーしますか？" "はい(Y)" "いいえ(N)" "キャンセル"
  answer "はい(Y)"
  wait_clipboard ""
  local got
  for _ in $(seq 30); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -z "$got" ] || fail "$1 put '$got' back on the cleared clipboard"
    sleep 0.1
  done
  shot cleared
  wmctrl -ic "$(wait_window Kirimo)"
  wait_exit || fail "exit status $?"
  wait_clipboard "$2"
  sleep 2
  wait_clipboard "$2"
  stop_desktop
}

history_clipman_clear_holds() {
  start_desktop clipman
  start_history xfce4-clipman
  clear_holds_against xfce4-clipman ""
}

history_parcellite_clear_holds() {
  start_desktop parcellite
  start_history parcellite
  clear_holds_against parcellite "$history_memo"
}

# recall_wins_against: a history that refills an unowned clipboard never
# takes a recall's place. Two memos are recalled in turn, each while the
# clipboard still holds the other, which the history has recorded and
# would put back: the clipboard holds the memo just recalled, still after
# the history has had time to answer, and no message box came. Handing the
# clipboard over through an empty moment let the history's item win the
# race: the user pasted the other memo, or the recall reported that the INI
# file could not be read.
recall_wins_against() {
  recall_history_memo
  enter_memo "メモ２" "code" "code-8765"
  local round memo
  for round in $(seq 6); do
    for memo in "pin $history_memo" "code code-8765"; do
      click "push button" "${memo%% *}" Kirimo
      wait_clipboard "${memo#* }"
      sleep 0.5
      wait_clipboard "${memo#* }"
      no_message
    done
  done
  wmctrl -ic "$(wait_window Kirimo)"
  wait_exit || fail "exit status $?"
  stop_desktop
}

history_recall_wins() {
  local history
  for history in xfce4-clipman parcellite; do
    start_desktop "recall-$history"
    start_history "$history"
    recall_wins_against
  done
}

journeys+=(history_copyq_keeps_no_memo history_clipman_clear_holds history_parcellite_clear_holds
  history_recall_wins)
