#!/usr/bin/env bash
# Writes the smallest complete game folder into DIR (made when missing): synthetic start-up
# files, the menus' models, one stage, one car, the race sounds and the two intro films (the MPEG
# one only where ffmpeg is installed), enough to try the game on. Builds the game and
# the folder's writer (demo/) first, and ends by printing the command that starts a race in DIR.
# A fresh build folder is configured without the tests (none of them is configured or built); one
# the test command configured with them keeps them, and only the game and the writer are built.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
mode=(--no-tests)
grep -qs '^BUILD_TESTING:BOOL=ON$' "$top/build/CMakeCache.txt" && mode=()
dir=$("$top/tools/configure.sh" "${mode[@]}")
cmake --build "$dir" --target zelk_decomp zelk_make_demo_folder
exec "$dir/demo/zelk_make_demo_folder" "$1"
