#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then again
# under AddressSanitizer and UndefinedBehaviorSanitizer; then the unit tests
# and the list run's end-to-end tests under ThreadSanitizer; then fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Root passes every permission check, so the tests of permission errors skip
# under root (as CI runs). Run as root, this runs the real file system's
# tests once more as nobody, from a copy of the test program in a directory
# of nobody's own (the build directory may lie where nobody cannot reach),
# with their scratch directories made by nobody under /tmp. A test that
# still skips for want of an ordinary user fails the stage.
as_ordinary_user() {
  [ "$(id -u)" = 0 ] || return 0
  local place status=0
  echo "==> running the real file system's tests of $1/ once more as nobody"
  place=$(mktemp -d)
  install -m 755 "$1/src/platform_tests" "$place/"
  chown nobody: "$place"
  (cd "$place" && setpriv --reuid=nobody --regid=nogroup --clear-groups ./platform_tests) | tee "$place/log" ||
    status=1
  if grep -q "needs an ordinary user" "$place/log"; then
    echo "test.sh: tests that need an ordinary user were skipped as nobody" >&2
    status=1
  fi
  rm -rf "$place"
  return "$status"
}

scripts/build.sh build
echo "==> checking the format (clang-format)"
scripts/check_format.sh
echo "==> running the tests of build/ (ctest)"
ctest --test-dir build --output-on-failure -j "$jobs"
as_ordinary_user build

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-sanitize -DMERVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "==> running the tests of build-sanitize/ (ctest, ASan and UBSan)"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
as_ordinary_user build-sanitize

# The threads a run starts (the history's writer, the flushes, the remover
# of old files, the quiet lists, the card pipeline) under ThreadSanitizer:
# the unit tests and the end-to-end tests of the list run, whose runs
# start them all. A report fails the test it came in (exit status 66).
unset ASAN_OPTIONS UBSAN_OPTIONS
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
scripts/build.sh build-tsan -DMERVO_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "==> running the tests of build-tsan/ (ctest, ThreadSanitizer)"
# g++ 12's ThreadSanitizer cannot place its shadow memory where a kernel
# with more random address bits (vm.mmap_rnd_bits 32, as newer ones set)
# puts the program; without the randomness it always can. Where the
# machine refuses to switch it off (a container's seccomp), the tests run
# as they are, which suffices on kernels with fewer random bits.
fixed_addresses=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed_addresses=(setarch "$(uname -m)" -R); fi
"${fixed_addresses[@]}" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L unit
"${fixed_addresses[@]}" ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R '^e2e\.(history_faults|history_month|unattended_runs|signals|web_history|web_page|metrics|path_unit|online_bbs|dos_names|quiet_callers|list_run_failures|tmpfs_full_disk)_test$'
unset TSAN_OPTIONS

# Last: every fuzz target for FUZZ_SECONDS (default 60) from its seed corpus.
echo "==> fuzzing (scripts/fuzz.sh)"
scripts/fuzz.sh
