# Copies of the program that would share one Kirim.ini refuse each other,
# whatever folders they start from; copies with files of their own run side
# by side and keep their memos apart.

# install_prefix PREFIX: the program installed into PREFIX, as a package or
# a user's own build installs it (bin/, share/kirimo/).
install_prefix() {
  cmake --install "${E2E_BUILD:-$E2E_ROOT/build}" --prefix "$1" >"$work/install.log" 2>&1 ||
    fail "cmake --install into $1: $(cat "$work/install.log")"
}

# start_readonly DIR: the portable copy in DIR started where DIR cannot be
# written, as a folder on a disc or in a system directory is for a user: a
# read-only view of DIR, in a mount namespace of the program's own (root
# could write anywhere else).
start_readonly() {
  unshare -m --propagation private -- sh -c \
    'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$1/kirimo"' sh "$1" \
    >>"$work/kirimo.log" 2>&1 &
  kirimo_pid=$!
}

# memo_copy DIR STAMP TITLE CONTENT: a portable copy in DIR whose Kirim.ini,
# installed at STAMP (a file of years ago: files made within one minute
# would share their stamp), holds one memo, entered as a person does, and
# is then made read-only.
memo_copy() {
  local dir=$1 stamp=$2 title=$3 content=$4
  mkdir -p "$dir"
  install_program "$dir"
  printf '[MyData]\r\nHIDUKE=%s\r\n' "$stamp" >"$dir/Kirim.ini"
  start_kirimo "$dir/kirimo"
  wait_main >/dev/null
  enter_memo "メモ１" "$title" "$content"
  wmctrl -ic "$(wait_window Kirimo)"
  wait_exit || fail "exit status $?"
  chmod a-w "$dir/Kirim.ini"
}

# Two installed copies of one user (the system's and one in ~/.local) use
# the user's one Kirim.ini: the second is refused. So is a portable copy
# whose folder cannot be written, which uses that file too.
installed_copies_refuse_each_other() {
  start_desktop installed-twice
  install_prefix "$work/usr"
  install_prefix "$HOME/.local"
  ini_file=$HOME/.config/Kirimo/Kirim.ini
  start_kirimo "$work/usr/bin/kirimo"
  local main
  main=$(wait_main)
  [ -f "$ini_file" ] || fail "no Kirim.ini in the user's directory"
  refuse_second_copy start_kirimo "$HOME/.local/bin/kirimo"
  refuse_second_copy start_readonly "$work/app"
  [ ! -e "$work/app/Kirim.ini" ] || fail "the read-only folder got a Kirim.ini"
  wmctrl -ic "$main"
  wait_exit || fail "exit status $?"
  stop_desktop
}

# A portable copy with a read-only Kirim.ini keeps its memos in a copy of
# its own, beside an installed copy that runs meanwhile with the user's
# file: neither sees the other's memos, and neither refuses the other.
installed_and_read_only_portable_apart() {
  start_desktop installed-portable
  memo_copy "$work/app" 21/02/03/04:05 "mine" "portable-1"
  install_prefix "$work/usr"
  start_kirimo "$work/usr/bin/kirimo"
  local installed=$kirimo_pid
  wait_main >/dev/null
  enter_memo "メモ１" "inst" "installed-1"

  start_kirimo "$work/app/kirimo"
  local portable=$kirimo_pid
  wait_main >/dev/null || fail "the portable copy did not start beside the installed one"
  no_message
  on_screen "push button" "mine" Kirimo || fail "the portable copy does not show its own memo"
  ! on_screen "push button" "inst" Kirimo || fail "the portable copy shows the installed copy's memo"
  click "push button" "mine" Kirimo
  wait_clipboard "portable-1"
  shot side-by-side
  wmctrl -ic "$(wait_window Kirimo)"
  wait_exit || fail "exit status $?"

  kirimo_pid=$installed
  on_screen "push button" "inst" Kirimo || fail "the installed copy lost its memo"
  wmctrl -ic "$(wait_window Kirimo)"
  wait_exit || fail "exit status $?"
  [ "$(find "$HOME/.config/Kirimo" -name Kirim.ini | wc -l)" -eq 2 ] ||
    fail "not two files in the user's directory: $(find "$HOME/.config/Kirimo")"
  [ -n "$portable" ]
  stop_desktop
}

# Two portable folders, each with its own read-only Kirim.ini, run at the
# same time, each with its own memos, start after start.
read_only_portable_folders_apart() {
  start_desktop two-read-only
  memo_copy "$work/app" 21/02/03/04:05 "one" "first-1"
  memo_copy "$work/app2" 22/03/04/05:06 "two" "second-2"
  local round first
  for round in 1 2; do
    start_kirimo "$work/app/kirimo"
    first=$kirimo_pid
    wait_main >/dev/null
    on_screen "push button" "one" Kirimo || fail "round $round: the first folder does not show its memo"
    start_kirimo "$work/app2/kirimo"
    wait_main >/dev/null || fail "round $round: the second folder did not start beside the first"
    no_message
    on_screen "push button" "two" Kirimo || fail "round $round: the second folder does not show its memo"
    ! on_screen "push button" "one" Kirimo || fail "round $round: the second folder shows the first one's memo"
    click "push button" "two" Kirimo
    wait_clipboard "second-2"
    wmctrl -ic "$(wait_window Kirimo)"
    wait_exit || fail "exit status $?"
    kirimo_pid=$first
    wmctrl -ic "$(wait_window Kirimo)"
    wait_exit || fail "exit status $?"
  done
  stop_desktop
}

journeys+=(installed_copies_refuse_each_other installed_and_read_only_portable_apart read_only_portable_folders_apart)
