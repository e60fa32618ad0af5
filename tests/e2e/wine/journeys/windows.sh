# Kirimo.exe under Wine, through the platform interfaces the program was
# designed on: the private-profile file, the clipboard, SetWindowPos,
# Shell_NotifyIcon, Notepad, the single-instance mutex, the version record.

# The first start writes Kirim.ini beside Kirimo.exe, every key of the
# shutdown in Shift-JIS with CRLF, and the close box ends the program; the
# version record reads as the original release wrote it, and the manifest
# names Windows 10 and 11 and asks for no elevation.
wine_first_start_and_close_box() {
  start_desktop wine-first-start
  start_kirimo
  local main
  main=$(wait_main)
  sleep 1
  shot main
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  local bytes key
  bytes=$(ini | tr -d '\r')
  grep -q '^HIDUKE=[0-9][0-9]/[0-9][0-9]/[0-9][0-9]/[0-9][0-9]:[0-9][0-9]$' <<<"$bytes" || fail "no stamp: $bytes"
  for key in DAIMEI0= SETTEI= FUKKI=0 PASSCHK=0 WINDOWFLAG=0 SHYOKAI=0 FSI=0; do
    grep -qx "$key" <<<"$bytes" || fail "no $key in: $bytes"
  done
  grep -q '^\[frmMain\]$' <<<"$bytes" && grep -q '^LEFT=[0-9.]*$' <<<"$bytes" || fail "no position: $bytes"
  [ "$(ini | grep -c $'\r$')" -eq "$(ini | wc -l)" ] || fail "not CRLF throughout"
  windows_reads_ini
  interchange version "$(winpath "$work/app/Kirimo.exe")" >"$work/version.txt" || fail "no version record: $(cat "$work/version.txt")"
  grep -qx 'FileVersion=1.01.0007' "$work/version.txt" || fail "version record: $(cat "$work/version.txt")"
  interchange manifest "$(winpath "$work/app/Kirimo.exe")" >"$work/manifest.txt" || fail "no manifest: $(cat "$work/manifest.txt")"
  grep -q '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' "$work/manifest.txt" &&
    grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "$work/manifest.txt" ||
    fail "manifest: $(cat "$work/manifest.txt")"
  stop_desktop
}

# A memo entered through the entry dialog (its Japanese texts pasted, as
# typing cannot give them under Wine), recalled to the clipboard with the
# markers that keep it out of Windows' clipboard history, kept through a
# killed session, and read by Windows' own profile functions.
wine_memo_entered_and_recalled() {
  start_desktop wine-memo
  start_kirimo
  wait_main >/dev/null
  sleep 1
  enter_memo 1 "住所" "東京都千代田区1-1" dialog
  enter_memo 6 "tel" "03-1234-5678"
  recall 1 "東京都千代田区1-1"
  shot recalled
  windows_clipboard_secret
  recall 6 "03-1234-5678"

  # A session that ends without its shutdown keeps the memos.
  kill -KILL "$kirimo_pid"
  wait "$kirimo_pid" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  start_kirimo
  wait_main >/dev/null
  sleep 1
  recall 1 "東京都千代田区1-1"
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  windows_reads_ini
  grep -qx 'DAIMEI1=住所' "$work/read.txt" && grep -qx 'MEMO6=03-1234-5678' "$work/read.txt" ||
    fail "the memos as Windows reads them: $(cat "$work/read.txt")"
  stop_desktop
}

# A Kirim.ini written key by key by WritePrivateProfileStringA: Kirimo.exe
# takes its memos and its window place.
wine_reads_windows_profile() {
  start_desktop wine-profile
  interchange write "$(winpath "$work/app/Kirim.ini")" >"$work/write.txt" || fail "WritePrivateProfileStringA: $(cat "$work/write.txt")"
  start_kirimo
  local main x y
  main=$(wait_main)
  sleep 1
  recall 1 "東京都千代田区1-1"
  recall 2 "03-1234-5678"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  ini | tr -d '\r' | grep -qx 'LEFT=1500' && ini | tr -d '\r' | grep -qx 'TOP=3000' ||
    fail "the window place was not kept: $(ini | tr -d '\r' | grep -A2 frmMain)"
  windows_reads_ini
  stop_desktop
}

