#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then again
# under AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/build.sh build
scripts/check_format.sh
ctest --test-dir build --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-sanitize -DMERVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Last: every fuzz target for FUZZ_SECONDS (default 60) from its seed corpus.
scripts/fuzz.sh
