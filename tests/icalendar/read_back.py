#!/usr/bin/env python3
"""dorvena-generate --ics, read back by Python's icalendar: every name and date
must arrive intact, accents, commas and a folded long name included, and a
name typed in an 8-bit code page arrives as UTF-8 with U+FFFD for its
bytes that are not."""
import datetime
import os
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    sys.exit("python3-icalendar is missing: scripts/install-deps installs it")

NAMES = [
    "Matematika",
    "Fizika, kémia; labor",
    "Történelem és irodalom \\ egy hosszú nevű tantárgy, amely biztosan több sorra törik",
]
# Latin-2 bytes as a plan saved on an older system holds them.
EIGHT_BIT_NAME, EIGHT_BIT_READ = b"K\xe9mia \xf5sz", "K\ufffdmia \ufffdsz"
DATES = [datetime.date(2005, 3, 24), datetime.date(2005, 3, 31), datetime.date(2005, 4, 11),
         datetime.date(2005, 4, 20)]


def main(generate):
    with tempfile.TemporaryDirectory() as folder:
        plan = os.path.join(folder, "plan.txt")
        names = [n.encode("utf-8") for n in NAMES] + [EIGHT_BIT_NAME]
        lines = [str(len(names)).encode()] + names + [b"1"] * len(names)
        lines += [f"{d.month}/{d.day}/{d.year % 100:02d}".encode() for d in DATES]
        lines += [b"0", b"3", b"3", b"0"]
        with open(plan, "wb") as f:
            f.write(b"\r\n".join(lines) + b"\r\n")
        ics = os.path.join(folder, "exams.ics")
        env = dict(os.environ, LC_ALL="C")
        subprocess.run([generate, "--ics", "1", ics, plan, os.path.join(folder, "out.txt")],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        with open(ics, "rb") as f:
            raw = f.read()

    assert all(len(line) <= 75 for line in raw.split(b"\r\n")), "a line is over 75 octets"
    assert b"\n" not in raw.replace(b"\r\n", b""), "a line ends without CR"
    assert b"\r\n " in raw, "the long name should have been folded"
    raw.decode("utf-8")  # strict: fails on any byte that is not UTF-8

    calendar = icalendar.Calendar.from_ical(raw)
    events = [c for c in calendar.walk() if c.name == "VEVENT"]
    expected = NAMES + [EIGHT_BIT_READ]
    assert len(events) == len(expected), f"{len(events)} events"
    uids = set()
    for event, name, date in zip(events, expected, DATES):
        assert str(event["SUMMARY"]) == name, (str(event["SUMMARY"]), name)
        start, end = event.decoded("DTSTART"), event.decoded("DTEND")
        assert type(start) is datetime.date and start == date, (start, date)
        assert end == date + datetime.timedelta(days=1), (end, date)
        uids.add(str(event["UID"]))
    assert len(uids) == len(expected), "UIDs repeat"
    print("read back", len(events), "events")


if __name__ == "__main__":
    main(sys.argv[1])
