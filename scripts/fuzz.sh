#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build/fuzz and runs them.
#
#   scripts/fuzz.sh [seconds per target] [target...]     (default: 60 seconds, every target)
#
# Each target starts from its committed seeds (fuzz/corpus/<target>, never written) and keeps what it finds in
# build/fuzz/corpus/<target>; a crash, leak, time-out or memory overrun is written to build/fuzz/artifacts/<target>/
# and makes the script fail. FUZZ_PARALLEL=n runs n targets at once (default 1); FUZZ_JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all=(klw_open doc_outputs panel_import csv_import setup_unpack setup_import controller_replies device_replies ftp_replies codec)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

scripts/deps.sh fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DDAVENTOR_FUZZ=ON -DDAVENTOR_UI=OFF -DDAVENTOR_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# The longest input worth trying, by what each target reads.
max_len() {
  case "$1" in
    klw_open|doc_outputs|codec) echo 65536 ;;
    csv_import|setup_unpack|setup_import) echo 16384 ;;
    panel_import) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run() {
  local target=$1
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/artifacts/$target"
  if build/fuzz/fuzz/"fuzz_$target" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
       -max_total_time="$seconds" -max_len="$(max_len "$target")" -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="build/fuzz/artifacts/$target/" -print_final_stats=1 \
       >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz_$target: nothing found in ${seconds} s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' \
      "build/fuzz/$target.log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    echo "fuzz_$target: FAILED, see build/fuzz/$target.log and build/fuzz/artifacts/$target/"
    grep -m3 -E 'ERROR|fuzz rule broken|SUMMARY' "build/fuzz/$target.log" || true
    return 1
  fi
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=0
parallel=${FUZZ_PARALLEL:-1}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
