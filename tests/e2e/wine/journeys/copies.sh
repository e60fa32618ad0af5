# Copies of Kirimo.exe that would share one Kirim.ini refuse each other,
# whatever spelling of their folder they were started through.

# wine_start PATH: Kirimo.exe started by Wine through this Windows path.
wine_start() {
  (cd "$work" && exec "$wine" "$1") >>"$work/kirimo.log" 2>&1 &
  kirimo_pid=$!
}

# read_only_views DIR... -- COMMAND...: in place of the calling subshell,
# COMMAND run where the folders DIR
# cannot be written, as Program Files cannot for a user: read-only views of
# them, in a mount namespace of its own (root could write anywhere else).
read_only_views() {
  local dirs=()
  while [ "$1" != -- ]; do dirs+=("$1"); shift; done
  shift
  # In place of the (sub)shell that runs it: the program keeps its id.
  exec unshare -m --propagation private -- sh -c '
    while [ "$1" != -- ]; do mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 1; shift; done
    shift; exec "$@"' sh "${dirs[@]}" -- "$@"
}

# wine_start_readonly DIR...: Kirimo.exe of the first DIR started where none
# of them can be written. Wine's server opens and makes the files for its
# programs, so it runs with the same views (started by the journey first).
wine_start_readonly() {
  (cd "$work" && read_only_views "$@" -- "$wine" "$1/Kirimo.exe") >>"$work/kirimo.log" 2>&1 &
  kirimo_pid=$!
}

# The folder started again through another spelling of its path (Windows
# paths are blind to case): refused.
wine_same_folder_through_another_case_refused() {
  start_desktop wine-other-case
  start_kirimo
  local main
  main=$(wait_main)
  sleep 1
  refuse_second_copy wine_start "$(winpath "$work/app/Kirimo.exe" | tr '[:lower:]' '[:upper:]')"
  wmctrl -ic "$main"
  wait_exit || true
  stop_desktop
}

# Two folders the user cannot write (Program Files and Program Files (x86))
# both keep Kirim.ini in %LOCALAPPDATA%\Kirimo: the second is refused.
wine_read_only_folders_share_the_users_file() {
  start_desktop wine-read-only
  local pf="$work/Program Files/Kirimo" pf86="$work/Program Files (x86)/Kirimo" main
  mkdir -p "$pf" "$pf86"
  install_program "$pf"
  install_program "$pf86"
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  read_only_views "$pf" "$pf86" -- "$wineserver" -f -p >>"$work/kirimo.log" 2>&1 &
  desktop_pids+=($!)
  sleep 2
  wine_start_readonly "$pf" "$pf86"
  main=$(wait_main)
  sleep 1
  ini_file=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Kirimo/Kirim.ini' | head -n1)
  [ -n "$ini_file" ] || fail "no Kirim.ini in %LOCALAPPDATA%\\Kirimo"
  refuse_second_copy wine_start_readonly "$pf86" "$pf"
  [ ! -e "$pf/Kirim.ini" ] && [ ! -e "$pf86/Kirim.ini" ] || fail "a read-only folder got a Kirim.ini"
  wmctrl -ic "$main"
  wait_exit || true
  # The prefix serves the whole run: the next journey starts without it.
  rm -rf "$(dirname "$ini_file")"
  stop_desktop
}

journeys+=(wine_same_folder_through_another_case_refused wine_read_only_folders_share_the_users_file)
