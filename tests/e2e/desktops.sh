#!/usr/bin/env bash
# The window journeys again on the other common window managers: xfwm4
# (Xfce), metacity, fluxbox and icewm, each as a fresh session with its own
# defaults (fluxbox's toolbar and icewm's taskbar reserve their room). Only
# the journeys about where the windows stand, how they stack and what
# minimising and maximising do run here; tests/e2e/journeys.sh runs them all
# on openbox.
#
#   bash tests/e2e/desktops.sh [WM...]   only these window managers
set -euo pipefail
here=$(dirname "$0")
window_journeys=(clock_stays_when_the_main_window_is_minimised message_box_over_a_topmost_main_window
  places_under_a_panel_come_out first_clock_on_the_primary_monitor
  maximise_leaves_the_main_window_as_it_is clock_over_the_main_window_at_every_start
  clock_size_kept_at_a_high_scale)
[ $# -gt 0 ] || set -- xfwm4 metacity fluxbox icewm
status=0
for wm in "$@"; do
  echo "== $wm"
  E2E_WM=$wm bash "$here/journeys.sh" "${window_journeys[@]}" || status=1
done
exit "$status"
