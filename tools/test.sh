#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs every test: the whole
# suite, the install checks (the .deb and lintian; the .deb and
# tools/start.sh on a clean Debian 12), then the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the decoder's fuzz
# test earns its keep, then the core's tests built for Windows and run under
# Wine, the Windows program built, packaged (its zip's licences and stripped
# DLLs checked) and driven under Wine, a minute of fuzzing per target, and
# last the journeys on a real X desktop (the window journeys on five window
# managers) and the smoke test on native Wayland.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --all
bash tools/build.sh --all -DKIRIMO_WERROR=ON
ctest --test-dir build -j2 --output-on-failure
# Installed with cmake --install and from the .deb: files, validators, and
# Kirim.ini in the user's configuration directory.
bash tools/check-install.sh build
# The .deb installed with apt on a clean Debian 12: Japanese glyphs and help.
bash tools/check-install-debootstrap.sh build
# The README's first command on a clean Debian 12: only what building and
# running needs, only the program built, and its main window shown.
bash tools/check-start-debootstrap.sh build/start-debootstrap
# On a real X desktop with a tray: the icon docks and answers its clicks.
bash tools/check-tray-desktop.sh build build/tray-shots

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIRIMO_WERROR=ON \
  -DKIRIMO_SANITIZE=ON -DKIRIMO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j2 --target settings_tests cipher_tests gui_tests
ctest --test-dir build-sanitize -j2 --output-on-failure

bash tools/test-windows.sh
# The whole program for Windows: Qt built from Debian's source when its cache
# is missing, the portable zip, and Kirimo.exe from it driven under Wine.
bash tools/package-windows.sh -DKIRIMO_WERROR=ON
# The zip as it is downloaded: licences and notices, no debugging information.
bash tools/check-windows-zip.sh
timeout 1800 bash tests/e2e/wine.sh

# The settings reader and writer and the cipher against arbitrary input.
bash tools/fuzz.sh 60

# Last, the program itself on a real X desktop, as a person uses it, and
# its windows again on xfwm4, metacity, fluxbox and icewm.
bash tests/e2e/journeys.sh
bash tests/e2e/desktops.sh
# Native Wayland with no X server at all: a memo entered, recalled, kept.
bash tests/e2e/wayland.sh
