#!/usr/bin/env bash
# Builds Kirimo.exe for 64-bit Windows with MinGW-w64 and the Qt that
# tools/build-qt-windows.sh makes from Debian's sources (built first when
# missing), and lays out the portable folder a user unzips anywhere:
#
#   Kirimo.exe, Kirimo_Readme.txt
#   the Qt and MinGW runtime DLLs Kirimo.exe loads, found by reading their
#   import tables rather than from a list
#   platforms/qwindows.dll, styles/qwindowsvistastyle.dll (Qt's plugins for
#   the Windows screen and the native look)
#
# and nothing else: Kirim.ini appears beside Kirimo.exe at its first start.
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
# Only shared libraries of ours are stripped: the toolchain's come stripped.
for dll in "$folder"/Qt6*.dll "$folder"/platforms/*.dll "$folder"/styles/*.dll; do
  x86_64-w64-mingw32-strip --strip-unneeded "$dll"
done

(cd "$(dirname "$folder")" && zip -qr -9 "$zip" "$name")
echo "$zip: $(du -k "$zip" | cut -f1) KiB, $(find "$folder" -type f | wc -l) files, $(($(date +%s) - start)) s"
find "$folder" -type f -printf '  %P\n' | sort
