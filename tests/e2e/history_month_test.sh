#!/usr/bin/env bash
# A month of nightly list runs with a history, on a faked clock, in two time
# zones (each with a change to summer time inside the month), one of them
# keeping only a week's history: missed days,
# a run exactly at a week's start, a slot taken over, totals reset, records
# appended and a clock that went backwards (the run it dated ahead folds
# into the next). After every run each period's
# lists must be what the period rules give, worked out here on their own
# from every run's users; at the end the nine all-time lists must be byte
# for byte those of a run without a history, and the history a sound
# SQLite file that says what it is.
set -u
mervo=$1
lib=$(cd "$(dirname "$0")" && pwd)/lib.sh
source "$lib"
export LC_ALL=C
e2e_need_faketime
command -v sqlite3 >/dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
work=$E2E_TMP

MERVO="$mervo" WORK="$work" LIB="$lib" python3 - <<'PY'
import datetime, os, shutil, sqlite3, struct, subprocess, sys, zoneinfo

mervo, work, lib = os.environ["MERVO"], os.environ["WORK"], os.environ["LIB"]
failures = 0

def fail(text):
    global failures
    failures += 1
    print("FAIL:", text)

FIGURES = ["calls", "ulf", "dlf", "ulkb", "dlkb", "msgs", "cps"]
LETTERS = {"day": "d", "week": "w", "month": "m", "year": "y"}
OFFSETS = {"calls": 434, "ulf": 438, "dlf": 442, "ulkb": 446, "dlkb": 450, "msgs": 458, "cps": 555}

def record(user):
    name, figures = user
    data = bytearray(624)
    data[0] = len(name)
    data[1:1 + len(name)] = name.encode()
    for key, value in figures.items():
        struct.pack_into("<i", data, OFFSETS[key], value)
    struct.pack_into("<H", data, 493, 10)  # an ordinary user
    return bytes(data)

def shell(db, sql):
    return subprocess.run(["sqlite3", db, sql], capture_output=True, text=True).stdout.strip()

def users_file(users):
    return b"".join(record(u) for u in users)

def setup_dat():
    return "tornado\r\n255\r\n200\r\n" + "1\r\n" * 16

# The rules, worked out here on their own.
def period_start(period, moment, zone, sunday):
    local = datetime.datetime.fromtimestamp(moment, zone).date()
    if period == "day":
        first = local
    elif period == "week":
        first = local - datetime.timedelta(days=(local.weekday() - (6 if sunday else 0)) % 7)
    elif period == "month":
        first = local.replace(day=1)
    else:
        first = local.replace(month=1, day=1)
    # The first second of that local date.
    start = int(datetime.datetime(first.year, first.month, first.day, tzinfo=datetime.timezone.utc).timestamp()) - 15 * 3600
    while datetime.datetime.fromtimestamp(start, zone).date() < first:
        start += 60
    return start

def gains(base, now):
    if base is None or base[0] != now[0]:
        return dict(now[1])
    return {k: (now[1].get(k, 0) - base[1].get(k, 0)) if now[1].get(k, 0) >= base[1].get(k, 0) else now[1].get(k, 0)
            for k in FIGURES}

def expected_lists(runs, period, zone, sunday):
    """runs: [(recorded_time, users)], the run being made last."""
    time_now, users_now = runs[-1]
    start = period_start(period, time_now, zone, sunday)
    at_or_before = [i for i, (t, _) in enumerate(runs) if t <= start]
    baseline = at_or_before[-1] if at_or_before else 0
    base_users = runs[baseline][1]
    rows = []
    for slot, user in enumerate(users_now):
        base = base_users[slot] if slot < len(base_users) else None
        rows.append((slot, user[0], gains(base, user), user[1].get("cps", 0)))
    def ranked(primary, secondary=None):
        chosen = [r for r in rows if r[2].get(primary, 0) > 0]
        chosen.sort(key=lambda r: (-r[2].get(primary, 0), -(r[2].get(secondary, 0) if secondary else 0), r[0]))
        text = ""
        for r in chosen[:10]:
            text += r[1] + "\r\n" + str(r[2][primary]) + "\r\n"
            if secondary:
                text += str(r[2].get(secondary, 0)) + "\r\n"
        return text
    cps = [r for r in rows if r[2].get("calls", 0) > 0 and r[3] > 0]
    cps.sort(key=lambda r: (-r[3], r[0]))
    return {
        "topcall": ranked("calls"), "topdlf": ranked("dlf", "dlkb"), "topdlkb": ranked("dlkb", "dlf"),
        "topulf": ranked("ulf", "ulkb"), "topulkb": ranked("ulkb", "ulf"), "toppost": ranked("msgs"),
        "topcps": "".join(r[1] + "\r\n" + str(r[3]) + "\r\n" for r in cps[:10]),
    }

