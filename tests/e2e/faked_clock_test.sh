#!/usr/bin/env bash
# The faked clock of these tests (at_time in lib.sh): the time it gives, and
# that it runs whatever /dev/shm holds. A machine kept from one run to the
# next gathers libfaketime's names there from killed runs, and any of them
# may carry the next process's number; so here every number has them, in a
# /dev/shm of this test's own (no other program on the machine meets them),
# and every run must still go and leave nothing behind.
set -u
if [ "${E2E_OWN_SHM:-}" != 1 ]; then
  if [ "$(id -u)" = 0 ] && unshare --mount true 2>/dev/null; then
    exec unshare --mount env E2E_OWN_SHM=1 bash "$0" "$@"
  fi
  echo "SKIP: a /dev/shm of the test's own needs root and mount namespaces"
  exit 77
fi
mount -t tmpfs -o mode=1777 tmpfs /dev/shm || { echo "no tmpfs for /dev/shm" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
e2e_need_faketime
shm_names() { find /dev/shm -mindepth 1 | LC_ALL=C sort; }

check_eq "the local time given" "$(TZ=UTC at_time "2027-03-08 23:55:00" date '+%F %T')" "2027-03-08 23:55:00"
check_eq "a local time of TZ" "$(TZ=Europe/Berlin at_time "2027-03-08 23:55:00" date +%s)" \
  "$(date -d '2027-03-08 22:55:00 UTC' +%s)"
check_eq "summer time" "$(TZ=America/New_York at_time "2026-07-01 12:00:00" date '+%H:%M %Z')" "12:00 EDT"
at_time "2027-03-08 23:55:00" sh -c 'exit 3'
check_eq "the command's status comes back" "$?" 3
check_eq "the input goes through" "$(echo words | at_time "2027-03-08 23:55:00" cat)" words
check_eq "nothing is left in /dev/shm" "$(shm_names)" ""

# Names for every process number: both of a pair for odd ones, the shared
# memory's alone for even ones (what stops a bare preload of libfaketime).
python3 - "$(cat /proc/sys/kernel/pid_max)" <<'PY'
import sys
for pid in range(1, int(sys.argv[1]) + 1):
    if pid % 2:
        open("/dev/shm/sem.faketime_sem_%d" % pid, "wb").write(b"\0" * 32)
    open("/dev/shm/faketime_shm_%d" % pid, "wb").write(b"\0" * 80)
PY
before=$(shm_names)
ran=0
for run in $(seq 20); do
  [ "$(TZ=UTC at_time "2027-03-08 23:55:00" date '+%F %T')" = "2027-03-08 23:55:00" ] && ran=$((ran + 1))
done
check_eq "stale names: every run goes" "$ran" 20
# Only the semaphores' names of the runs' own numbers may have gone.
check_eq "stale names: none made" "$(comm -13 <(echo "$before") <(shm_names))" ""
e2e_finish
