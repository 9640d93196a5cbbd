#!/usr/bin/env bash
# Sets up the machine and builds zelk. With --sanitize, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ instead of build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
dir=$("$top/tools/configure.sh" "$@")
cmake --build "$dir"
