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

journeys+=(wine_autoclear)
