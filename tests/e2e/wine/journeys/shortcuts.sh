# The global key of a memo under Wine, with Wine's own Notepad in front:
# Wine hands a registered hot key to its program only while one of its
# windows has the focus, as Notepad has. The memo lands on the clipboard and,
# pasted with SendInput, in Notepad. The settings file with the section
# [Options] reads as before through Windows' own profile functions.

# The Notepad of the prefix, started and given the focus; its X window.
start_wine_notepad() {
  (cd "$work" && exec "$wine" notepad.exe) >>"$work/notepad.log" 2>&1 &
  desktop_pids+=($!)
  local id=""
  for _ in $(seq 200); do
    id=$(wmctrl -lx | awk 'tolower($3) ~ /notepad/ { print $1; exit }')
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "Wine's Notepad did not come up (windows: $(wmctrl -lx | tr '\n' ';'))"
  notepad_window=$id
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 1
}

# What Notepad holds, copied out of it over another text.
notepad_text() {
  printf 'other' | xclip -selection clipboard
  xdotool windowactivate --sync "$notepad_window" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key ctrl+a ctrl+c
  sleep 0.5
  xclip -o -selection clipboard 2>/dev/null || true
}

wine_shortcut_pastes_into_notepad() {
  start_desktop wine-shortcut
  interchange write "$(winpath "$work/app/Kirim.ini")" >"$work/write.txt" ||
    fail "WritePrivateProfileStringA: $(cat "$work/write.txt")"
  printf '[Options]\r\nHOTKEYS=1\r\nKEY1=Ctrl+Alt+1\r\nKEY2=Ctrl+Alt+2\r\nPASTE=1\r\n' >>"$work/app/Kirim.ini"
  # Windows reads the design's keys as before, the memos among them.
  windows_reads_ini
  grep -qx 'DAIMEI1=住所' "$work/read.txt" && grep -qx 'MEMO=東京都千代田区1-1' "$work/read.txt" ||
    fail "Windows reads the file with [Options] as: $(cat "$work/read.txt")"
  start_kirimo
  wait_main >/dev/null
  sleep 1
  start_wine_notepad
  printf 'before' | xclip -selection clipboard
  xdotool key ctrl+alt+2
  wait_clipboard "03-1234-5678"
  sleep 1.5
  shot pasted
  local got
  got=$(notepad_text)
  [ "$got" = "03-1234-5678" ] || fail "Notepad holds '$got'"
  kill -0 "$kirimo_pid" || fail "Kirimo.exe ended"
  stop_desktop
}

journeys+=(wine_shortcut_pastes_into_notepad)
