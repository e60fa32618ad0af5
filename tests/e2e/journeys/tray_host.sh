# The tray of a StatusNotifierItem host: the Xfce panel's systray plugin,
# which draws the icon's menu itself from what the program exports over
# D-Bus, reading each item's own caption, mark and enabled state.

# start_sni_tray: an Xfce panel along the top with only its systray, for a
# program started after it; its config in this journey's HOME, so that it
# asks nothing at its first start.
start_sni_tray() {
  local conf="$HOME/.config/xfce4/xfconf/xfce-perchannel-xml"
  mkdir -p "$conf"
  cat >"$conf/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  xfce4-panel >"$work/panel.log" 2>&1 &
  desktop_pids+=($!)
  panel_pid=$!
  # The host is there once the watcher's name is on the bus and a host has
  # registered with it.
  for _ in $(seq 150); do
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
      -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
      IsStatusNotifierHostRegistered 2>/dev/null | grep -q true && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "the Xfce panel's tray did not start: $(cat "$work/panel.log")"
}

# sni_menu items|click LABEL: the program's tray menu as the host reads it
# over the bus, or the click the host sends for one of its items (see
# sni_menu.py).
sni_menu() {
  /usr/bin/python3 "$E2E_ROOT/tests/e2e/sni_menu.py" "$@"
}

# The icon registered with the panel's tray; its menu as the host reads it.
sni_items() {
  local items
  for _ in $(seq 100); do
    items=$(sni_menu items 2>/dev/null) && [ -n "$items" ] && { echo "$items"; return 0; }
    sleep 0.1
  done
  fail "the program's icon is not in the Xfce panel's tray"
}

# sni_item_state LISTING NAME: "enabled" or "disabled", the item's state at
# the top of the menu.
sni_item_state() {
  awk -v name="$2" '$1 == 0 { state = $2; $1 = $2 = ""; sub(/^ +/, ""); if ($0 == name) { print state; exit } }' <<<"$1"
}

# While the entry dialog is open every item of the icon's menu is disabled
# as the host reads it (and draws it); a click the host sends all the same
# does nothing, so "終了" cannot throw away the memo being typed. Afterwards
# each item has the window menu's state again.
tray_sni_menu_inert_while_entering() {
  start_desktop tray-sni
  start_sni_tray
  start_kirimo
  local main items state
  main=$(wait_main)
  items=$(sni_items)
  [ "$(sni_item_state "$items" "ウインドウを閉じる")" = disabled ] || fail "ウインドウを閉じる is enabled: $items"
  click "push button" "タスクトレイに常駐" Kirimo
  wait_unmapped "$main"
  # The icon's right click: the panel draws the menu.
  xdotool mousemove 12 16 click 3
  sleep 1
  shot menu
  xdotool key Escape

  sni_menu click "メモ４"
  wait_window "メモ４入力" >/dev/null
  focus text "メモの題名" "メモ４入力"
  type_text "bank"
  focus text "メモする内容" "メモ４入力"
  type_text "1234-5678"
  items=$(sni_items)
  grep -v '^[0-9]* disabled ' <<<"$items" && fail "enabled while the entry dialog is open: $(grep -v '^[0-9]* disabled ' <<<"$items" | tr '\n' '|')"
  [ "$(wc -l <<<"$items")" -ge 20 ] || fail "the menu has only: $(tr '\n' '|' <<<"$items")"
  xdotool mousemove 12 16 click 3
  sleep 1
  shot menu-inert
  xdotool key Escape
  for item in "終了" "ウインドウを表示" "メモ１"; do sni_menu click "$item"; done
  sleep 0.5
  kill -0 "$kirimo_pid" 2>/dev/null || fail "終了 ended the program while the memo was typed"
  [ "$(ax text text "メモの題名" "メモ４入力")" = bank ] || fail "the entry dialog lost the title"
  [ "$(kirimo_windows | cut -d' ' -f2-)" = "メモ４入力" ] || fail "besides the entry dialog: $(kirimo_windows | tr '\n' ';')"

  click "push button" OK "メモ４入力"
  wait_no_window "メモ４入力"
  items=$(sni_items)
  for state in "ウインドウを表示 enabled" "ウインドウを閉じる disabled" "ウインドウクリアー disabled" \
    "常に手前に表示(ウインドウ) enabled" "常に手前に表示解除(ウインドウ) disabled" "bank enabled" "終了 enabled"; do
    [ "$(sni_item_state "$items" "${state% *}")" = "${state##* }" ] ||
      fail "after the dialog, ${state% *} is not ${state##* }: $(tr '\n' '|' <<<"$items")"
  done
  sni_menu click "終了"
  wait_exit || fail "exit status $?"
  [ -n "$(key_of DAIMEI4)" ] || fail "memo 4 was not stored"
  stop_desktop
}

journeys+=(tray_sni_menu_inert_while_entering)

# With a tray that leaves the menu to the program (trayer, XEmbed), the menu
# that pops up at the icon is what the bus reports: each item at its own
# place in that menu, not at its twin's in the menu bar.
tray_menu_read_where_shown() {
  start_desktop tray-placed
  start_tray
  start_kirimo
  local main icon listing
  main=$(wait_main)
  icon=$(tray_icon)
  click "push button" "タスクトレイに常駐" Kirimo
  wait_unmapped "$main"
  listing=$(/usr/bin/python3 "$E2E_ROOT/tests/e2e/atspi.py" --pid "$kirimo_pid" popup --placed -- \
    xdotool mousemove $icon click 3 2>&1) || fail "the menu reads elsewhere: $(tr '\n' '|' <<<"$listing")"
  grep -q " 終了$" <<<"$listing" || fail "no 終了 in the menu: $(tr '\n' '|' <<<"$listing")"
  # And it is in the tree, among the program's windows, where a screen
  # reader's user looks for it.
  local at want
  at=$(ax --wait 2 center "menu item" "終了") || fail "the open menu is not in the tree"
  want=$(awk '{ x = $1; y = $2; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == "終了") print x, y }' <<<"$listing")
  awk -v a="$at" -v b="$want" 'BEGIN { split(a, p); split(b, q)
    exit !((p[1] - q[1]) ^ 2 <= 9 && (p[2] - q[2]) ^ 2 <= 9) }' ||
    fail "終了 reads at $at in the tree, shows at $want"
  shot menu
  xdotool key Escape
  stop_desktop
}

journeys+=(tray_menu_read_where_shown)