# give_password DIALOG TEXT: TEXT typed into the password dialog's box
# (ASCII, which Wine delivers), then OK.
give_password() {
  at "$1" 1110 120 120 4335 270
  xdotool type --delay 60 "$2"
  at "$1" 1110 3600 600 855 375
}

# The password: asked for at the next start once switched on, the first one
# taken, a wrong one told (a message box, and the main window stays away),
# the right one lets the program on screen.
wine_password_first_wrong_right() {
  start_desktop wine-lock
  start_kirimo
  wait_main >/dev/null
  sleep 1
  enter_memo 1 "home" "Tokyo-1-2-3"
  # ツール, its third item: 起動時にパスワードを要求する.
  wine_menu 2 3
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  [ "$(ini_value PASSCHK)" = 1 ] || fail "PASSCHK=$(ini_value PASSCHK)"

  local dialog
  start_kirimo
  dialog=$(wait_window "パスワードの入力")
  sleep 0.5
  [ "$(kirimo_windows | cut -d' ' -f2-)" = "パスワードの入力" ] || fail "besides the password dialog: $(kirimo_windows)"
  shot first-password
  give_password "$dialog" "pass-2024"
  wait_no_window "パスワードの入力"
  wait_main >/dev/null
  recall 1 "Tokyo-1-2-3"
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  [ -n "$(ini_value DAIMEI0)" ] || fail "the password was not stored"

  start_kirimo
  dialog=$(wait_window "パスワードの入力")
  sleep 0.5
  give_password "$dialog" "pass-2025"
  local box
  box=$(message_box)
  shot wrong-password
  press_key "$box" Return
  wait_unmapped "$box"
  [ "$(kirimo_windows | cut -d' ' -f2-)" = "パスワードの入力" ] || fail "after a wrong password: $(kirimo_windows)"
  at "$dialog" 1110 120 120 4335 270
  xdotool key ctrl+a BackSpace
  give_password "$dialog" "pass-2024"
  wait_no_window "パスワードの入力"
  wait_main >/dev/null
  recall 1 "Tokyo-1-2-3"
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  stop_desktop
}

# The floating window with its clock, and always on top for it and for the
# main window: Wine turns SetWindowPos(HWND_TOPMOST) into the window
# manager's _NET_WM_STATE_ABOVE for the main window; the borderless floating
# window it leaves to itself (override-redirect), and keeps it above the
# window manager's frames, the raised main window's too.
wine_floating_window_on_top() {
  start_desktop wine-floating
  start_kirimo
  local main floating bare
  main=$(wait_main)
  sleep 1
  main_button "日付/時間"
  floating=$(floating_window)
  shot floating
  # A first start has no clock format: the window shows its picture alone
  # until one is chosen. 日付/時計, its third item: ＤＤ日(曜日)/ＨＨ：ＮＮ：ＳＳ.
  window_picture "$floating" "$E2E_OUT/$journey-bare.png"
  bare=$(colours "$E2E_OUT/$journey-bare.png")
  wine_menu 3 3
  ! on_top "$main" || fail "the main window is on top before it is asked"
  main_button "常に手前に表示"
  for _ in $(seq 30); do on_top "$main" && break; sleep 0.1; done
  on_top "$main" || fail "the main window is not kept on top"
  # ウインドウ, its fifth item: 常に手前に表示(ウインドウ).
  wine_menu 1 5
  # On top even when the main window, itself kept on top, is activated
  # and raised over it.
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  sleep 0.5
  for _ in $(seq 30); do on_top "$floating" && break; sleep 0.1; done
  on_top "$floating" || fail "the floating window $floating is not kept on top: $(xwininfo -root -children | grep -c . ) windows, the copy's from the top: $(xwininfo -root -children | awk '/kirimo.exe/ { print $1 }' | tr "\n" " ")"
  shot on-top
  clock_drawn "$floating" "$bare"
  main_button "常に手前に表示"
  for _ in $(seq 30); do on_top "$main" || break; sleep 0.1; done
  ! on_top "$main" || fail "the main window stayed on top"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  [ "$(ini_value WINDOWFLAG)" = 1 ] || fail "WINDOWFLAG=$(ini_value WINDOWFLAG)"
  [ "$(ini_value TIMECASE)" = c ] || fail "TIMECASE=$(ini_value TIMECASE)"
  stop_desktop
}

