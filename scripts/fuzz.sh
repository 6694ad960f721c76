#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS seconds
# (default 60) from a copy of its seed corpus in fuzz/corpus, as many at a
# time as there are processors. Fails on any crash, leak, timeout or
# sanitizer report; the input that caused it is kept in
# <build dir>/findings/<target>/ with the run's log.
#
#   FUZZ_SECONDS=60 FUZZ_BUILD_DIR=build-fuzz FUZZ_JOBS=$(nproc) scripts/fuzz.sh
#
# A kept input replays with: <build dir>/fuzz/<target>_fuzzer <input>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}

scripts/ensure-packages.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMERVO_FUZZ=ON -DMERVO_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs"
build=$(cd "$build" && pwd)

# Inputs longer than these add nothing but time: the list run's users.tor
# holds a few dozen records, a key script a few thousand keys.
max_len() {
  case $1 in
    list_run) echo 20000 ;;
    *) echo 4096 ;;
  esac
}

symbolizer=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
# libFuzzer itself catches the sanitizers' reports and keeps the input.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

targets=()
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name%_fuzzer}")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/findings
rm -rf "$findings"

run_target() {
  local target=$1 dir=$work/$1 status=0
  mkdir -p "$dir/corpus" "$findings/$target"
  cp fuzz/corpus/"$target"/* "$dir/corpus/"
  # The outer limit only catches a fuzzer that does not stop by itself.
  timeout $((seconds + 300)) "$build/fuzz/${target}_fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
    -print_final_stats=1 -artifact_prefix="$findings/$target/" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

echo "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
done
wait

failed=0
passed=0
for target in "${targets[@]}"; do
  dir=$work/$target
  status=$(cat "$dir/status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  if [ "$status" -eq 0 ] && ! grep -qE '^==[0-9]+==ERROR|runtime error:|fuzz check failed|ERROR: libFuzzer' "$dir/log"; then
    printf 'fuzz %-14s %10s executions  %5s corpus inputs  ok\n' "$target" "${runs:-?}" "$corpus"
    rmdir "$findings/$target" 2>/dev/null || true
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    cp "$dir/log" "$findings/$target/log"
    printf 'fuzz %-14s %10s executions  FAILED (exit %s)\n' "$target" "${runs:-?}" "$status"
    grep -E 'ERROR|SUMMARY|runtime error:|fuzz check failed|Test unit written' "$dir/log" | head -20 | sed 's/^/    /'
    echo "    kept in $findings/$target/ (the log and the input; replay: $build/fuzz/${target}_fuzzer <input>)"
  fi
done
rmdir "$findings" 2>/dev/null || true
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
