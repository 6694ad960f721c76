#!/usr/bin/env bash
# A list run on a disk that really fills up: a small tmpfs holding a Tornado
# directory with old versions of the nine list files, and a filler file that
# leaves just so much room that the disk fills while users.lst, stat.lst or
# a top list is written, or a temporary file finds no free inode. Each time:
# exit status 1, the trap's message with the right number and location,
# every old file byte for byte as it was, and no hidden file left behind.
# With room enough the run succeeds.
#
# Needs a tmpfs: mounted directly as root (CAP_SYS_ADMIN), or inside a user
# and mount namespace (unshare -rm). Where neither works it skips (77).
set -u
# The files a test makes for itself get the usual bits whatever umask it
# was started with (a strict one would shut out the runs as nobody); a case
# about the umask sets its own.
umask 022
mervo=$1
build=$2
export LC_ALL=C

if [ "${MERVO_TMPFS_NAMESPACE:-}" != 1 ]; then
  probe=$(mktemp -d)
  if mount -t tmpfs -o size=1m tmpfs "$probe" 2>/dev/null; then
    umount "$probe"
  elif unshare -rm true 2>/dev/null; then
    rmdir "$probe"
    MERVO_TMPFS_NAMESPACE=1 exec unshare -rm bash "$0" "$@"
  else
    rmdir "$probe"
    echo "SKIP: no tmpfs can be mounted here: not root with CAP_SYS_ADMIN, and unshare -rm is refused"
    exit 77
  fi
  rmdir "$probe"
fi

work=$(mktemp -d)
disk=$work/disk
few_inodes=$work/few-inodes
mkdir "$disk" "$few_inodes"
cleanup() {
  mountpoint -q "$few_inodes" && umount "$few_inodes"
  mountpoint -q "$disk" && umount "$disk"
  rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=16m,mode=0755 tmpfs "$disk"; then
  echo "SKIP: mounting a tmpfs failed even where it should be allowed"
  exit 77
fi

lists="users.lst stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst"
page=4096
failures=0
fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }
pages() { echo $((($1 + page - 1) / page)); }

# The same Tornado directory twice: on the tmpfs, and on the ordinary disk
# for a reference run that tells what each file will take.
"$build/tools/make_demo" "$work/ref" >/dev/null
"$build/tools/make_demo" --generate 4000 "$work/ref/tornado/users.tor"
(cd "$work/ref" && "$mervo" DO </dev/null >/dev/null 2>&1) || { echo "FAIL: reference run"; exit 1; }
size() { stat -c %s "$work/ref/tornado/mervo/$1"; }
mkdir "$disk/bbs"
cp -r "$work/ref/." "$disk/bbs/"
for f in $lists; do printf 'old %s\r\n' "$f" >"$disk/bbs/tornado/mervo/$f"; done
chmod 0640 "$disk/bbs/tornado/mervo/users.lst"
echo "the SysOp's own notes" >"$disk/bbs/tornado/mervo/readme.txt"

# Everything in the BBS directory of the disk in use, with modes and
# checksums.
here=$disk
inventory() {
  (cd "$here/bbs" && find . -printf '%p %m %s\n' | sort && find . -type f -exec md5sum {} + | sort)
}
before=$(inventory)

# Leaves `room` bytes free on the tmpfs.
leave_room() {
  rm -f "$here/filler"
  local avail
  avail=$(df -B1 --output=avail "$here" | tail -1)
  [ "$1" -lt "$avail" ] || { echo "FAIL: the tmpfs is too small for room $1"; exit 1; }
  head -c $((avail - $1)) /dev/zero >"$here/filler"
}

run_do() {
  (cd "$here/bbs" && "$mervo" DO </dev/null >"$work/out" 2>"$work/err")
  status=$?
}

