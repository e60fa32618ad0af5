#!/usr/bin/env bash
# Checks the portable zip that tools/package-windows.sh made, as a user
# downloads it: Kirimo's licence and the licences, notices and source offer
# of the Qt and MinGW-w64 parts it ships are in it, filled in, and no program
# or DLL in it carries debugging information (a third of the download
# before, for nobody's use).
# Usage: tools/check-windows-zip.sh [zip] (default: the newest in build-windows/)
set -euo pipefail
cd "$(dirname "$0")/.."
zip=${1:-$(ls -t build-windows/Kirimo-*-windows-x64.zip 2>/dev/null | head -n1)}
[ -f "$zip" ] || { echo "check-windows-zip: no zip (run tools/package-windows.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
failed=0
fail() { echo "check-windows-zip: $*" >&2; failed=1; }

for f in LICENSE.txt licenses/README.txt licenses/LGPL-3.0.txt licenses/Qt-third-party.txt \
  licenses/Qt-copyright.txt licenses/Qt-translations-copyright.txt \
  licenses/GCC-runtime-copyright.txt licenses/MinGW-w64-copyright.txt; do
  [ -s "$folder/$f" ] || fail "missing or empty: $f"
done
if [ -s "$folder/LICENSE.txt" ]; then
  grep -q 'GNU GENERAL PUBLIC LICENSE' "$folder/LICENSE.txt" || fail "LICENSE.txt is not the GPL"
fi
notice=$folder/licenses/README.txt
if [ -s "$notice" ]; then
  ! grep -q '@[A-Z_]*@' "$notice" || fail "licenses/README.txt has unfilled fields: $(grep -o '@[A-Z_]*@' "$notice" | sort -u | tr '\n' ' ')"
  grep -q "qt6-base $(dpkg-query -W -f='${Version}' qt6-base-dev)" "$notice" ||
    fail "licenses/README.txt names no source for this Qt"
  grep -q -- '-DFEATURE_system_zlib=OFF' "$notice" || fail "licenses/README.txt lists no configure options"
fi
# Every third-party part Qt builds into the DLLs the zip ships has its text.
for part in 'Data Compression Library (zlib)' PCRE2 HarfBuzz 'Freetype 2' LibPNG; do
  grep -q "^$part" "$folder/licenses/Qt-third-party.txt" 2>/dev/null || fail "no licence for $part"
done

while IFS= read -r -d '' binary; do
  sections=$(x86_64-w64-mingw32-objdump -h "$binary" | awk '$2 ~ /^\.debug_/ { print $2 }' | tr '\n' ' ')
  [ -z "$sections" ] || fail "${binary#"$folder"/} carries debugging information: $sections"
done < <(find "$folder" \( -iname '*.dll' -o -iname '*.exe' \) -print0)

[ "$failed" -eq 0 ] || exit 1
echo "zip checks passed: $(basename "$zip"), $(du -k "$zip" | cut -f1) KiB, $(find "$folder" -type f | wc -l) files"
