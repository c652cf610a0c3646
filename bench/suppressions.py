#!/usr/bin/env python3
"""Times what suppression comments cost the formats that read them.

    suppressions.py EVCHECK RUNS FULLMOD FINDINGSMOD

For the full generated mod (few findings) and the mod whose every event
breaks 12 rules: the best wall time of the report (which reads no comments),
of gcc and of text, on the mod as generated, and on a copy with a
"# evcheck: ignore" comment before every event, which silences all its
findings, also with --report-unused-suppressions (which reads every event
file again). Prints the figures; sets no target.
"""

import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import best  # noqa: E402


def commented_copy(mod, into):
    shutil.copytree(mod, into)
    events = os.path.join(into, "Events")
    for name in os.listdir(events):
        path = os.path.join(events, name)
        with open(path, "rb") as source:
            text = source.read()
        text = re.sub(rb"(?m)^event = \{", b"# evcheck: ignore\r\nevent = {", text)
        with open(path, "wb") as target:
            target.write(text)
    return into


def main():
    evcheck, runs, full, findings = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    scratch = tempfile.mkdtemp()
    try:
        runs_of = [("report", []), ("gcc", ["--format=gcc"]), ("text", ["--format=text"]),
                   ("gcc unused", ["--format=gcc", "--report-unused-suppressions"])]
        print("%-16s %-10s %-12s %10s %8s" % ("mod", "comments", "format", "wall s", "peak MB"))
        for name, mod in (("full-16380", full), ("findings-16380", findings)):
            copy = commented_copy(mod, os.path.join(scratch, name))
            for comments, folder in (("none", mod), ("every event", copy)):
                for label, args in runs_of:
                    if label == "gcc unused" and comments == "none":
                        continue
                    wall, peak_kb, _, _ = best([evcheck] + args, folder, runs)
                    print("%-16s %-10s %-12s %10.3f %8.1f" % (name, comments, label, wall,
                                                             peak_kb / 1024))
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
