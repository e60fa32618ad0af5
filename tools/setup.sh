#!/usr/bin/env bash
# Installs the Debian packages Kirimo needs to build, test and run.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  g++ cmake make
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl1-mesa-dev
  # The fixed windows' window manager hints on X11.
  libxcb1-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  g++-mingw-w64-x86-64-posix wine64 googletest
  # The fuzz targets (tools/fuzz.sh).
  clang-14 libclang-rt-14-dev
  fonts-ipafont-gothic
  # The journeys on a real X desktop (tests/e2e/).
  xvfb xauth x11-utils x11-xserver-utils xclip imagemagick openbox wmctrl xdotool dbus-x11
  # ... read through the accessibility bus, as a screen reader does.
  at-spi2-core python3-pyatspi
  # Native Wayland without X (tests/e2e/wayland.sh): a headless compositor, a
  # seat module built against it, the clipboard tools.
  weston qt6-wayland wl-clipboard libweston-10-dev pkg-config
  # The install checks and the tray on a real desktop (tools/check-*.sh).
  desktop-file-utils appstream dpkg-dev trayer
  # A tray host that draws the icon's menu itself (StatusNotifierItem): the
  # Xfce panel's systray plugin.
  xfce4-panel xfconf
  # The .deb on a clean Debian (tools/check-install-debootstrap.sh).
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
)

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
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "Making the ja_JP.UTF-8 locale"
  "${sudo[@]}" localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
