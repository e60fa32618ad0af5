#!/usr/bin/env bash
# Builds Kirimo.exe for 64-bit Windows with MinGW-w64 and the Qt that
# tools/build-qt-windows.sh makes from Debian's sources (built first when
# missing), and lays out the portable folder a user unzips anywhere:
#
#   Kirimo.exe, Kirimo_Readme.txt, LICENSE.txt (Kirimo's, the GPL version 3)
#   licenses/ (the texts and notices of the Qt and MinGW-w64 parts, and where
#   their source is: licenses/README.txt)
#   the Qt and MinGW runtime DLLs Kirimo.exe loads, found by reading their
#   import tables rather than from a list
#   platforms/qwindows.dll, styles/qwindowsvistastyle.dll (Qt's plugins for
#   the Windows screen and the native look)
#
# every program and DLL stripped of its debugging information, and nothing
# else: Kirim.ini appears beside Kirimo.exe at its first start.
# Result: build-windows/Kirimo-<version>-windows-x64.zip, and the unpacked
# folder in build-windows/package/. Extra arguments go to cmake (the test
# command gives -DKIRIMO_WERROR=ON). Also builds the interchange checker the
# Wine journeys use, into build-windows/app/bin/, outside the package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --all
start=$(date +%s)

qt=$(bash tools/build-qt-windows.sh | tail -n1)
root=$PWD
build=$root/build-windows/app
# Qt's own toolchain file finds that Qt and the host's tools, and hands
# over to ours for the compilers. The program shares the MinGW runtime DLLs
# with Qt's rather than linking its own copy (the toolchain's -static).
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DKIRIMO_TESTS=OFF -DKIRIMO_BENCH=OFF \
  -DCMAKE_EXE_LINKER_FLAGS= "$@" >/dev/null
cmake --build "$build" -j2 --target kirimo ini_interchange

version=$(cat "$build/generated/display-version.txt")
name=Kirimo-$version-windows-x64
folder=$root/build-windows/package/$name
zip=$root/build-windows/$name.zip
rm -rf "$folder" "$zip"
cmake --install "$build" --prefix "$folder" >/dev/null
x86_64-w64-mingw32-strip "$folder/Kirimo.exe"

mkdir -p "$folder/platforms" "$folder/styles"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"

# Every DLL those import, and what those import in turn, from Qt's bin/ or
# the MinGW toolchain; the rest (KERNEL32, USER32...) are Windows' own.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
search=("$qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
imports() { x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'; }
pending=("$folder/Kirimo.exe" "$folder/platforms/qwindows.dll" "$folder/styles/qwindowsvistastyle.dll")
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$file"); do
    [ -e "$folder/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$folder/$dll"
        pending+=("$folder/$dll")
        break
      fi
    done
  done
done
# Every DLL is stripped here, the toolchain's too: Debian's MinGW runtime
# DLLs keep their debugging information (libstdc++-6.dll is 24 MB with it,
# 2 MB without), and so does a Qt built in Release mode with it. The copies
# in Qt's cache and the toolchain stay as they are.
for dll in $(find "$folder" -name '*.dll'); do
  x86_64-w64-mingw32-strip --strip-unneeded "$dll"
done

# The licences: Kirimo's own, and the texts, notices and source offer of
# what the folder ships from Qt and the MinGW-w64 toolchain (see
# licenses/README.txt, filled in here with the versions that were used).
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf LICENSE "$folder/LICENSE.txt"
mkdir -p "$folder/licenses"
crlf /usr/share/common-licenses/LGPL-3 "$folder/licenses/LGPL-3.0.txt"
crlf packaging/windows/licenses/Qt-third-party.txt "$folder/licenses/Qt-third-party.txt"
crlf /usr/share/doc/libqt6core6/copyright "$folder/licenses/Qt-copyright.txt"
crlf /usr/share/doc/qt6-translations-l10n/copyright "$folder/licenses/Qt-translations-copyright.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licenses/GCC-runtime-copyright.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$folder/licenses/MinGW-w64-copyright.txt"
version_of() { dpkg-query -W -f='${Version}' "$1"; }
source_version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
qt_version=$(version_of qt6-base-dev)
qt_upstream=${qt_version%%+*}
qt_options=$(bash tools/build-qt-windows.sh --options | paste -sd' ' | fold -s -w 72 | sed 's/^/    /; s/ *$//')
gcc_version=$(version_of gcc-mingw-w64-x86-64-posix-runtime)
notice=$(sed -e "s|@VERSION@|$version|g" -e "s|@QT_VERSION@|$qt_version|g" \
  -e "s|@QT_UPSTREAM@|${qt_upstream%%-*}|g" \
  -e "s|@QT_L10N_VERSION@|$(version_of qt6-translations-l10n)|g" \
  -e "s|@GCC_VERSION@|${gcc_version%%-*}|g" \
  -e "s|@GCC_SOURCE_VERSION@|$(source_version_of gcc-mingw-w64-x86-64-posix-runtime)|g" \
  -e "s|@MINGW_VERSION@|$(source_version_of mingw-w64-x86-64-dev)|g" \
  packaging/windows/licenses/README.txt.in)
printf '%s\n' "${notice/@QT_OPTIONS@/$qt_options}" >"$folder/licenses/README.txt.lf"
crlf "$folder/licenses/README.txt.lf" "$folder/licenses/README.txt"
rm "$folder/licenses/README.txt.lf"

(cd "$(dirname "$folder")" && zip -qr -9 "$zip" "$name")
echo "$zip: $(du -k "$zip" | cut -f1) KiB, $(find "$folder" -type f | wc -l) files, $(($(date +%s) - start)) s"
find "$folder" -type f -printf '  %P\n' | sort
