#!/usr/bin/env bash
# Configures and builds Kirimo into build/ (extra arguments go to cmake).
#
#   bash tools/build.sh          the program alone (tools/start.sh)
#   bash tools/build.sh --all    the program, its tests and benchmarks
#                                (tools/test.sh)
#
# Both say which they want every time, since build/ keeps the last choice.
set -euo pipefail
cd "$(dirname "$0")/.."
parts=(-DKIRIMO_TESTS=OFF -DKIRIMO_BENCH=OFF)
if [ "${1:-}" = --all ]; then
  parts=(-DKIRIMO_TESTS=ON -DKIRIMO_BENCH=ON)
  shift
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${parts[@]}" "$@" >/dev/null
cmake --build build -j2
