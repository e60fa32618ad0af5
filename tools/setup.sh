#!/usr/bin/env bash
# Installs the Debian packages Kirimo needs. Does nothing when they are all
# present.
#
#   bash tools/setup.sh          what building and running the program needs
#                                (tools/start.sh)
#   bash tools/setup.sh --all    that and the test lab: test libraries, MinGW
#                                and Wine, the desktops, tray hosts, clipboard
#                                histories and clean-system checks the test
#                                command drives (tools/test.sh)
#
# The first list is kept small on purpose: a user who only wants the program
# should not download a gigabyte of test tools. tools/check-start-debootstrap.sh
# measures it on a clean Debian 12.
set -euo pipefail

packages=(
  g++ cmake make
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl1-mesa-dev
  # The fixed windows' window manager hints on X11.
  libxcb1-dev pkg-config
  # The paste of a recalled memo into the focused program on X11 (XTest).
  libxcb-xtest0-dev
  # Running it: Qt's X11 and Wayland plugins (Qt only recommends them) and
  # a font with Japanese glyphs, without which every caption is boxes.
  qt6-qpa-plugins fonts-ipafont-gothic
)
if [ "${1:-}" = --all ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
    g++-mingw-w64-x86-64-posix wine64 googletest
    # The fuzz targets (tools/fuzz.sh).
    clang-14 libclang-rt-14-dev
    # The journeys on a real X desktop (tests/e2e/).
    xvfb xauth x11-utils x11-xserver-utils xclip imagemagick openbox wmctrl xdotool dbus-x11
    # ... read through the accessibility bus, as a screen reader does.
    at-spi2-core python3-pyatspi
    # Native Wayland without X (tests/e2e/wayland.sh): a headless compositor, a
    # seat module built against it, the clipboard tools.
    weston qt6-wayland wl-clipboard libweston-10-dev
    # The install checks and the tray on a real desktop (tools/check-*.sh),
    # and Debian's own checker of the .deb.
    desktop-file-utils appstream dpkg-dev trayer lintian
    # A tray host that draws the icon's menu itself (StatusNotifierItem): the
    # Xfce panel's systray plugin.
    xfce4-panel xfconf
    # The .deb and the set-up on a clean Debian (tools/check-*-debootstrap.sh).
    debootstrap
    # The clipboard histories the program must sit beside (journeys/histories.sh).
    copyq xfce4-clipman parcellite
    # A real XSMP session manager, whose checkpoint and logout the program must
    # survive (journeys/session.sh): xsm.
    x11-session-utils
    # Qt for Windows from Debian's qt6-base source (tools/build-qt-windows.sh:
    # apt-get source unpacks with dpkg-source; the host's Qt tools serve the
    # cross build), the portable zip, and a Japanese locale for Wine.
    ninja-build xz-utils zip locales
    # Another program's text field for the shortcut and paste journeys.
    zenity
    # A real screen locker of the journeys' session bus, which Kirimo locks
    # again with (journeys/relock.sh).
    mate-screensaver
    # The window journeys again on the other common window managers
    # (tests/e2e/desktops.sh).
    xfwm4 metacity fluxbox icewm
  )
elif [ $# -gt 0 ]; then
  echo "usage: tools/setup.sh [--all]" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine runs Kirimo.exe as on a Japanese Windows (code page 932) only when
# the Unix locale exists.
if [ "${1:-}" = --all ] && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "Making the ja_JP.UTF-8 locale"
  "${sudo[@]}" localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
