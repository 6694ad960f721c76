#!/usr/bin/env bash
# The shipped systemd examples at work: mervo-do.path starts mervo-do.service
# whenever users.tor changes. Changes that come while a run is under way
# must neither start a second run beside it nor be lost: the run reads
# users.tor once more, and the lists end up describing the last users.tor.
# A reader of the lists meanwhile always finds whole files.
#
# systemd runs here as a private user manager (systemd --user) in a mount
# namespace of its own, with a tmpfs over /run so that it takes the machine
# as booted with systemd; the host's /run is never touched. The units are
# the installed examples with the BBS's paths pointed at a temporary
# directory, no User= line, and the program behind a wrapper that notes each
# run's start, its process and its end. The users.tor that starts the run is
# large, so that the changes come while the run reads it. Where systemd or a
# mount namespace is not available, it skips (77).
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
bbs=$E2E_TMP/bbs
runs=$E2E_TMP/runs.log
export XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/systemd/user" "$bbs/mervo"
chmod 700 "$XDG_RUNTIME_DIR"

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || {
  cat "$E2E_TMP/install.log"
  exit 1
}
cp "$prefix/share/mervo/"*.dat "$bbs/"
# As in the examples, the settings directory is the Tornado directory.
sed -i "1s|.*|$bbs\r|" "$bbs/setup.dat"
for n in 10 30 40 50 200000; do "$build/tools/make_demo" --generate "$n" "$E2E_TMP/users.$n" >/dev/null; done
# Tornado rewrites users.tor in place; the path unit sees the file closed.
write_users() { cat "$E2E_TMP/users.$1" >"$bbs/users.tor"; }
write_users 10

# mkdir is atomic: a run that finds the directory there overlaps another.
cat >"$E2E_TMP/slow-mervo" <<EOF
#!/bin/sh
mkdir "$E2E_TMP/running" 2>/dev/null || echo overlap >>"$runs"
echo start >>"$runs"
"$mervo" "\$@" &
echo \$! >"$E2E_TMP/mervo.pid"
wait \$!
status=\$?
echo end >>"$runs"
rmdir "$E2E_TMP/running"
exit \$status
EOF
chmod +x "$E2E_TMP/slow-mervo"
for unit in mervo-do.service mervo-do.path; do
  sed -e '/^User=/d' -e "s|/srv/tornado|$bbs|g" -e "s|$prefix/bin/mervo|$E2E_TMP/slow-mervo|" \
    "$prefix/share/doc/mervo/examples/$unit" >"$XDG_CONFIG_HOME/systemd/user/$unit"
done
grep -q slow-mervo "$XDG_CONFIG_HOME/systemd/user/mervo-do.service" || {
  echo "FAIL: the service does not start $prefix/bin/mervo"
  exit 1
}

"$systemd_binary" --user --log-target=console --log-level=warning >"$E2E_TMP/systemd.log" 2>&1 &
manager=$!
stop_manager() {
  systemctl --user exit >/dev/null 2>&1
  wait "$manager" 2>/dev/null
  e2e_cleanup
}
trap stop_manager EXIT

state() { systemctl --user show -p ActiveState --value "$1" 2>/dev/null; }
count() {
  local n
  n=$(grep -cx "$1" "$runs" 2>/dev/null)
  echo "${n:-0}"
}
manager_up() {
  case $(systemctl --user is-system-running 2>/dev/null) in running | degraded) return 0 ;; esac
  return 1
}
e2e_until manager_up || {
  echo "SKIP: the systemd user manager did not start: $(cat "$E2E_TMP/systemd.log")"
  exit 77
}
check "the path unit starts" systemctl --user start mervo-do.path
check "the path unit waits" test "$(state mervo-do.path)" = active

users_in_lists() { head -1 "$bbs/mervo/stat.lst" | tr -d '\r'; }
# Whole files only: stat.lst has its 15 lines, users.lst ends on the footer
# box and an empty line.
lists_whole() {
  [ "$(wc -l <"$bbs/mervo/stat.lst")" -eq 15 ] &&
    tail -2 "$bbs/mervo/users.lst" | head -1 | LC_ALL=C grep -q $'^  \xC0\xC4*\xD9\r$'
}
idle_after() {  # RUNS: that many runs have ended and the service is inactive
  [ "$(count end)" -ge "$1" ] && [ "$(state mervo-do.service)" = inactive ]
}

write_users 200000
started() { [ "$(count start)" -ge 1 ] && [ -s "$E2E_TMP/mervo.pid" ]; }
check "a change of users.tor starts a run" e2e_until started
check "the run reads users.tor" e2e_until_writing "$(cat "$E2E_TMP/mervo.pid")" "$bbs/mervo"
# Three more changes while that run is under way.
write_users 30
write_users 40
write_users 50
torn=0
end=$(e2e_deadline)
while { [ "$(state mervo-do.service)" != inactive ] || [ "$(count end)" -lt "$(count start)" ]; } &&
  e2e_before "$end"; do
  [ -f "$bbs/mervo/stat.lst" ] && ! lists_whole && torn=$((torn + 1))
  sleep 0.05
done
check "the runs end" e2e_until idle_after 1
check "changes during a run start no second run beside it" test "$(count overlap)" -eq 0
check "changes during a run are read by that run ($(count start) runs)" \
  test "$(count start)" -ge 1 -a "$(count start)" -le 2
check "the lists describe the last users.tor ($(users_in_lists) users)" test "$(users_in_lists)" = 50
check "a reader never finds a list half written" test "$torn" -eq 0

runs_so_far=$(count end)
write_users 10
check "the path unit watches again after the runs" e2e_until idle_after $((runs_so_far + 1))
check "the next change is listed ($(users_in_lists) users)" test "$(users_in_lists)" = 10
check "the path unit still waits" test "$(state mervo-do.path)" = active

if [ "$E2E_FAILED" -ne 0 ]; then
  systemctl --user status mervo-do.path mervo-do.service 2>&1 | sed 's/^/  | /'
  sed 's/^/  | /' "$E2E_TMP/systemd.log"
fi
e2e_finish
