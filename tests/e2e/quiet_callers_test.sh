#!/usr/bin/env bash
# Forty-one nights of a board with a history, on a faked clock in Europe/Berlin
# (summer time begins among them): users who stop calling, one who never
# calls again after the first run, the SysOp (left out of the callers list)
# who stops too, a user who calls twice on one day. After every night
# topquiet.lst and unseen.lst must be what the rules give, worked out here
# on their own from every night's users with the zone database's dates,
# and the JSON copy's active callers and records too.
set -u
mervo=$1
lib=$(cd "$(dirname "$0")" && pwd)/lib.sh
source "$lib"
export LC_ALL=C
e2e_need_faketime
work=$E2E_TMP

MERVO="$mervo" WORK="$work" LIB="$lib" python3 - <<'PY'
import datetime, json, os, struct, subprocess, zoneinfo

mervo, work, lib = os.environ["MERVO"], os.environ["WORK"], os.environ["LIB"]
zone_name = "Europe/Berlin"
zone = zoneinfo.ZoneInfo(zone_name)
QUIET_DAYS = 30
failures = 0

def fail(text):
    global failures
    failures += 1
    print("FAIL:", text)

def record(name, calls, access):
    data = bytearray(624)
    data[0] = len(name)
    data[1:1 + len(name)] = name.encode()
    struct.pack_into("<i", data, 434, calls)
    struct.pack_into("<H", data, 493, access)
    return bytes(data)

def local_date(moment):
    return datetime.datetime.fromtimestamp(moment, zone).date()

home = os.path.join(work, "board")
os.makedirs(os.path.join(home, "tornado", "mervo"))
with open(os.path.join(home, "setup.dat"), "w", newline="") as f:
    # The callers list leaves the SysOp (255) out; everything else counts.
    f.write("tornado\r\n255\r\n200\r\n1\r\n1\r\n0\r\n1\r\n" + "1\r\n" * 12)
with open(os.path.join(home, "mervo.ini"), "w") as f:
    f.write("[history]\nquiet_days = %d\n[web]\npage = %s\njson = %s\n"
            % (QUIET_DAYS, os.path.join(work, "top10.html"), os.path.join(work, "top10.json")))

# Night n at 03:00 from 1 March; night 10 has a second run at 21:00.
runs = []
for night in range(41):
    day = datetime.date(2027, 3, 1) + datetime.timedelta(days=night)
    runs.append((night, datetime.datetime(day.year, day.month, day.day, 3, tzinfo=zone)))
    if night == 10:
        runs.append((night, datetime.datetime(day.year, day.month, day.day, 21, tzinfo=zone)))

# Each user: name, access, and the calls gained at run i (i > 0).
people = [
    ("Ann", 10, lambda i, night: 1),
    ("Bob", 10, lambda i, night: 2 if night <= 3 else 0),
    ("Cy", 10, lambda i, night: 0),
    ("Sys Op", 255, lambda i, night: 3 if night <= 5 else 0),
    ("Dee", 10, lambda i, night: 4 if night == 10 else 0),
    ("Eve", 10, lambda i, night: 0),
]
start = {"Ann": 1, "Bob": 40, "Cy": 5, "Sys Op": 700, "Dee": 2, "Eve": 0}
calls = dict(start)
last_seen = {}
first_run = runs[0][1].timestamp()
day_totals = {}
day_user = {}
best_day = holder = None

