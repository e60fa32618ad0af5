#!/usr/bin/env bash
# Kirimo as a person uses it, on a real X desktop (openbox unless E2E_WM
# says another window manager) and the
# accessibility bus. Each file in journeys/ adds its journeys; each journey
# runs from a fresh directory and leaves screenshots in build/e2e/.
#
#   bash tests/e2e/journeys.sh [PATTERN...]   only the journeys whose name
#                                             holds one of the patterns
#   E2E_WM=xfwm4 bash tests/e2e/journeys.sh   on another window manager
#                                             (see desktop.sh)
. "$(dirname "$0")/desktop.sh"
# Another program under the same journeys' rules (tests/e2e/wine.sh): its
# own helpers over desktop.sh's, its own folder of journeys.
if [ -n "${E2E_HELPERS:-}" ]; then
  # shellcheck source=/dev/null
  . "$E2E_HELPERS"
fi

journeys=()
for file in "${E2E_JOURNEYS:-$(dirname "$0")/journeys}"/*.sh; do
  # shellcheck source=/dev/null
  . "$file"
done

passed=0
failed=0
run() {
  # Not as an if's condition, where bash would ignore set -e in the journey.
  local status
  set +e
  (set -e; "$@")
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then passed=$((passed + 1)); echo "ok   $1"; else failed=$((failed + 1)); echo "FAIL $1"; fi
}

[ $# -gt 0 ] || set -- ""
for name in "${journeys[@]}"; do
  for pattern in "$@"; do
    if [[ "$name" == *$pattern* ]]; then
      run "$name"
      break
    fi
  done
done
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
