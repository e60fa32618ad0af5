# A clean Debian 12 for the checks that install on one
# (tools/check-install-debootstrap.sh, tools/check-start-debootstrap.sh);
# sourced, not run. Needs root (debootstrap, chroot).
#
# The minimal system debootstrap makes, and apt's downloads, are kept in
# KIRIMO_CACHE (outside the clone, /var/cache/kirimo by default) and used
# again on the next run; an empty cache is built from scratch.
cache=${KIRIMO_CACHE:-/var/cache/kirimo}
mirror=${KIRIMO_MIRROR:-http://deb.debian.org/debian}
suite=bookworm

# clean_debian_work NAME: a work folder of one check under /var/tmp, with
# `root` the tree's place in it and `pids` the processes to end at exit; all
# of it goes when the check ends, never past the tree's own file system,
# should a mount have stayed.
clean_debian_work() {
  work=$(mktemp -d "/var/tmp/kirimo-$1.XXXXXX")
  root=$work/root
  pids=()
  trap clean_debian_cleanup EXIT
}
clean_debian_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  umount -l "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$work"
}

# clean_debian_desktop: an X desktop outside the tree (Xvfb and openbox,
# ended with the work folder); a program inside the tree reaches it through
# its abstract socket, which a chroot shares. Exports DISPLAY.
clean_debian_desktop() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do wmctrl -l >/dev/null 2>&1 && break; sleep 0.1; done
}

# clean_debian ROOT: a fresh tree in ROOT (which must not exist), its /proc
# mounted (the caller unmounts it), apt pointed at Debian's archive with the
# cached downloads in place. Logs go beside ROOT.
clean_debian() {
  local root=$1 work
  work=$(dirname "$root")
  mkdir -p "$cache/archives"
  local tree="$cache/$suite-minbase.tar"
  if [ ! -s "$tree" ]; then
    debootstrap --variant=minbase "$suite" "$work/fresh" "$mirror" >"$work/debootstrap.log" 2>&1 ||
      { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
    tar -C "$work/fresh" -cf "$tree.part" . && mv "$tree.part" "$tree"
    rm -rf --one-file-system "$work/fresh"
  fi
  mkdir "$root"
  tar -C "$root" -xf "$tree"
  # The archive the package was built against, with its updates.
  cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
SOURCES
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # A tree thrown away afterwards: dpkg need not sync every file it unpacks.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
  mount -t proc proc "$root/proc"
  cp "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
}

# keep_downloads ROOT: what apt fetched into the tree, for the next run.
keep_downloads() {
  cp -n "$1"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null || true
}