for i, (night, when) in enumerate(runs):
    moment = int(when.timestamp())
    counts = i > 0 and moment - int(runs[i - 1][1].timestamp()) <= 86400
    gained_total = 0
    for name, access, gain in people:
        gained = gain(i, night) if i > 0 else 0
        calls[name] += gained
        if gained > 0:
            last_seen[name] = moment
            gained_total += gained
            if counts:
                key = (local_date(moment), name)
                day_user[key] = day_user.get(key, 0) + gained
                if access != 255 and (holder is None or day_user[key] > holder[0]):
                    holder = (day_user[key], name, local_date(moment))
    if counts:
        today = local_date(moment)
        day_totals[today] = day_totals.get(today, 0) + gained_total
        if day_totals[today] > 0 and (best_day is None or day_totals[today] > best_day[0]):
            best_day = (day_totals[today], today)
    with open(os.path.join(home, "tornado", "users.tor"), "wb") as f:
        f.write(b"".join(record(name, calls[name], access) for name, access, _ in people))

    stamp = when.strftime("%Y-%m-%d %H:%M:%S")
    done = subprocess.run(["bash", "-c", '. "$0" && at_time "$@"', lib, stamp, mervo, "DO"], cwd=home,
                          env=dict(os.environ, TZ=zone_name), capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    where = "night %d (%s)" % (night, stamp)
    if done.returncode != 0:
        fail("%s: exit status %d: %s" % (where, done.returncode, done.stderr))
        break

    today = local_date(moment)
    quiet, active = [], {7: 0, 30: 0, 180: 0}
    for slot, (name, access, _) in enumerate(people, 1):
        seen = last_seen.get(name)
        away = (today - local_date(seen if seen is not None else first_run)).days
        for window in active:
            if seen is not None and away < window:
                active[window] += 1
        if calls[name] > 0 and away >= QUIET_DAYS:
            quiet.append((slot, name, calls[name], seen, away, access != 255))
    top = sorted((q for q in quiet if q[5]), key=lambda q: -q[2])[:10]
    want_top = "".join("%s\r\n%d\r\n" % (q[1], q[4]) for q in top)
    lines = sorted(quiet, key=lambda q: (q[3] is not None, q[3] or 0, -q[2], q[0]))
    want_unseen = "%6s  %-36s  %7s  %s\r\n" % ("Slot", "Name", "Calls", "Last seen")
    for slot, name, count, seen, away, _ in lines:
        date = local_date(seen if seen is not None else first_run).isoformat()
        want_unseen += "%6d  %-36s  %7d  %s\r\n" % (slot, name, count, date if seen is not None else "before " + date)
    want_unseen += "%d user%s not seen for %d days or more\r\n" % (len(quiet), "" if len(quiet) == 1 else "s",
                                                                  QUIET_DAYS)
    with open(os.path.join(home, "tornado", "mervo", "topquiet.lst"), newline="") as f:
        got = f.read()
    if got != want_top:
        fail("%s: topquiet.lst is %r, not %r" % (where, got, want_top))
    with open(os.path.join(home, "tornado", "mervo", "unseen.lst"), newline="") as f:
        got = f.read()
    if got != want_unseen:
        fail("%s: unseen.lst is %r, not %r" % (where, got, want_unseen))

    with open(os.path.join(work, "top10.json")) as f:
        board = json.load(f)
    def find(value, key):
        if isinstance(value, dict):
            if key in value:
                return value[key]
            value = list(value.values())
        if isinstance(value, list):
            for item in value:
                found = find(item, key)
                if found is not None:
                    return found
        return None
    got_active = find(board, "activeUsers")
    want_active = {str(k): v for k, v in active.items()}
    if got_active != want_active:
        fail("%s: activeUsers %r, not %r" % (where, got_active, want_active))
    records = find(board, "records") or {}
    day = records.get("bestDay")
    if (day and (day["value"], day["date"])) != (best_day and (best_day[0], best_day[1].isoformat())):
        fail("%s: bestDay %r, not %r" % (where, day, best_day))
    held = records.get("dayHolder")
    if (held and (held["value"], held["name"], held["date"])) != (
            holder and (holder[0], holder[1], holder[2].isoformat())):
        fail("%s: dayHolder %r, not %r" % (where, held, holder))
    if failures:
        break

# The quarter's story ends with every kind of quiet user in the list.
if not failures:
    with open(os.path.join(home, "tornado", "mervo", "unseen.lst"), newline="") as f:
        unseen = f.read()
    for name in ("Bob", "Cy", "Sys Op", "Dee"):
        if name not in unseen:
            fail("%s is not in the last unseen.lst" % name)
    if holder is None or holder[1] != "Dee":
        fail("the model's day's record holder is %r, not Dee" % (holder,))
print("%d failure(s)" % failures)
raise SystemExit(1 if failures else 0)
PY
