#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64 from Debian's own qt6-base
# source, the very version this machine's Qt is, so that the host's moc, rcc
# and uic serve the cross build. Only what Kirimo uses: Core, Gui, Widgets
# and the Windows platform and style plugins, as shared libraries (DLLs that
# sit beside Kirimo.exe; see docs/DEVELOPING.md for why not static).
#
# The result is installed into a cache directory outside the clone whose name
# holds the Qt version and a hash of the recipe below, so the developer's
# machine and CI on the same machine pay the twenty-odd minutes once, and a
# changed recipe builds afresh rather than reusing a stale Qt.
#
#   bash tools/build-qt-windows.sh            builds when missing, prints the prefix
#   bash tools/build-qt-windows.sh --prefix   only prints the prefix
#   bash tools/build-qt-windows.sh --options  only prints the configure options
#
# KIRIMO_QT_WINDOWS_CACHE chooses the parent directory (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/kirimo). Nothing is fetched from anywhere
# but the Debian archive: apt reads a private sources list with the deb-src
# entries, so the system's own apt configuration is left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/tools/mingw-w64.cmake

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$host_version" ]; then
  echo "qt6-base-dev is not installed: run tools/setup.sh first" >&2
  exit 1
fi

# The recipe: anything here that changes the result changes the hash.
configure_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  # The host's tools (moc, rcc, uic, syncqt...) instead of building them.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  # The toolchain links programs statically for the core's tests; Qt's
  # DLLs and the programs built on them share the MinGW runtime DLLs.
  -DCMAKE_EXE_LINKER_FLAGS=
  # Core, Gui and Widgets only.
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_concurrent=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF
  # Debian's source leaves out the Wacom header wintab.h.
  -DFEATURE_tabletevent=OFF
  # Qt's own copies of the third-party libraries, never the MinGW sysroot's
  # (which has zlib only). No zstd for Windows: the program's resources are
  # compiled with rcc --no-zstd to match.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_zstd=OFF
)
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)
recipe_hash=$(
  {
    printf '%s\n' "$host_version" "$compiler_version" "${configure_options[@]}"
    cat "$toolchain"
  } | sha256sum | cut -c1-12
)
cache_parent=${KIRIMO_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kirimo}
prefix=$cache_parent/qt6-windows-${host_version}-${recipe_hash}
stamp=$prefix/.kirimo-complete

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
# The source offer in the zip's licenses/README.txt names these.
if [ "${1:-}" = --options ]; then
  printf '%s\n' "${configure_options[@]}"
  exit 0
fi
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

# Two clones asking at once: the second waits for the first's Qt.
mkdir -p "$cache_parent"
exec 9>"$cache_parent/.lock-${host_version}-${recipe_hash}"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache_parent/work-${host_version}-${recipe_hash}
mkdir -p "$work"
echo "Building Qt $host_version for Windows in $work (installs into $prefix)" >&2
start=$(date +%s)

# --- The source, through apt with a private sources list -------------------
. /etc/os-release
codename=${VERSION_CODENAME:?no codename in /etc/os-release}
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $codename-security main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
# apt downloads as the unprivileged _apt user, which cannot enter a cache
# under root's home.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)

upstream=${host_version%%+*}
upstream=${upstream%%-*}
source_dir=$work/qtbase-source
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  rm -rf "$work/fetch"
  mkdir -p "$work/fetch"
  apt-get "${apt_options[@]}" -qq update
  (cd "$work/fetch" && apt-get "${apt_options[@]}" -qq source "qt6-base=$host_version" >/dev/null)
  unpacked=$(find "$work/fetch" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$upstream*" | head -1)
  [ -n "$unpacked" ] || {
    echo "apt-get source did not unpack qt6-base $host_version" >&2
    exit 1
  }
  rm -rf "$source_dir"
  mv "$unpacked" "$source_dir"
  rm -rf "$work/fetch"
fi

# --- Configure, build, install ----------------------------------------------
build_dir=$work/build
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 || {
  tail -40 "$work/configure.log" >&2
  exit 1
}
jobs=${KIRIMO_QT_JOBS:-2}
cmake --build "$build_dir" --parallel "$jobs" >"$work/build.log" 2>&1 || {
  tail -60 "$work/build.log" >&2
  exit 1
}
rm -rf "$prefix"
cmake --install "$build_dir" >"$work/install.log" 2>&1 || {
  tail -40 "$work/install.log" >&2
  exit 1
}
echo "qt6-base $host_version, $(($(date +%s) - start)) s" >"$stamp"
# The source and objects are a gigabyte or more; the prefix is all later runs need.
rm -rf "$work"
echo "Qt for Windows built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
