#!/usr/bin/env bash
# The .deb on a clean Debian 12, as a user installs it: a minimal system made
# by debootstrap, the package installed there with apt (its dependencies and
# recommendations from Debian's archive), and the program started in it on
# an X server. Checks that apt pulled in a font with Japanese glyphs (the
# main window's screenshot differs from the same window with that font
# removed, where every Japanese text is a row of boxes), and that "ヘルプ"
# reaches the desktop's viewer through xdg-open.
#
# The clean tree and apt's downloads are kept in KIRIMO_CACHE (outside the
# clone, /var/cache/kirimo by default) and used again on the next run; an
# empty cache is built from scratch (tools/clean-debian.sh). Needs root
# (debootstrap, chroot).
# Usage: tools/check-install-debootstrap.sh [build-dir]
# (KIRIMO_DEB=some.deb checks that package instead of one made from build-dir.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
. tools/clean-debian.sh

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "check-install-debootstrap.sh: needs root" >&2; exit 1; }
  exec sudo KIRIMO_CACHE="$cache" KIRIMO_MIRROR="$mirror" KIRIMO_DEB="${KIRIMO_DEB:-}" bash "$0" "$build"
fi
started=$(date +%s)

clean_debian_work debootstrap
fail() {
  echo "check-install-debootstrap: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$build/debootstrap-failed.png" 2>/dev/null || true; fi
  exit 1
}

echo "== the .deb on a clean Debian 12 (debootstrap minbase)"
if [ -n "${KIRIMO_DEB:-}" ]; then
  deb=$(realpath "$KIRIMO_DEB")  # a package made elsewhere, such as a release
else
  (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
  deb=$(ls "$work"/deb/kirimo_*.deb)
fi
dpkg-deb --field "$deb" Depends Recommends

clean_debian "$root"

# apt as a user runs it: dependencies and recommendations.
cp "$deb" "$root/tmp/kirimo.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update failed"; }
in_root apt-get install -y -q /tmp/kirimo.deb >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log" >&2; fail "apt could not install the package"; }
keep_downloads "$root"
installed=$(date +%s)
echo "installed with apt in $((installed - started)) s"

japanese_fonts=$(in_root fc-list :lang=ja file | sed 's/:.*//')
[ -n "$japanese_fonts" ] || fail "no font with Japanese glyphs came with the package"
echo "Japanese fonts: $(tr '\n' ' ' <<<"$japanese_fonts")"
in_root sh -c 'command -v xdg-open' >/dev/null || fail "xdg-open did not come with the package"

# A user of the clean system, with a viewer of text files as the desktop's
# default: a program that notes what it was asked to open.
in_root useradd -m -s /bin/sh user
cat >"$root/usr/local/bin/note-viewer" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >>/tmp/opened
EOF
chmod 755 "$root/usr/local/bin/note-viewer"
mkdir -p "$root/home/user/.local/share/applications" "$root/home/user/.config"
cat >"$root/home/user/.local/share/applications/note-viewer.desktop" <<'EOF'
[Desktop Entry]
Type=Application
Name=Note viewer
Exec=note-viewer %f
MimeType=text/plain;
EOF
printf '[Default Applications]\ntext/plain=note-viewer.desktop\n' >"$root/home/user/.config/mimeapps.list"
in_root chown -R user:user /home/user

clean_debian_desktop

kirimo_pid=""
start_kirimo() {
  chroot --userspec=user:user "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/user LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" /usr/bin/kirimo >>"$work/kirimo.log" 2>&1 &
  kirimo_pid=$!
  pids+=("$kirimo_pid")
}
stop_kirimo() {
  wmctrl -ic "$1"
  for _ in $(seq 100); do kill -0 "$kirimo_pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program did not end"
}
# The main window: the largest mapped window named Kirimo.
main_window() {
  local id
  for _ in $(seq 150); do
    id=$(wmctrl -lG | awk 'NF == 8 && $8 == "Kirimo" && $5 * $6 > best { best = $5 * $6; id = $1 } END { print id }')
    [ -n "$id" ] && { sleep 1; echo "$id"; return 0; }
    sleep 0.1
  done
  fail "the program showed no main window (windows: $(wmctrl -lG | tr '\n' ';'); running: $(kill -0 "$kirimo_pid" 2>/dev/null && echo yes || echo no)): $(cat "$work/kirimo.log")"
}

start_kirimo
main=$(main_window)
import -window "$main" "$work/with-font.png"

# Help, from the keyboard: F10 opens the first menu, Left the last one
# ("ヘルプ"), Home its first item.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key F10
sleep 0.3
xdotool key Left
sleep 0.3
xdotool key Home Return
for _ in $(seq 100); do [ -s "$root/tmp/opened" ] && break; sleep 0.1; done
[ -s "$root/tmp/opened" ] || fail "help reached no viewer: $(cat "$work/kirimo.log")"
grep -q '/usr/share/kirimo/Kirimo_Readme.txt$' "$root/tmp/opened" ||
  fail "the viewer was asked to open: $(cat "$root/tmp/opened")"
echo "help opened $(cat "$root/tmp/opened") in the default viewer"
stop_kirimo "$main"

# The same window without the Japanese fonts.
while read -r font; do rm -f "$root$font"; done <<<"$japanese_fonts"
in_root fc-cache -f >/dev/null 2>&1 || true
[ -z "$(in_root fc-list :lang=ja file)" ] || fail "a Japanese font is left after removing them"
start_kirimo
main=$(main_window)
import -window "$main" "$work/without-font.png"
stop_kirimo "$main"

mkdir -p "$build/debootstrap"
cp "$work/with-font.png" "$work/without-font.png" "$build/debootstrap/"
differing=$(compare -metric AE "$work/with-font.png" "$work/without-font.png" null: 2>&1 || true)
echo "pixels that differ without the Japanese fonts: $differing"
[ "${differing%%[!0-9]*}" -gt 500 ] 2>/dev/null ||
  fail "the Japanese texts look the same without a Japanese font ($differing pixels differ)"
echo "clean install checks passed in $(($(date +%s) - started)) s"
