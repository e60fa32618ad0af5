# The X journeys' desktop (desktop.sh) with Kirimo.exe run by Wine in place
# of the Linux program. Sourced by journeys.sh after desktop.sh when
# tests/e2e/wine.sh runs it; only what differs under Wine is here:
#
# - The program is the portable folder of the Windows package, copied whole.
# - Wine offers no accessibility bus, and Qt draws its controls without
#   windows of their own, so controls are found where the program's layout
#   puts them (in twips, 15 to a pixel at Wine's 96 dots per inch) and read
#   back through what a person sees elsewhere: the clipboard, Kirim.ini, the
#   X windows' names and states, screenshots.
# - Typed Japanese does not reach a Windows program under Wine (it drops
#   keysyms it has no key for); Japanese goes through the clipboard.
# The Wine prefix (WINEPREFIX) is made once per run by tests/e2e/wine.sh;
# each journey's wineserver ends with the journey.

wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
: "${WINE_PACKAGE:?the unpacked Windows package}"

eval "x11_$(declare -f start_desktop)"
eval "x11_$(declare -f stop_desktop)"

# The whole unzipped folder, DLLs and plugins with Kirimo.exe.
install_program() { cp -r "$WINE_PACKAGE"/. "$1/"; }

start_desktop() {
  x11_start_desktop "$1"
  # A Japanese Windows: code page 932 for the profile functions, as the
  # program's users have it (tests/e2e/wine.sh checks the locale exists).
  export LC_ALL=${WINE_LOCALE:-C.UTF-8}
  # No Wine process outlives a journey that hangs: the wineserver, and with
  # it every program of the prefix, ends after this long.
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "${WINE_JOURNEY_LIMIT:-300}" &
    sleeper=$!
    wait "$sleeper"
    echo "[$1] over ${WINE_JOURNEY_LIMIT:-300} s: ending Wine" >&2
    "$wineserver" -k
  ) &
  desktop_pids+=($!)
}

stop_desktop() {
  # Every program of the prefix (Kirimo.exe, explorer.exe with the tray,
  # Notepad) goes with the server; then the desktop.
  if [ -n "$work" ]; then
    "$wineserver" -k 2>/dev/null || true
    timeout 30 "$wineserver" -w 2>/dev/null || true
  fi
  x11_stop_desktop
}
trap stop_desktop EXIT

start_kirimo() {
  # By its path, so that Wine runs it in this very process (a bare name
  # goes through start.exe, another process), whose id its windows carry.
  (cd "$work/app" && exec "$wine" "$work/app/Kirimo.exe") >>"$work/kirimo.log" 2>&1 &
  kirimo_pid=$!
}

# The main window: the copy's window named Kirimo as wide as its layout
# (message boxes and the floating window bear the name too).
wait_main() {
  local id w
  for _ in $(seq 300); do
    for id in $(kirimo_windows | awk '$2 == "Kirimo" && NF == 2 { print $1 }'); do
      read -r _ _ w _ < <(geometry "$id")
      [ "$w" = $((8310 / 15)) ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fail "no main window (windows: $(kirimo_windows | tr '\n' ';'))"
}

# at WINDOW CLIENT_HEIGHT LEFT TOP WIDTH HEIGHT [BUTTON]: a click in the middle
# of the control laid out at these twips. The X window Wine makes is the
# client area, whose controls sit under the menu bar where there is one:
# its height is what the window has over the layout's height.
at() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  local top=$((h - $2 / 15))
  xdotool mousemove $((x + ($3 + $5 / 2) / 15)) $((y + top + ($4 + $6 / 2) / 15)) click "${7:-1}"
  sleep 0.2
}

# The main window's controls, as its layout places them.
main_at() { at "$(wait_main)" 4395 "$@"; }
slot_button() {
  local row=$((($1 - 1) % 5))
  if [ "$1" -le 5 ]; then main_at 120 $((120 + row * 600)) 2895 375; else main_at 4200 $((120 + row * 600)) 2895 375; fi
}
main_button() {
  case $1 in
    オールリセット) main_at 2160 3120 1935 495 ;;
    常に手前に表示) main_at 4200 3120 1935 495 ;;
    日付/時間) main_at 6240 3120 1935 495 ;;
    クリップボードクリアー) main_at 2160 3720 1935 495 ;;
    タスクトレイに常駐) main_at 4200 3720 1935 495 ;;
    終了) main_at 6240 3720 1935 495 ;;
    *) fail "no button '$1' in the layout" ;;
  esac
}

