#!/usr/bin/env bash
# Builds Loopsmith and runs the whole test suite twice: a normal build and one with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets for a few
# seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOPSMITH_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The layout of .clang-format, and clang-tidy over the production code with the checks of
# .clang-tidy; a file laid out otherwise or a finding fails.
bash scripts/format.sh --check
bash scripts/tidy.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOOPSMITH_SANITIZE=ON -DLOOPSMITH_WERROR=ON
cmake --build build-asan -j "$jobs"
# Scanning thread-local storage for pointers crashes LeakSanitizer at exit in processes that
# load the block, so it is left out; what system libraries then seem to leak is suppressed
# in scripts/lsan.supp, each with its reason.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="use_tls=0:suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets, a few seconds each, so that a reader that fails on odd input is caught
# here; scripts/fuzz.sh with a longer time searches further.
FUZZ_WERROR=ON FUZZ_PARALLEL=$jobs bash scripts/fuzz.sh 10
