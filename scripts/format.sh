#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format says (Debian's clang-format), or with --check
# lists the files that differ from it and fails, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${files[@]}" 2> /tmp/loopsmith-format.$$; then
    grep 'clang-format-violations' /tmp/loopsmith-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  /'
    rm -f /tmp/loopsmith-format.$$
    echo "Nicht nach .clang-format gesetzt (bash scripts/format.sh setzt sie)." >&2
    exit 1
  fi
  rm -f /tmp/loopsmith-format.$$
  exit 0
fi
clang-format -i "${files[@]}"
