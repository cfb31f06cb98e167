#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each for the given number of
# seconds (default 300), starting from its seed corpus in fuzz/corpus/<target>. New inputs
# go to a scratch folder, findings to build-fuzz/findings/. Environment:
#   FUZZ_PARALLEL  targets run at once (default 2)
#   FUZZ_TARGETS   the targets to run, separated by blanks (default all)
#   FUZZ_SANITIZERS  the sanitizers built in (default address,undefined; "undefined" runs
#                  a slow target several times faster, in its own build folder)
#   FUZZ_PROCESSES the processes per target, sharing its corpus (default 1)
# Prints the executions of every target; exits non-zero when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
parallel=${FUZZ_PARALLEL:-2}
sanitizers=${FUZZ_SANITIZERS:-address,undefined}
processes=${FUZZ_PROCESSES:-1}
build=build-fuzz
[ "$sanitizers" = address,undefined ] || build=build-fuzz-${sanitizers//,/-}

CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLOOPSMITH_FUZZ=ON -DLOOPSMITH_FUZZ_SANITIZERS="$sanitizers" -DLOOPSMITH_BUILD_TESTS=OFF \
  -DLOOPSMITH_BUILD_BENCH=OFF -DLOOPSMITH_WERROR=${FUZZ_WERROR:-OFF} > /dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

targets=${FUZZ_TARGETS:-$(cd fuzz/corpus && echo fuzz_*)}
findings=$PWD/$build/findings
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

export QT_QPA_PLATFORM=offscreen
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || true)}
# The same leak rules as the sanitizer run of the test suite.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="use_tls=0:suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

# The recording target runs the window, whose Qt keeps per-thread state (the animation
# timer of its layouts, made on the first status-panel change) in thread-local storage,
# which the leak check cannot scan here (use_tls=0): its check after each input would
# report that state. Leaks of the window's code are checked by the test suite's sanitizer
# run, at the end of each test program.
target_options() {
  case $1 in
    fuzz_recording) echo -detect_leaks=0 ;;
  esac
}

run_target() {
  local target=$1
  mkdir -p "$scratch/$target"
  local k pids=() status=0
  for ((k = 1; k <= processes; k++)); do
    # shellcheck disable=SC2046
    "$build"/bin/"$target" $(target_options "$target") -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$scratch/$target" "fuzz/corpus/$target" > "$scratch/$target.$k.log" 2>&1 &
    pids+=($!)
  done
  for k in "${!pids[@]}"; do
    wait "${pids[$k]}" || status=$?
  done
  local runs=0 count
  for ((k = 1; k <= processes; k++)); do
    count=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$target.$k.log" | grep -o '[0-9]*$' || echo 0)
    runs=$((runs + count))
  done
  if [ "$status" -eq 0 ]; then
    printf '%-24s %12s Ausführungen, kein Befund\n' "$target" "$runs"
  else
    printf '%-24s %12s Ausführungen, BEFUND (Exit %s):\n' "$target" "$runs" "$status"
    cat "$scratch/$target".*.log | grep -a -E 'ERROR|violated|runtime error|Test unit written' | head -5 | sed 's/^/    /'
    return 1
  fi
}

failed=0
running=0
for target in $targets; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
