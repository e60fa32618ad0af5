#!/usr/bin/env bash
# The Windows program, Kirimo.exe from the portable package that
# tools/package-windows.sh lays out, driven under Wine on the X journeys'
# desktop (Xvfb, openbox, trayer): the journeys in wine/journeys/, with the
# helpers of wine/helpers.sh over desktop.sh's. Screenshots and failure logs
# go to build-windows/e2e/.
#
#   bash tests/e2e/wine.sh [PATTERN]   only the journeys whose name matches
#   WINEDEBUG=+systray bash tests/e2e/wine.sh ...   Wine's traces (quiet by
#       default) go with the program's output, kept when a journey fails
#
# One Wine prefix for the run, made here and removed at the end; every Wine
# process is time-limited (each journey's, and this whole script's when run
# by tools/test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
start=$(date +%s)

package=$(find "$root/build-windows/package" -mindepth 1 -maxdepth 1 -type d -name 'Kirimo-*-windows-x64' 2>/dev/null | sort | tail -n1)
[ -n "$package" ] && [ -f "$package/Kirimo.exe" ] || {
  echo "no Windows package: run tools/package-windows.sh first" >&2
  exit 1
}
export WINE_PACKAGE=$package
export WINE_TOOLS=$root/build-windows/app/bin
[ -f "$WINE_TOOLS/ini_interchange.exe" ] || {
  echo "no ini_interchange.exe in $WINE_TOOLS: run tools/package-windows.sh first" >&2
  exit 1
}

# A Japanese Windows, as the program's users have: code page 932 is then
# the ANSI code page of the profile functions. tools/setup.sh makes the
# locale; without it Wine would run as an English Windows.
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  export WINE_LOCALE=ja_JP.UTF-8
else
  echo "ja_JP.UTF-8 locale missing (tools/setup.sh makes it)" >&2
  exit 1
fi

# A private prefix, quiet, without the Mono and Gecko installers or desktop
# menu entries, made without a display (no dialogs to wait on).
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/kirimo-wine-prefix.XXXXXX)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINE=$wine WINESERVER=$wineserver
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
(
  unset DISPLAY WAYLAND_DISPLAY
  export LC_ALL=$WINE_LOCALE
  timeout 300 "$wine" wineboot --init >/dev/null 2>&1
  timeout 60 "$wineserver" -w
) || {
  echo "wineboot did not make the prefix" >&2
  exit 1
}
echo "Wine prefix made in $(($(date +%s) - start)) s"

# The program runs from a folder whose path has Japanese and a space in it,
# as a user's desktop or documents folder may: the settings file, the
# command line that opens the guide and Windows' own readers all go by it.
export E2E_TMPDIR="/tmp/キリモ テスト"
mkdir -p "$E2E_TMPDIR"
export E2E_OUT=$root/build-windows/e2e
export E2E_HELPERS=$root/tests/e2e/wine/helpers.sh
export E2E_JOURNEYS=$root/tests/e2e/wine/journeys
status=0
bash "$root/tests/e2e/journeys.sh" "$@" || status=$?
rmdir "$E2E_TMPDIR" 2>/dev/null || true
echo "wine: journeys took $(($(date +%s) - start)) s"
exit $status