# Shell_NotifyIcon's icon docked by Wine into the X tray: the main window
# hidden into it, a left click brings it back, a right click opens the
# window menu whose memo item recalls the memo.
wine_tray_icon() {
  start_desktop wine-tray
  # A panel that does not grow as the icon docks (see docked_icon).
  start_tray 64
  start_kirimo
  local main icon
  main=$(wait_main)
  sleep 1
  enter_memo 1 "home" "Tokyo-1-2-3"
  for _ in $(seq 100); do [ -n "$(docked_icon)" ] && break; sleep 0.1; done
  [ -n "$(docked_icon)" ] || fail "the icon did not dock: $(tray_windows)"
  shot docked
  main_button "タスクトレイに常駐"
  wait_unmapped "$main"
  kill -0 "$kirimo_pid" || fail "the program ended"
  # One left click on the docked icon brings the window back.
  icon=$(tray_icon)
  xdotool mousemove $icon click 1
  for _ in $(seq 50); do [ -n "$(kirimo_windows)" ] && break; sleep 0.1; done
  [ -n "$(kirimo_windows)" ] || fail "a click on the docked icon at $icon did not bring the window back: $(tray_windows)"
  main=$(wait_main)
  shot restored
  main_button "タスクトレイに常駐"
  wait_unmapped "$main"
  printf 'x' | xclip -selection clipboard
  icon=$(tray_icon)
  xdotool mousemove $icon click 3
  sleep 0.8
  shot menu
  # The items down to the memo, the disabled ones too (the keyboard stops
  # on them in a Windows menu): ウインドウを表示, ウインドウを閉じる,
  # ウインドウクリアー, ウインドウを中央に移動, 常に手前に表示(ウインドウ),
  # 常に手前に表示解除(ウインドウ), 日付/時計, 自動日付/時計復帰, home.
  local i
  for i in 1 2 3 4 5 6 7 8 9; do xdotool key Down; sleep 0.1; done
  xdotool key Return
  wait_clipboard "Tokyo-1-2-3"
  kill -0 "$kirimo_pid" || fail "the program ended"
  # The last enabled item of the menu, 終了, ends the program.
  icon=$(tray_icon)
  xdotool mousemove $icon click 3
  sleep 0.8
  xdotool key Up Return
  wait_exit || fail "exit status $?"
  stop_desktop
}

# ヘルプ starts Notepad with the command line the design gives: "Notepad",
# one space, the program's folder in Windows' form ending in "\" and
# Kirimo_Readme.txt, unquoted although the folder's name has a space (a
# stand-in beside the program, which Windows finds first, writes down what
# it got); and Wine's own Notepad opens the guide with it.
wine_help_opens_notepad() {
  start_desktop wine-help
  cp "$WINE_TOOLS/ini_interchange.exe" "$work/app/notepad.exe"
  start_kirimo
  wait_main >/dev/null
  sleep 1
  wine_menu 4 1
  local got="$work/app/notepad-command-line.txt" want
  for _ in $(seq 100); do [ -s "$got" ] && break; sleep 0.1; done
  [ -s "$got" ] || fail "Notepad was not started"
  want="Notepad $(winpath "$work/app")\Kirimo_Readme.txt"
  [ "$(cat "$got")" = "$want" ] || fail "Notepad's command line: '$(cat "$got")', not '$want'"

  rm "$work/app/notepad.exe"
  wine_menu 4 1
  local notepad=""
  for _ in $(seq 150); do
    notepad=$(wmctrl -l | awk '/Kirimo_Readme/ { print $1; exit }')
    [ -n "$notepad" ] && break
    sleep 0.2
  done
  [ -n "$notepad" ] || fail "no Notepad with the guide (windows: $(wmctrl -l | tr '\n' ';'))"
  shot notepad
  wmctrl -ic "$notepad"
  wmctrl -ic "$(wait_main)"
  wait_exit || fail "exit status $?"
  stop_desktop
}

# A second copy started while one runs says so in a box of its own and
# ends; the first stays and Kirim.ini is untouched.
wine_second_copy_refused() {
  start_desktop wine-second
  start_kirimo
  local main
  main=$(wait_main)
  sleep 1
  refuse_second_copy
  wmctrl -ic "$main"
  wait_exit || true
  stop_desktop
}

journeys+=(wine_first_start_and_close_box wine_memo_entered_and_recalled wine_reads_windows_profile
  wine_password_first_wrong_right wine_floating_window_on_top wine_tray_icon wine_help_opens_notepad
  wine_second_copy_refused)
