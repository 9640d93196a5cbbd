#!/usr/bin/env bash
# Sets up the machine, builds zelk and runs every test. Pass --sanitize to run them under
# AddressSanitizer and UndefinedBehaviorSanitizer; further arguments go to ctest (-L files, -R name).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"; mode=()
if [ "${1:-}" = "--sanitize" ]; then dir="$top/build-sanitize"; mode=(--sanitize); shift; fi
"$top/tools/build.sh" "${mode[@]}"
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELK_NO_ERROR_DIALOG=1
ctest --output-on-failure -j"$(nproc)" "$@"