# expect_failure ROOM TEXT [WORDS]: the run fails with TEXT on stderr (and
# the plain words WORDS on its last line) and leaves every file as it was.
expect_failure() {
  local failed=$failures
  leave_room "$1"
  run_do
  [ "$status" -eq 1 ] || fail "exit status $status, wanted 1"
  grep -qF -- "$2" "$work/err" || fail "stderr lacks '$2': $(cat "$work/err")"
  [ -z "${3:-}" ] || tail -n 1 "$work/err" | grep -qF -- "$3" || fail "stderr does not end with '$3': $(cat "$work/err")"
  [ -s "$work/out" ] && fail "stdout not empty"
  [ "$(inventory)" = "$before" ] || fail "the files changed: $(diff <(echo "$before") <(inventory) | head -5)"
  [ "$failures" -eq "$failed" ] && echo "ok: $case"
}

# The user list goes to its file about 1 MiB at a time, at the end of the
# line that reaches it; that line tells the location of the first write.
first_write_location=$(awk -v limit=1048576 '
  { pos += length($0) + 1
    if ($0 ~ /^------------------------- [0-9]+ -------------------------\r$/) line = 1; else line++
    # a card line up to Address2 (line 10), or the blank line opening the next card
    if (pos >= limit) { print ((line <= 10 || line == 22) ? 333 : 137); exit } }
  BEGIN { line = -1 }' "$work/ref/tornado/mervo/users.lst")

users=$(pages "$(size users.lst)")
stat=$(pages "$(size stat.lst)")
tops=0
for f in topcall topcps topdlf topdlkb toppost topulf; do tops=$((tops + $(pages "$(size $f.lst)"))); done
[ "$(size topcall.lst)" -gt 0 ] && [ "$(size topulkb.lst)" -gt 0 ] || { echo "FAIL: empty top lists"; exit 1; }

case="disk full at the first write of users.lst (a card line, location $first_write_location)"
expect_failure $((512 * 1024)) "Error # 61 in line # $first_write_location ." \
  "the file system mounted at $disk is full (No space left on device) while writing $disk/bbs/tornado/mervo/users.lst: free some space there (df -h $disk)"

case="disk full at the last write of users.lst (statistics section)"
expect_failure $(((users - 1) * page)) "Error # 61 in line # 137 ."

case="disk full writing stat.lst"
expect_failure $((users * page)) "Error # 61 in line # 137 ."

case="disk full writing topcall.lst"
expect_failure $(((users + stat) * page)) "Error # 61 in line # 137 ."

case="disk full writing topulkb.lst, the last file"
expect_failure $(((users + stat + tops) * page)) "Error # 61 in line # 137 ."

# No inode left for the temporary file of the first top list: the directory
# has no room for a new entry. A second tmpfs with room for the directory,
# the filler and two temporary files (users.lst and stat.lst).
case="no free inode for a top list's temporary file"
inodes=$(($(find "$disk/bbs" | wc -l) + 1 + 1 + 2))
if mount -t tmpfs -o size=16m,mode=0755,nr_inodes=$inodes tmpfs "$few_inodes" 2>/dev/null &&
  cp -a "$disk/bbs" "$few_inodes/"; then
  here=$few_inodes
  before=$(inventory)
  expect_failure $(((users + stat + tops + 64) * page)) "Error # 67 in line # 137 ." \
    "the file system mounted at $few_inodes has no room for a new file (No space left on device) to create $few_inodes/bbs/tornado/mervo/topcall.lst"
  [ "$(df --output=iavail "$here" | tail -1)" -eq 2 ] || fail "the tmpfs had not two inodes left"
  umount "$few_inodes"
  here=$disk
else
  echo "skipped: $case (no tmpfs with few inodes could be set up)"
fi

case="room enough: every list replaced"
leave_room $(((users + stat + tops + $(pages "$(size topulkb.lst)")) * page))
run_do
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/err")"
for f in $lists; do
  cmp -s "$disk/bbs/tornado/mervo/$f" "$work/ref/tornado/mervo/$f" || fail "$f is not the new list"
done
[ "$(stat -c %a "$disk/bbs/tornado/mervo/users.lst")" = 640 ] || fail "users.lst lost its mode"
extra=$(ls -A "$disk/bbs/tornado/mervo" | grep -vxF -f <(tr ' ' '\n' <<<"$lists readme.txt") || true)
[ -z "$extra" ] || fail "left behind: $extra"
[ "$failures" -eq 0 ] && echo "ok: $case"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "full tmpfs: all cases passed"
