# Sourced by the end-to-end tests' libraries: a command run under a faked
# clock.
#   faked_clock FAKETIME CMD...   CMD with libfaketime preloaded and FAKETIME
#                                 set ("@2027-03-08 23:55:00" starts the clock
#                                 there, "2027-03-08 23:55:00" stops it there)
#
# The clock is faked by preloading libfaketime itself, not through its
# faketime wrapper: the wrapper makes a semaphore named after its process
# number in /dev/shm and refuses to start when one of that name is left
# over from a killed run, which on a machine kept from one run to the next
# happens as process numbers come round. The library alone makes such a
# pair for the process it is loaded in (to share the clock with children,
# which the program has none of), goes without it when the semaphore's name
# is taken, but fails when only the shared memory's name is. So the name is
# taken first, by an empty file of our own that goes again with the
# command: nothing of libfaketime's is ever made, nor anything stale read.
E2E_FAKETIME_LIB=${E2E_FAKETIME_LIB:-$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)}
faked_clock() {
  local faked=$1 record status=0
  shift
  if [ ! -r "$E2E_FAKETIME_LIB" ]; then
    echo "faked_clock: $E2E_FAKETIME_LIB is missing (scripts/ensure-packages.sh installs libfaketime)" >&2
    return 1
  fi
  record=$(mktemp)
  (
    echo "$BASHPID" >"$record"
    : 2>/dev/null >"/dev/shm/sem.faketime_sem_$BASHPID" || true
    # The real monotonic clock: waits and deadlines run as they would.
    # A sanitized build lets the preloaded library come first.
    exec env LD_PRELOAD="$E2E_FAKETIME_LIB" FAKETIME="$faked" FAKETIME_DONT_FAKE_MONOTONIC=1 \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
  ) || status=$?
  rm -f "/dev/shm/sem.faketime_sem_$(cat "$record")" 2>/dev/null
  rm -f "$record"
  return "$status"
}
