#!/usr/bin/env bash
# The shipped systemd examples at work: mervo-do.path starts mervo-do.service
# whenever users.tor changes. Changes that come while a run is under way
# must neither start a second run beside it nor be lost: the run reads
# users.tor once more, and the lists end up describing the last users.tor.
# A reader of the lists meanwhile always finds whole files. All of it holds
# on a tree in lower case and on one from DOS in upper case (SETUP.DAT,
# USERS.TOR, MERVO/, TOP*.DAT), with the same units.
#
# systemd runs here as a private user manager (systemd --user) in a mount
# namespace of its own, with a tmpfs over /run so that it takes the machine
# as booted with systemd; the host's /run is never touched. The units are
# the installed examples with the BBS's paths pointed at a temporary
# directory, no User= line, and the program behind a wrapper that notes each
# run's start, its process and its end. The users.tor that starts the run is
# large, and the run is held once it reads it (lib.sh's e2e_hold_library,
# at its first temporary file) while the changes are made, so that they
# surely come during the run however busy the machine is. Every wait is for a state (the path unit watching again, a
# run ended), not for a fixed time. Where systemd or a mount namespace is
# not available, it skips (77).
set -u
mervo=$(realpath "$1")
build=$(realpath "$2")
systemd_binary=/lib/systemd/systemd

if [ "${MERVO_PATH_UNIT_NAMESPACE:-}" != 1 ]; then
  if [ ! -x "$systemd_binary" ] || ! command -v systemctl >/dev/null; then
    echo "SKIP: systemd is not installed (scripts/ensure-packages.sh installs it)"
    exit 77
  fi
  for flags in -m -rm; do
    if unshare "$flags" true 2>/dev/null; then
      MERVO_PATH_UNIT_NAMESPACE=1 exec unshare "$flags" --propagation private bash "$0" "$@"
    fi
  done
  echo "SKIP: no mount namespace can be made here (unshare -m and unshare -rm are refused)"
  exit 77
fi

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
mount -t tmpfs tmpfs /run || { echo "SKIP: no tmpfs over /run in the namespace"; exit 77; }
mkdir -p /run/systemd/system

prefix=$E2E_TMP/prefix
export XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/systemd/user"
chmod 700 "$XDG_RUNTIME_DIR"

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || {
  cat "$E2E_TMP/install.log"
  exit 1
}
hold_library=$(e2e_hold_library) || { echo "FAIL: the library that holds a run was not built"; exit 1; }
for n in 10 30 40 50 200000; do "$build/tools/make_demo" --generate "$n" "$E2E_TMP/users.$n" >/dev/null; done

# A user manager puts each unit's processes in a cgroup below its own and,
# when a unit ends, kills what is left there. Two of these tests at once
# (two builds tested on one machine) would share those cgroups and kill each
# other's runs, so the manager gets a cgroup of its own in the hierarchies
# that track processes (where they may be made; else it shares as before),
# removed once it has gone.
own_cgroup=mervo-path-unit-$$
cgroup_parents() { # this process's cgroup directories: name=systemd's, cgroup2's
  local controllers path mount_point
  while IFS=: read -r _ controllers path; do
    case $controllers in
      name=systemd) mount_point=$(findmnt -rn -t cgroup -O name=systemd -o TARGET | head -1) ;;
      '') mount_point=$(findmnt -rn -t cgroup2 -o TARGET | head -1) ;;
      *) continue ;;
    esac
    [ -n "$mount_point" ] && echo "$mount_point${path%/}"
  done </proc/self/cgroup
}
parents=$(cgroup_parents)
start_manager() {
  local parent
  for parent in $parents; do
    mkdir -p "$parent/$own_cgroup" 2>/dev/null && echo "$BASHPID" >"$parent/$own_cgroup/cgroup.procs" 2>/dev/null
  done
  exec "$systemd_binary" --user --log-target=console --log-level=warning
}
start_manager >"$E2E_TMP/systemd.log" 2>&1 &
manager=$!
stop_manager() {
  systemctl --user exit >/dev/null 2>&1
  wait "$manager" 2>/dev/null
  # The manager's cgroups, in every hierarchy it made them in, deepest first.
  local mount_point
  for mount_point in $(findmnt -rn -t cgroup,cgroup2 -o TARGET); do
    find "$mount_point" -depth -type d \( -path "*/$own_cgroup" -o -path "*/$own_cgroup/*" \) \
      -exec rmdir {} + 2>/dev/null
  done
  e2e_cleanup
}
trap stop_manager EXIT

state() { systemctl --user show -p ActiveState --value "$1" 2>/dev/null; }
# While the service runs, the path unit is "running" and watches nothing: a
# change written before it is "waiting" again would start no run.
path_waiting() { [ "$(systemctl --user show -p SubState --value mervo-do.path 2>/dev/null)" = waiting ]; }
manager_up() {
  case $(systemctl --user is-system-running 2>/dev/null) in running | degraded) return 0 ;; esac
  return 1
}
e2e_until manager_up || {
  echo "SKIP: the systemd user manager did not start: $(cat "$E2E_TMP/systemd.log")"
  exit 77
}

