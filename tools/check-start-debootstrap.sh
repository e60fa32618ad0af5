#!/usr/bin/env bash
# The README's first command on a clean Debian 12, as a new user runs it:
# `bash tools/start.sh` in a minimal system made by debootstrap (as root
# there, so apt needs no sudo), with this source tree copied in. It must set
# up, build and show the main window, and what it installs must stay small:
# the packages and megabytes it brought in are printed, and more than
# KIRIMO_START_MAX_MB (default 400) megabytes of downloads fail the check.
# The set-up must not drag in the test lab (Wine, MinGW, the desktops the
# journeys drive, clang...), nor the build build the tests.
#
# The result is kept in KIRIMO_CACHE under a hash of what decides it (the
# set-up, start and build scripts, CMakeLists.txt and this check); the next
# run with the same hash prints the kept figures instead of doing it again.
# KIRIMO_START_FORCE=1 runs it anyway. Needs root (debootstrap, chroot).
# Usage: tools/check-start-debootstrap.sh [output-dir] (default build/start-debootstrap)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/start-debootstrap}")
. tools/clean-debian.sh
max_mb=${KIRIMO_START_MAX_MB:-400}

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "check-start-debootstrap.sh: needs root" >&2; exit 1; }
  exec sudo KIRIMO_CACHE="$cache" KIRIMO_MIRROR="$mirror" KIRIMO_START_MAX_MB="$max_mb" \
    KIRIMO_START_FORCE="${KIRIMO_START_FORCE:-}" bash "$0" "$out"
fi

hash=$(cat tools/setup.sh tools/start.sh tools/build.sh tools/clean-debian.sh CMakeLists.txt "$0" |
  sha256sum | cut -c1-16)
stamp=$cache/start-$hash.txt
echo "== tools/start.sh on a clean Debian 12 (debootstrap minbase)"
if [ -s "$stamp" ] && [ -z "${KIRIMO_START_FORCE:-}" ]; then
  cat "$stamp"
  echo "(kept from an earlier run with the same set-up, $stamp)"
  exit 0
fi
started=$(date +%s)

clean_debian_work start
fail() {
  echo "check-start-debootstrap: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then mkdir -p "$out" && import -window root "$out/failed.png" 2>/dev/null || true; fi
  exit 1
}

clean_debian "$root"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
# sudo is not there, as on a fresh system where the user is root; apt's
# package lists are, as after the installer.
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update failed"; }
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/before"
df_before=$(du -sxm "$root" | cut -f1)

# The tree as a clone holds it: what git tracks, and new files not yet
# committed, without the build directories.
mkdir -p "$root/src/kirimo"
git ls-files -z --cached --others --exclude-standard | grep -zv '^build' |
  xargs -0 cp --parents -t "$root/src/kirimo"

clean_debian_desktop

# The command itself; it ends by starting the program, which stays.
chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 DISPLAY="$DISPLAY" bash -c 'cd /src/kirimo && exec bash tools/start.sh' >"$work/start.log" 2>&1 &
start_pid=$!
pids+=("$start_pid")
main=""
for _ in $(seq 9000); do  # up to 15 minutes: downloads and the build
  main=$(wmctrl -lG 2>/dev/null | awk 'NF == 8 && $8 == "Kirimo" && $5 * $6 > best { best = $5 * $6; id = $1 } END { print id }' || true)
  [ -n "$main" ] && break
  kill -0 "$start_pid" 2>/dev/null || { tail -40 "$work/start.log" >&2; fail "tools/start.sh ended without a window"; }
  sleep 0.1
done
[ -n "$main" ] || { tail -40 "$work/start.log" >&2; fail "no main window within 15 minutes"; }
shown=$(date +%s)
sleep 1
mkdir -p "$out"
import -window "$main" "$out/main-window.png"
colours=$(identify -format '%k' "$out/main-window.png")
[ "$colours" -gt 50 ] || fail "the main window is nearly blank ($colours colours)"
keep_downloads "$root"

# What the set-up brought in: the packages it installed, their downloads
# and their installed size, from apt's own records.
in_root dpkg-query -W -f='${Package}\n' | sort >"$work/after"
comm -13 "$work/before" "$work/after" >"$out/packages.txt"
count=$(wc -l <"$out/packages.txt")
download=$(in_root apt-cache show --no-all-versions $(cat "$out/packages.txt") |
  awk '/^Size:/ { s += $2 } END { printf "%.0f", s / 1048576 }')
installed=$(in_root dpkg-query -W -f='${Installed-Size}\n' $(cat "$out/packages.txt") |
  awk '{ s += $1 } END { printf "%.0f", s / 1024 }')
tests_built=$(find "$root/src/kirimo/build/bin" -maxdepth 1 -type f -executable -printf '%f\n' | grep -v '^kirimo$' | tr '\n' ' ' || true)
lab=$(grep -xE 'wine64|wine|g\+\+-mingw-w64.*|clang-14|weston|xfce4-panel|copyq|debootstrap|xvfb|libgtest-dev|librapidcheck-dev|libbenchmark-dev' "$out/packages.txt" | tr '\n' ' ' || true)
{
  echo "tools/start.sh on a clean Debian 12: $count packages, $download MB downloaded, $installed MB installed"
  echo "  main window shown after $((shown - started)) s (with the tree's unpacking); screenshot $out/main-window.png"
  echo "  the tree grew from $df_before MB to $(du -sxm "$root" | cut -f1) MB (with the build)"
} | tee "$work/figures"
[ -z "$tests_built" ] || fail "start.sh built more than the program: $tests_built"
[ -z "$lab" ] || fail "start.sh installed the test lab: $lab"
[ "$download" -le "$max_mb" ] || fail "start.sh downloads $download MB, more than $max_mb MB"
cp "$work/figures" "$stamp"
