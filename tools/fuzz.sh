#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for the given seconds (default 60), starting from its corpus.
# Found inputs land in build-fuzz/found/<target>/; copy one into fuzz/corpus/<target>/ with the
# mend, so the test run keeps trying it. Further arguments pick targets by name. ZELK_FUZZ_JOBS
# (default 1) is how many targets run at once; when set, the build runs as many compiles.
# With --build-only it compiles every target once into build-fuzz-check/, without optimisation or
# sanitizers, as the one program the test run replays the corpora with, and runs none: the check CI
# makes that the clang build still compiles and links.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Debian 12's clang that compiles the project (tools/packages/extra/fuzz.txt).
clang_version=16
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure_with_clang() {
  local dir=$1; shift
  CC=clang-$clang_version CXX=clang++-$clang_version cmake -S "$top" -B "$dir" -G Ninja \
    -DZELK_FUZZ_ENGINE=ON "${launcher[@]}" "$@" >/dev/null
}
if [ "${1:-}" = "--build-only" ]; then
  [ $# -eq 1 ] || { echo "usage: tools/fuzz.sh --build-only" >&2; exit 2; }
  "$top/tools/setup.sh" fuzz
  dir="$top/build-fuzz-check"
  # Its batches are few and large (cmake/zelk.cmake, zelk_batches): a precompiled header, made once
  # and read by one or two batches, would cost more than it saves there.
  configure_with_clang "$dir" -DCMAKE_BUILD_TYPE=None -DZELK_FUZZ_BUILD_ONLY=ON -DZELK_DEBUG_INFO=OFF \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
  cmake --build "$dir" --target fuzz_targets
  echo "fuzz: every target compiles and links with clang $clang_version"
  exit 0
fi
seconds=${1:-60}
shift || true
case "$seconds" in ''|*[!0-9]*) echo "usage: tools/fuzz.sh [seconds] [target...]" >&2; exit 2 ;; esac
jobs=${ZELK_FUZZ_JOBS:-1}
case "$jobs" in ''|0|*[!0-9]*) echo "fuzz: ZELK_FUZZ_JOBS must be a count" >&2; exit 2 ;; esac
"$top/tools/setup.sh" fuzz
dir="$top/build-fuzz"
configure_with_clang "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_jobs=()
if [ -n "${ZELK_FUZZ_JOBS:-}" ]; then build_jobs=(-j "$jobs"); fi
cmake --build "$dir" --target fuzz_targets "${build_jobs[@]}"

if [ $# -gt 0 ]; then targets=("$@"); else
  targets=(); for source in "$top"/fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for name in "${targets[@]}"; do
  [ -x "$dir/fuzz/fuzz_$name" ] || { echo "fuzz: no target '$name'" >&2; exit 2; }
done
# Runs one target; its log and a "failed" mark stay in the work folder.
run_target() {
  local name=$1 work="$dir/work/$1" found="$dir/found/$1"
  mkdir -p "$work" "$found"
  rm -f "$dir/work/$name.failed"
  echo "fuzz: $name for ${seconds}s"
  # New inputs go to the work folder; the corpus in the tree is only read. One input running past
  # 30 seconds counts as a hang: the sanitizers slow the readers some thirty times, so that is
  # about a second of a plain build (the options file's leaf-by-leaf recovery of a large damaged
  # file takes some 0.4 s there).
  if ! "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
       -artifact_prefix="$found/" -print_final_stats=1 "$work" "$top/fuzz/corpus/$name" \
       >"$dir/work/$name.log" 2>&1; then
    touch "$dir/work/$name.failed"
  fi
}
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  run_target "$name" &
  running=$((running + 1))
done
wait
failed=()
for name in "${targets[@]}"; do
  if [ -e "$dir/work/$name.failed" ]; then
    failed+=("$name")
    tail -n 40 "$dir/work/$name.log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $dir/found/)"; exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a fault"