# wine_menu TOP N: the menu bar's TOP-th menu (1 = ウインドウ) and its N-th
# enabled item, chosen as a person without a screen reader would: a click on
# the first menu's title opens it with nothing selected, each Right moves to
# the next menu with its first item selected, Down moves down the enabled
# items, Return chooses.
wine_menu() {
  local x y w h i downs=$2
  read -r x y w h < <(geometry "$(wait_main)")
  xdotool mousemove $((x + 24)) $((y + 8)) click 1
  sleep 0.4
  for ((i = 1; i < $1; i++)); do xdotool key Right; sleep 0.2; done
  [ "$1" -gt 1 ] && downs=$((downs - 1))
  for ((i = 0; i < downs; i++)); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  sleep 0.4
}

# paste TEXT: TEXT put on the clipboard and pasted into the focused box,
# in place of what it held.
paste() {
  printf '%s' "$1" | xclip -selection clipboard
  sleep 0.2
  xdotool key ctrl+a BackSpace ctrl+v
  sleep 0.3
}

# enter_memo SLOT TITLE CONTENT: the empty slot's button, both texts pasted
# into the entry dialog, and OK. The entry dialog's name is checked, its
# texts are read back by the recall.
enter_memo() {
  local slot=$1 caption dialog digits=(０ １ ２ ３ ４ ５ ６ ７ ８ ９) i
  caption="メモ"
  for ((i = 0; i < ${#slot}; i++)); do caption+=${digits[${slot:i:1}]}; done
  slot_button "$slot"
  dialog=$(wait_window "${caption}入力")
  at "$dialog" 2100 1200 120 2895 375
  paste "$2"
  at "$dialog" 2100 240 960 6615 375
  paste "$3"
  [ -n "${4:-}" ] && shot "$4"
  at "$dialog" 2100 4440 1560 1215 375
  wait_no_window "${caption}入力"
}

# recall SLOT TEXT: a click on the slot's button puts TEXT on the clipboard.
recall() {
  printf 'x' | xclip -selection clipboard
  slot_button "$1"
  wait_clipboard "$2"
}

# message_box: the X window of the copy's message box (named Kirimo too,
# but neither as wide as the main window nor a utility window like the
# floating one), waited for.
message_box() {
  local id w h
  for _ in $(seq 100); do
    for id in $(kirimo_windows | awk '$2 == "Kirimo" && NF == 2 { print $1 }'); do
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q UTILITY && continue
      read -r _ _ w h < <(geometry "$id")
      [ "$w" != $((8310 / 15)) ] && [ "$w" -gt 100 ] && [ "$h" -gt 40 ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fail "no message box (windows: $(kirimo_windows | tr '\n' ';'))"
}

# press_key WINDOW KEY: the window brought forward and KEY pressed in it.
press_key() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  sleep 0.2
  xdotool key "$2"
  sleep 0.3
}

# Wine's tray: explorer.exe docks each icon into the panel as a small
# window of its own (its class is explorer.exe's, not the program's). Wine
# finds the Windows window under a click by the rectangles it keeps for the
# X windows around the icon (the panel's frame, the panel, its socket): each
# read once as the icon docks, then moved by ConfigureNotify. For the panel,
# a window the window manager manages, the server's ConfigureNotify and the
# window manager's sent one come together when the panel grows for the
# icon; Wine keeps only the last of a window's ConfigureNotify waiting at
# once, and ignores a sent one for a window not its own. Whenever both wait
# together the panel stays, to Wine, as narrow as it was before the icon
# (two pixels), and a click on the icon reaches nobody. So the journeys'
# panel keeps one width (start_tray WIDTH) and nothing needs moving.
# docked_icon: "X Y ID", the centre of the docked icon and its window's id,
# nothing when none is docked.
docked_icon() {
  xwininfo -root -tree | awk '
    /\("explorer.exe" "explorer.exe"\)/ && !/^     0x/ && !at {
      split($0, a, /\)  /); split(a[2], g, /[x+ ]+/)
      if (g[1] > 4 && g[1] < 64 && g[2] > 4 && g[2] < 64) at = int(g[5] + (g[1] - 1) / 2) " " int(g[6] + (g[2] - 1) / 2) " " $1
    }
    END { if (at) print at }'
}

# tray_icon: "X Y", the docked icon's centre, waited for, and the same icon
# for a second on end: the icon docks anew as the main window hides, and a
# click on the one going away would be lost.
tray_icon() {
  local at last="" same=0
  for _ in $(seq 300); do
    at=$(docked_icon)
    if [ -n "$at" ] && [ "$at" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$at
    [ "$same" -ge 10 ] && { echo "${at% *}"; return 0; }
    sleep 0.1
  done
  fail "no icon docked for a second on end: $(tray_windows)"
}

# tray_windows: the panel's and explorer's X windows, for a failure's message.
tray_windows() {
  xwininfo -root -tree | grep -E '"explorer.exe"|"trayer"' | grep -v ' 1x1+0+0 ' | tr -s ' ' | tr '\n' ';'
}

# The interchange checker (tests/e2e/wine/IniInterchange.cpp), run by Wine;
# its lines without the console's carriage returns.
interchange() {
  local status=0
  timeout 120 "$wine" "$WINE_TOOLS/ini_interchange.exe" "$@" >"$work/interchange.out" 2>&1 || status=$?
  tr -d '\r' <"$work/interchange.out"
  return $status
}

# windows_clipboard_secret: the clipboard as a Windows clipboard history
# reads it (every format by its registered name, with its bytes) holds the
# recalled text with the markers the histories honour: the history and cloud
# formats under their plain names with a 32-bit 0, and "Clipboard Viewer
# Ignore". The listing is left in $work/clipboard.txt.
windows_clipboard_secret() {
  interchange clipboard >"$work/clipboard.txt" || fail "the clipboard: $(cat "$work/clipboard.txt")"
  local format
  for format in "CanIncludeInClipboardHistory 4 00000000" "CanUploadToCloudClipboard 4 00000000"; do
    grep -qx "$format" "$work/clipboard.txt" || fail "no '$format' on the clipboard: $(tr '\n' ';' <"$work/clipboard.txt")"
  done
  grep -q '^Clipboard Viewer Ignore ' "$work/clipboard.txt" ||
    fail "no 'Clipboard Viewer Ignore' on the clipboard: $(tr '\n' ';' <"$work/clipboard.txt")"
  # CF_UNICODETEXT (13), as every program pastes it.
  grep -q '^#13 ' "$work/clipboard.txt" || fail "no text on the clipboard: $(tr '\n' ';' <"$work/clipboard.txt")"
}

# The Windows name Wine gives a Unix path (drive Z: is the whole tree).
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Windows' own reader agrees with Kirimo's on every key of Kirim.ini; its
# report, with the memos deciphered, is left in $work/read.txt.
windows_reads_ini() {
  interchange read "$(winpath "$work/app/Kirim.ini")" >"$work/read.txt" ||
    fail "Windows reads Kirim.ini differently: $(cat "$work/read.txt")"
}

# The floating window: Wine leaves a borderless tool window to itself rather
# than to the window manager (override-redirect), so it is found among the
# screen's top-level windows by its program's class and its being mapped,
# neither the main window nor a message box.
floating_window() {
  local id
  for _ in $(seq 50); do
    for id in $(xwininfo -root -children | awk '/\("kirimo.exe" "kirimo.exe"\)/ { print $1 }'); do
      xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  fail "no floating window (windows: $(kirimo_windows | tr '\n' ';'))"
}

# frame_of ID: the top-level window that holds the X window (the window
# manager's frame of a managed one).
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root" ]; do
    id=$parent
  done
  echo "$id"
}

# on_top ID: managed windows through the window manager's state; an
# override-redirect one (the floating window) has no such state, and is on
# top when it lies above every managed window of the copy (xwininfo lists
# the root's children from the top of the stack down).
on_top() {
  if xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; then
    local order id frame
    order=$(xwininfo -root -children | awk '/^ +0x/ { print $1 }')
    local mine
    mine=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    for id in $(kirimo_windows | awk '{ print $1 }'); do
      frame=$(frame_of "$id")
      [ "$(grep -nx "$frame" <<<"$order" | cut -d: -f1)" -gt "$mine" ] || return 1
    done
  else
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE
  fi
}

# window_picture ID FILE: the window as the screen shows it, cut from the
# root window (Wine's override-redirect floating window has no frame).
window_picture() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# colours FILE: how many different colours the picture has.
colours() { convert "$1" -format %k info:; }

# clock_drawn ID BARE: the floating window shows more colours than its
# picture alone (BARE of them), that is a text, and the text changes within
# a few ticks: the clock is drawn and runs.
clock_drawn() {
  local first="$E2E_OUT/$journey-clock-1.png" next="$E2E_OUT/$journey-clock-2.png" n
  for _ in $(seq 30); do
    window_picture "$1" "$first"
    [ "$(colours "$first")" -gt "$2" ] && break
    sleep 0.1
  done
  n=$(colours "$first")
  [ "$n" -gt "$2" ] || fail "no clock text in the floating window: $n colours, as many as its picture alone"
  for _ in $(seq 30); do
    sleep 0.1
    window_picture "$1" "$next"
    cmp -s <(convert "$first" rgb:-) <(convert "$next" rgb:-) || { rm -f "$first" "$next"; return 0; }
  done
  fail "the clock in the floating window does not change ($first, $next)"
}
