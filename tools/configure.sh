#!/usr/bin/env bash
# Configures the build folder the tools share: build/ (optimised, without debugging data, which
# would make up some 40 % of the compile time and most of the folder's size), or with --sanitize
# build-sanitize/ (AddressSanitizer and UndefinedBehaviorSanitizer, with debugging data for their
# reports). build/ makes any warning of the project's own code an error. With --no-tests, build/
# is configured without the tests, the fuzz targets and the benchmarks (CMake's BUILD_TESTING):
# the demo folder's writer and the game build without them. Prints the folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
    dir="$top/build-sanitize"
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
else
    testing=ON
    [ "${1:-}" = "--no-tests" ] && testing=OFF
    dir="$top/build"
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_DEBUG_INFO=OFF -DZELK_WERROR=ON \
          -DBUILD_TESTING=$testing >/dev/null
fi
echo "$dir"
