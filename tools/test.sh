#!/usr/bin/env bash
# Sets up the machine, builds zelk and runs every test. Pass --sanitize to run them under
# AddressSanitizer and UndefinedBehaviorSanitizer; further arguments go to ctest (-L files, -R name).
# At the end it prints the time the build and the tests took: on the clock, and in CPU time (user
# and system, every process they started).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"; mode=()
if [ "${1:-}" = "--sanitize" ]; then dir="$top/build-sanitize"; mode=(--sanitize); shift; fi

# The CPU seconds of the finished child processes so far (user + system), from bash's `times`,
# which must run in this shell itself (a subshell counts none of its parent's children).
kept_times=$(mktemp)
trap 'rm -f "$kept_times"' EXIT
cpu_seconds() {
  tail -1 "$kept_times" | awk '{ total = 0; for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] } printf "%.1f", total }'
}
report() {
  local what=$1 started=$2 cpu_before=$3 cpu_after=$4
  local clock=$((SECONDS - started)) cpu
  cpu=$(awk -v a="$cpu_after" -v b="$cpu_before" 'BEGIN { printf "%.1f", (a - b) / 60 }')
  printf 'zelk: %s took %dm%02ds on the clock, %s CPU minutes\n' "$what" $((clock / 60)) $((clock % 60)) "$cpu"
}

times > "$kept_times"; build_start=$SECONDS; build_cpu=$(cpu_seconds)
"$top/tools/build.sh" "${mode[@]}"
times > "$kept_times"; build_line=$(report build "$build_start" "$build_cpu" "$(cpu_seconds)")

cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELK_NO_ERROR_DIALOG=1
if [ ${#mode[@]} -gt 0 ]; then
  # The system's OpenGL and Vulkan drivers keep allocations of their own: suppressed by name.
  export LSAN_OPTIONS="suppressions=$top/tests/support/lsan/gl_driver.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
times > "$kept_times"; test_start=$SECONDS; test_cpu=$(cpu_seconds); status=0
ctest --output-on-failure -j"$(nproc)" "$@" || status=$?
times > "$kept_times"; tests_line=$(report tests "$test_start" "$test_cpu" "$(cpu_seconds)")
# Every case that skipped, with its reason, from the run's log: a skip is seen in the CI log.
skipped=$(awk '
  /^\[ RUN      \] / { test = $4; reason = ""; taking = 0; next }
  / Skipped$/ { taking = 1; next }
  /^\[  SKIPPED \] / { if (test != "" && $4 == test) print "  " test ": " (reason == "" ? "(no reason given)" : reason); test = ""; taking = 0; next }
  taking && NF { reason = reason == "" ? $0 : reason " " $0 }
' "$dir/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u)
if [ -n "$skipped" ]; then
  echo "zelk: skipped cases and why:"
  echo "$skipped"
fi
echo "$build_line"
echo "$tests_line"
exit "$status"
