#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the production code of a build tree
# (default: build/, as scripts/test.sh configures it). Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
folders='analysis|block|cli|closedloop|common|design|io|page|platform|plot|signals|simhost|ui'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "^$PWD/($folders)/" >"$log" 2>&1 || status=$?
# Only the findings and their context; the per-file chatter of the tool is left out.
grep -v -e 'warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' -e 'Use -header-filter' \
     -e '^clang-tidy-[0-9]* ' -e '^Enabled checks' -e '^ *[a-z-]*$' -e '^$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: Befunde (siehe oben)" >&2
fi
exit "$status"
