#!/usr/bin/env bash
# Sets up the machine, builds zelk and starts the game in the given game folder
# (default: the current folder). Further arguments go to the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
folder=${1:-$PWD}; [ $# -gt 0 ] && shift
cd "$folder"
exec "$top/build/src/zelk_decomp" "$@"