def run_at(tornado_parent, moment, zone_name):
    # The faked clock starts at a local time of TZ and runs on from there.
    zone = zoneinfo.ZoneInfo(zone_name)
    stamp = datetime.datetime.fromtimestamp(moment, zone).strftime("%Y-%m-%d %H:%M:%S")
    env = dict(os.environ, TZ=zone_name)
    return subprocess.run(["bash", "-c", '. "$0" && at_time "$@"', lib, stamp, mervo, "DO"], cwd=tornado_parent,
                          env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL)

def month(zone_name, first_day, sunday, periods, keep_days):
    zone = zoneinfo.ZoneInfo(zone_name)
    home = os.path.join(work, zone_name.replace("/", "_"))
    os.makedirs(os.path.join(home, "tornado", "mervo"))
    with open(os.path.join(home, "setup.dat"), "w", newline="") as f:
        f.write(setup_dat())
    with open(os.path.join(home, "mervo.ini"), "w") as f:
        f.write("[history]\nperiods = %s\nweek_starts = %s\n" % (", ".join(periods), "sunday" if sunday else "monday"))
        if keep_days:
            f.write("keep_days = %d\n" % keep_days)

    def local(day, hour=3, minute=0):
        d = first_day + datetime.timedelta(days=day)
        return int(datetime.datetime(d.year, d.month, d.day, hour, minute, tzinfo=zone).timestamp())

    users = [["Ann Lee", {"calls": 10, "dlf": 2, "dlkb": 300, "cps": 1200}],
             ["Bo Ek", {"calls": 4, "ulf": 1, "ulkb": 50, "msgs": 3, "cps": 900}],
             ["Cy Ray", {"calls": 7, "cps": 400}],
             ["Di Oh", {"calls": 1}]]
    schedule = []
    for day in range(0, 33):
        if day in (9, 10, 11):
            continue  # missed days
        schedule.append(local(day))
    # A run exactly at the start of the week that holds day 15.
    d15 = first_day + datetime.timedelta(days=15)
    week_first = d15 - datetime.timedelta(days=(d15.weekday() - (6 if sunday else 0)) % 7)
    exact = int(datetime.datetime(week_first.year, week_first.month, week_first.day, tzinfo=zone).timestamp())
    if exact not in schedule:
        schedule.append(exact)
    schedule.sort()
    # A clock that went back: a run stamped before the one before it.
    back = schedule.index(local(20)) + 1
    schedule.insert(back, local(19, 22))

    db = os.path.join(home, "tornado", "mervo", "history.db")
    runs = []  # (recorded time, users) as the model sees them
    for step, moment in enumerate(schedule):
        day = (datetime.datetime.fromtimestamp(moment, zone).date() - first_day).days
        # What the users did since the last run.
        users[0][1]["calls"] += 1
        if day % 2 == 0:
            users[1][1]["calls"] += 2
            users[1][1]["ulf"] += 1
            users[1][1]["ulkb"] += 25
        if day % 3 == 0:
            users[0][1]["dlf"] += 1
            users[0][1]["dlkb"] += 100
        if day == 5 and len(users) == 4:
            users.append(["Ed Ng", {"calls": 3, "msgs": 1, "cps": 2000}])  # appended
        if day == 14 and users[2][0] == "Cy Ray":
            users[2] = ["Fay Wu", {"calls": 1, "cps": 300}]  # slot taken over
        if day == 22 and datetime.datetime.fromtimestamp(moment, zone).hour == 3:
            users[1][1] = {"calls": 1, "ulf": 0, "ulkb": 0, "msgs": 0, "cps": 900}  # totals reset
        with open(os.path.join(home, "tornado", "users.tor"), "wb") as f:
            f.write(users_file(users))
        result = run_at(home, moment, zone_name)
        stamp = datetime.datetime.fromtimestamp(moment, zone).isoformat()
        if result.returncode != 0:
            fail("%s %s: exit %d: %s" % (zone_name, stamp, result.returncode, result.stderr))
            continue
        recorded = moment
        if runs and runs[-1][0] > moment and "after this run" not in result.stderr:
            fail("%s %s: no words for the run dated ahead" % (zone_name, stamp))
        runs = [r for r in runs if r[0] <= moment]
        runs.append((recorded, [[u[0], dict(u[1])] for u in users]))
        last = shell(db, "SELECT time FROM run ORDER BY id DESC LIMIT 1")
        if last != str(recorded):
            fail("%s %s: recorded at %s, not %d" % (zone_name, stamp, last, recorded))
        for period in periods:
            want = expected_lists(runs, period, zone, sunday)
            for name, text in want.items():
                # Beside the all-time list: topcallw.lst is the week's callers.
                file_name = name + LETTERS[period] + ".lst"
                path = os.path.join(home, "tornado", "mervo", file_name)
                got = open(path, newline="").read() if os.path.exists(path) else None
                if got != text:
                    fail("%s %s %s: %r, not %r" % (zone_name, stamp, file_name, got, text))
            if os.path.exists(os.path.join(home, "tornado", "mervo", period)):
                fail("%s %s: a folder mervo/%s was made" % (zone_name, stamp, period))

    # The nine all-time lists are those of a run without the history.
    plain = os.path.join(work, "plain")
    shutil.copytree(home, plain)
    os.remove(os.path.join(plain, "mervo.ini"))
    result = run_at(plain, schedule[-1], zone_name)
    for name in ("users", "stat", "topcall", "topcps", "topdlf", "topdlkb", "toppost", "topulf", "topulkb"):
        a = open(os.path.join(home, "tornado", "mervo", name + ".lst"), "rb").read()
        b = open(os.path.join(plain, "tornado", "mervo", name + ".lst"), "rb").read()
        if a != b:
            fail("%s: %s.lst differs from a run without the history" % (zone_name, name))
    shutil.rmtree(plain)

    if shell(db, "PRAGMA integrity_check") != "ok":
        fail("%s: the history is not sound" % zone_name)
    if shell(db, "PRAGMA application_id") != str(0x4D52564F) or shell(db, "PRAGMA user_version") != "3":
        fail("%s: the history does not say what it is" % zone_name)
    kept = int(shell(db, "SELECT count(*) FROM run"))
    if keep_days is None and kept != len(runs):
        fail("%s: %d runs recorded, not %d" % (zone_name, kept, len(runs)))
    # keep_days reaches back less far than the calls chart's 30 days: the
    # runs stay, but no older state a kept run does not hold.
    last_day = datetime.datetime.fromtimestamp(runs[-1][0], zone).date()
    chart = period_start("day", int(datetime.datetime(last_day.year, last_day.month, last_day.day, 12,
                                                      tzinfo=zone).timestamp()) - 29 * 86400, zone, sunday)
    charted = len([r for r in runs if r[0] > chart]) + (1 if any(r[0] <= chart for r in runs) else 0)
    if keep_days is not None and kept != charted:
        fail("%s: %d runs kept for %d days, not %d" % (zone_name, kept, keep_days, charted))
    if keep_days is not None:
        oldest = shell(db, "SELECT min(id) FROM run")
        ended = shell(db, "SELECT count(*) FROM slot_state WHERE to_run <= (SELECT min(id) FROM run)")
        if ended != "0":
            fail("%s: %s older states kept that no run from %s held" % (zone_name, ended, oldest))
    if os.path.exists(db + "-journal") or os.path.exists(db + "-wal"):
        fail("%s: a journal was left" % zone_name)
    return len(runs)

# Berlin keeps only eight days: the old states are folded away as the month goes on.
total = month("Europe/Berlin", datetime.date(2026, 3, 1), False, ["day", "week"], 8)
total += month("America/New_York", datetime.date(2026, 2, 25), True, ["day", "week", "month"], None)
print("%d runs checked, %d failures" % (total, failures))
sys.exit(1 if failures else 0)
PY