# The tree of the story under way: its case (lower or upper), its
# directory, the wrapper's files.
tree_case=
work=
bbs=
spelled() { if [ "$tree_case" = upper ]; then echo "$1" | tr a-z A-Z; else echo "$1"; fi; }
lists() { echo "$bbs/$(spelled mervo)"; }
# Tornado rewrites users.tor in place; the path unit sees the file closed.
write_users() { cat "$E2E_TMP/users.$1" >"$bbs/$(spelled users.tor)"; }
count() {
  local n
  n=$(grep -cx "$1" "$work/runs.log" 2>/dev/null)
  echo "${n:-0}"
}
users_in_lists() { head -1 "$(lists)/$(spelled stat.lst)" 2>/dev/null | tr -d '\r'; }
# Whole files only: stat.lst has its 15 lines, users.lst ends on the footer
# box and an empty line.
lists_whole() {
  [ "$(wc -l <"$(lists)/$(spelled stat.lst)")" -eq 15 ] &&
    tail -2 "$(lists)/$(spelled users.lst)" | head -1 | LC_ALL=C grep -q $'^  \xC0\xC4*\xD9\r$'
}
idle_after() { # RUNS: that many runs have ended and the service is inactive
  [ "$(count end)" -ge "$1" ] && [ "$(state mervo-do.service)" = inactive ]
}
two_spellings() { ls "$1" | tr a-z A-Z | sort | uniq -d; }
started() { [ "$(count start)" -ge 1 ] && [ -s "$work/mervo.pid" ]; }

# A tree in the case given, with the shipped units pointed at it.
make_tree() {
  tree_case=$1
  work=$E2E_TMP/$1
  bbs=$work/tornado
  mkdir -p "$(lists)"
  local sample unit
  for sample in "$prefix/share/mervo/"*.dat; do cp "$sample" "$bbs/$(spelled "$(basename "$sample")")"; done
  # As in the examples, the settings directory is the Tornado directory.
  sed -i "1s|.*|$bbs\r|" "$bbs/$(spelled setup.dat)"
  write_users 10

  # mkdir is atomic: a run that finds the directory there overlaps another.
  cat >"$work/slow-mervo" <<EOF
#!/bin/sh
mkdir "$work/running" 2>/dev/null || echo overlap >>"$work/runs.log"
echo start >>"$work/runs.log"
env LD_PRELOAD="$hold_library" E2E_HOLD_DIR="$E2E_HOLD_DIR" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$mervo" "\$@" &
echo \$! >"$work/mervo.pid"
wait \$!
status=\$?
echo end >>"$work/runs.log"
rmdir "$work/running"
exit \$status
EOF
  chmod +x "$work/slow-mervo"
  for unit in mervo-do.service mervo-do.path; do
    sed -e '/^User=/d' -e "s|/srv/tornado|$bbs|g" -e "s|$prefix/bin/mervo|$work/slow-mervo|" \
      "$prefix/share/doc/mervo/examples/$unit" >"$XDG_CONFIG_HOME/systemd/user/$unit"
  done
  grep -q slow-mervo "$XDG_CONFIG_HOME/systemd/user/mervo-do.service" || {
    echo "FAIL: the service does not start $prefix/bin/mervo"
    exit 1
  }
}

tree_story() {
  make_tree "$1"
  local users name wanted="" pid torn=0 end runs_so_far
  users=$(spelled users.tor)
  echo "-- a tree in $tree_case case: $(spelled setup.dat), $users, $(spelled mervo)/"
  check "$tree_case: the units load" systemctl --user daemon-reload
  check "$tree_case: the path unit starts" systemctl --user start mervo-do.path
  check "$tree_case: the path unit waits" e2e_until path_waiting

  e2e_arm_hold
  write_users 200000
  check "$tree_case: a change of $users starts a run" e2e_until started
  pid=$(cat "$work/mervo.pid")
  check "$tree_case: the run is held as it writes" e2e_until_held
  check "$tree_case: the run reads $users" e2e_until_writing "$pid" "$(lists)"
  # Three more changes while that run is held in the middle of its scan.
  write_users 30
  write_users 40
  write_users 50
  e2e_release_hold
  end=$(e2e_deadline)
  while { [ "$(state mervo-do.service)" != inactive ] || [ "$(count end)" -lt "$(count start)" ]; } &&
    e2e_before "$end"; do
    [ -f "$(lists)/$(spelled stat.lst)" ] && ! lists_whole && torn=$((torn + 1))
    sleep 0.05
  done
  check "$tree_case: the runs end" e2e_until idle_after 1
  check "$tree_case: changes during a run start no second run beside it" test "$(count overlap)" -eq 0
  check "$tree_case: changes during a run are read by that run ($(count start) runs)" \
    test "$(count start)" -ge 1 -a "$(count start)" -le 2
  check "$tree_case: the lists describe the last $users ($(users_in_lists) users)" test "$(users_in_lists)" = 50
  check "$tree_case: a reader never finds a list half written" test "$torn" -eq 0

  runs_so_far=$(count end)
  check "$tree_case: the path unit watches again after the runs" e2e_until path_waiting
  write_users 10
  check "$tree_case: the next change starts a run" e2e_until idle_after $((runs_so_far + 1))
  check "$tree_case: the next change is listed ($(users_in_lists) users)" test "$(users_in_lists)" = 10
  check "$tree_case: the path unit still waits" e2e_until path_waiting

  # The nine lists in the tree's case, and no name in a second spelling.
  for name in stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst users.lst; do
    wanted+="$(spelled $name) "
  done
  check_eq "$tree_case: the lists" "$(cd "$(lists)" && echo * "")" "$wanted"
  check_eq "$tree_case: no name in two spellings" "$(two_spellings "$bbs") $(two_spellings "$(lists)")" " "
  check "$tree_case: the path unit stops" systemctl --user stop mervo-do.path
  if [ "$E2E_FAILED" -ne 0 ]; then
    systemctl --user status mervo-do.path mervo-do.service 2>&1 | sed 's/^/  | /'
  fi
}

tree_story lower
tree_story upper

[ "$E2E_FAILED" -ne 0 ] && sed 's/^/  | /' "$E2E_TMP/systemd.log"
e2e_finish
