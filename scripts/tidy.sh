#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every source under src/, with the compile commands of a finished build
# (default build/test, the one scripts/test.sh makes). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (build first)" >&2; exit 2; }
# gcc-only options in the compile commands mean nothing to clang's front end.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error \
  "$PWD/src/.*\.cpp$" >"$build/tidy.log" 2>&1 || { grep -E "warning:|error:" "$build/tidy.log" | sort -u | head -50; exit 1; }
echo "tidy: no findings"
