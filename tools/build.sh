#!/usr/bin/env bash
# Sets up the machine and builds zelk. With --sanitize, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ instead of build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
dir="$top/build"; extra=()
if [ "${1:-}" = "--sanitize" ]; then dir="$top/build-sanitize"; extra=(-DZELK_SANITIZE=ON); fi
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$dir"
