#!/usr/bin/env bash
# as_ordinary_user.sh PROGRAM GTEST_FILTER: the test program's tests that
# need the system to refuse a read or a write (a read-only program folder, an
# unreadable Kirim.ini). Root may read and write anything, and there they
# could only skip; run as root, the tests run here as the ordinary user
# nobody, with a HOME of their own. A skipped test fails: it proved nothing.
set -euo pipefail
program=$1
filter=$2
run=("$program" "--gtest_filter=$filter")
home=""
if [ "$(id -u)" -eq 0 ]; then
  home=$(mktemp -d /tmp/kirimo-ordinary-user.XXXXXX)
  chown nobody "$home"
  run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
    env HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR=/tmp "${run[@]}")
fi
status=0
out=$("${run[@]}" 2>&1) || status=$?
[ -n "$home" ] && rm -rf "$home"
printf '%s\n' "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "tests skipped as $(id -un)${home:+ (run as nobody)}: nothing proved" >&2
  exit 1
fi
grep -q '^\[  PASSED  \] [1-9]' <<<"$out" || { echo "no test ran for '$filter'" >&2; exit 1; }
