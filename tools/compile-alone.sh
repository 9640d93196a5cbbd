#!/usr/bin/env bash
# Compiles source files alone, each with its unity batch's own flags and precompiled header but
# none of its batch neighbours, syntax only: a file that builds only because a neighbour's include
# comes before it in the batch fails here. Run after a build of build/ (tools/build.sh).
#   tools/compile-alone.sh            the sources changed since the base (below), and those that
#                                     include a header changed since then
#   tools/compile-alone.sh --all      every source of every batch (some 45 CPU minutes)
#   tools/compile-alone.sh FILE...    those files
# The base is $ZELK_COMPILE_ALONE_BASE when set; otherwise where HEAD left origin/main, or main,
# when that is an earlier commit; otherwise the commit before HEAD (none in a clone without it:
# then nothing is checked, and it says so). Ends by printing the CPU time taken; fails, naming
# each file and its first errors, when one does not compile alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
[ -f "$dir/compile_commands.json" ] || { echo "compile-alone: no $dir/compile_commands.json (build first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -DBUILD="$dir" -DOUT="$work/commands" -P "$top/tools/compile_alone.cmake"
# The build's own generated sources (the fuzz targets' renamed copies) are the targets' files.
grep -v -P "^\Q$dir\E/" "$work/commands" > "$work/sources" || true

cd "$top"
if [ "${1:-}" = "--all" ]; then
  cut -f1 "$work/sources" > "$work/wanted"
elif [ $# -gt 0 ]; then
  for file in "$@"; do realpath -m "$file"; done > "$work/wanted"
else
  base=${ZELK_COMPILE_ALONE_BASE:-}
  if [ -z "$base" ]; then
    for upstream in origin/main main; do
      if git rev-parse -q --verify "$upstream^{commit}" >/dev/null; then
        fork=$(git merge-base HEAD "$upstream")
        [ "$fork" != "$(git rev-parse HEAD)" ] && base=$fork
        break
      fi
    done
  fi
  base=${base:-HEAD~1}
  if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
    echo "compile-alone: no commit $base to compare with (a shallow clone?): no source checked"
    exit 0
  fi
  git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.hpp' > "$work/changed"
  echo "compile-alone: the sources changed since $(git rev-parse --short "$base")"
  {
    grep '\.cpp$' "$work/changed" | sed "s|^|$top/|" || true
    # A source that includes a changed header may have leaned on what that header included.
    { grep '\.hpp$' "$work/changed" || true; } | while read -r header; do
      name=$(basename "$header")
      cut -f1 "$work/sources" | xargs -r grep -l -F -e "/$name\"" -e "\"$name\"" || true
    done
  } | sort -u > "$work/wanted"
fi

# A source several programs take (the tests' leak rules, their headless start) is compiled once.
awk -F'\t' 'NR == FNR { wanted[$1] = 1; next } ($1 in wanted) && !seen[$1]++ { print $2 }' "$work/wanted" "$work/sources" \
  > "$work/run"
count=$(wc -l < "$work/run")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
times > "$work/before"
: > "$work/failed"
# Each command names its source last; a failure keeps its source and its first lines of errors.
tr '\n' '\0' < "$work/run" | xargs -0 -r -P "$jobs" -I{} sh -c '
  out=$( { eval "$1"; } 2>&1 ) || { printf "%s\n%s\n\n" "${1##* }" "$(printf "%s\n" "$out" | grep -m 8 -e "error" -e "required from")" >> "$2"; }
' compile-alone {} "$work/failed"
times > "$work/after"
# The CPU seconds of the finished child processes (user + system), from bash's `times`.
children() { sed -n 2p "$1" | awk '{ total = 0; for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] } print total }'; }
cpu=$(awk -v a="$(children "$work/after")" -v b="$(children "$work/before")" 'BEGIN { printf "%.1f", (a - b) / 60 }')
if [ -s "$work/failed" ]; then
  echo "compile-alone: these sources do not compile on their own includes:"
  cat "$work/failed"
  echo "compile-alone: $count sources, $cpu CPU minutes"
  exit 1
fi
echo "compile-alone: $count sources compile on their own includes, $cpu CPU minutes"
