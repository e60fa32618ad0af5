#!/usr/bin/env bash
# Installs Kirimo the two ways a user gets it and checks the result: with
# `cmake --install` into a temporary prefix, and from the .deb that
# `cpack -G DEB` makes, unpacked into a fresh directory tree. Both must hold
# the program, the user guide, the icons, a valid desktop entry and a valid
# AppStream record (the .deb also its copyright file and changelog, and no
# error from lintian), and the installed program must keep Kirim.ini in the
# configuration directory of whoever runs it (root and an ordinary user),
# from a system prefix and from one the user owns, while a portable folder
# keeps it beside the program. Usage: tools/check-install.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
# Readable by the unprivileged user of the start checks.
chmod 755 "$work"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

check_tree() {  # root of an installed tree (holding bin/ and share/)
  local root=$1
  local files=(bin/kirimo share/kirimo/Kirimo_Readme.txt share/applications/jp.kirimo.Kirimo.desktop
    share/metainfo/jp.kirimo.Kirimo.metainfo.xml share/icons/hicolor/scalable/apps/kirimo.svg)
  for size in 16 22 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/kirimo.png")
  done
  for f in "${files[@]}"; do
    [ -f "$root/$f" ] || { echo "missing: $f" >&2; return 1; }
  done
  desktop-file-validate "$root/share/applications/jp.kirimo.Kirimo.desktop"
  appstreamcli validate --no-net --explain "$root/share/metainfo/jp.kirimo.Kirimo.metainfo.xml"
}

# run_as USER PROGRAM: starts PROGRAM as USER with a home of its own, ends it
# as a logout would; the home is left in $home.
home=""
run_as() {
  local user=$1 program=$2 run=$work/run-$RANDOM
  mkdir -p "$run/home" "$run/runtime"
  chmod 700 "$run/runtime"
  local as_user=()
  if [ "$user" != "$(id -un)" ]; then
    chown -R "$user:$(id -gn "$user")" "$run"
    as_user=(setpriv --reuid="$user" --regid="$(id -gn "$user")" --clear-groups)
  fi
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$run/home" XDG_RUNTIME_DIR="$run/runtime" \
    xvfb-run -a bash -c '"$1" & pid=$!; sleep 4; kill -TERM $pid; wait $pid' _ "$program"
  home=$run/home
}

# An installed copy keeps Kirim.ini in the user's configuration directory,
# whoever runs it (root too, who could write beside it) and wherever it is
# installed (a prefix the user owns too).
check_settings_home() {  # root of an installed tree, user
  local root=$1 user=$2
  run_as "$user" "$root/bin/kirimo"
  if [ -e "$root/bin/Kirim.ini" ]; then
    echo "Kirim.ini was written beside the installed program, run by $user" >&2
    return 1
  fi
  grep -q '^HIDUKE=' "$home/.config/Kirimo/Kirim.ini" || {
    echo "no Kirim.ini with its stamp in $user's configuration directory" >&2
    return 1
  }
  echo "Kirim.ini kept in $user's configuration directory"
}

# A portable folder (the program and its guide side by side) keeps it beside
# the program.
check_portable() {  # the installed tree to take the program from, user
  local root=$1 user=$2 folder=$work/portable-$RANDOM
  mkdir -p "$folder"
  cp "$root/bin/kirimo" "$root/share/kirimo/Kirimo_Readme.txt" "$folder/"
  [ "$user" = "$(id -un)" ] || chown -R "$user:$(id -gn "$user")" "$folder"
  run_as "$user" "$folder/kirimo"
  grep -q '^HIDUKE=' "$folder/Kirim.ini" || {
    echo "the portable copy did not keep Kirim.ini beside itself" >&2
    return 1
  }
  [ ! -e "$home/.config/Kirimo" ] || {
    echo "the portable copy wrote into the user's configuration directory" >&2
    return 1
  }
  echo "Kirim.ini kept beside the portable copy"
}

# Root, and an ordinary user where the check can become one.
users=("$(id -un)")
[ "$(id -u)" -ne 0 ] || users+=(nobody)

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
for user in "${users[@]}"; do check_settings_home "$work/prefix" "$user"; done
check_portable "$work/prefix" "${users[-1]}"

echo "== cmake --install into a prefix the user owns (as ~/.local)"
cmake --install "$build" --prefix "$work/own" >/dev/null
[ "${users[-1]}" = "$(id -un)" ] || chown -R "${users[-1]}:$(id -gn "${users[-1]}")" "$work/own"
check_settings_home "$work/own" "${users[-1]}"

echo "== cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/kirimo_*.deb)
dpkg-deb --field "$deb" Package Version Depends Suggests
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr"
# What Debian asks of every package: its licence and its history, and
# nothing lintian counts as an error.
for f in copyright changelog.gz; do
  [ -f "$work/root/usr/share/doc/kirimo/$f" ] || { echo "missing in the .deb: usr/share/doc/kirimo/$f" >&2; exit 1; }
done
gzip -t "$work/root/usr/share/doc/kirimo/changelog.gz"
lintian_ok=yes
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || lintian_ok=no
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$lintian_ok" = yes ] || { echo "lintian reports errors in $(basename "$deb")" >&2; exit 1; }
echo "lintian: no errors"
for user in "${users[@]}"; do check_settings_home "$work/root/usr" "$user"; done
echo "install checks passed: $(basename "$deb")"
