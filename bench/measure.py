#!/usr/bin/env python3
"""Measures evcheck on generated mods and prints the figures.

    measure.py EVCHECK RUNS NAME=MODDIR...

For each mod: its input bytes, the events evcheck loaded, evcheck's wall time
and peak memory, and the time cat takes to read the same files (the floor).
Times are the best of RUNS runs, pinned to one core when taskset is there.
Then the ratios the targets are stated in. Exits 1 when a target is missed.

The targets go by the mod's name: a full mod of 16 380 events, and a mod of
one big file ("large-file", "long-line"), whose peak may grow with the size
of its input; a mod named for 16 380 events is also compared with the same
mod of 8 190.
"""

import os
import re
import shutil
import subprocess
import sys
import time

TARGET_CAT_RATIO = 5.0
TARGET_PEAK_MB = 40.0
TARGET_BIG_FILE_CAT_RATIO = 8.0
TARGET_BIG_FILE_PEAK_FACTOR = 2.0  # times the input's size, plus TARGET_PEAK_MB
BIG_FILE_MODS = ("large-file", "long-line")
TARGET_DOUBLING = 2.1
PIN = ["taskset", "-c", "0"] if shutil.which("taskset") else []


def input_files(mod):
    files = [os.path.join(mod, "country.csv"), os.path.join(mod, "text.csv")]
    events = os.path.join(mod, "Events")
    files += sorted(os.path.join(events, name) for name in os.listdir(events))
    return files


def run_once(command, cwd, keep_output):
    """Wall seconds and peak resident kilobytes of one run, its output and exit code.

    The kernel counts the peak of the process this one was when the child
    started into the child's figure, so this script keeps nothing big.
    """
    start = time.perf_counter()
    child = subprocess.Popen(PIN + command, cwd=cwd,
                             stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    output = child.stdout.read() if keep_output else b""
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if keep_output:
        child.stdout.close()
    child.returncode = os.waitstatus_to_exitcode(status)  # reaped here, not by Popen
    return wall, usage.ru_maxrss, output, child.returncode


def best(command, cwd, runs, keep_output=False):
    """The best wall time, the highest peak, and the output and exit code of the first run."""
    first = run_once(command, cwd, keep_output)
    walls, peak = [first[0]], first[1]
    for _ in range(runs - 1):
        wall, peak_kb, _, _ = run_once(command, cwd, False)
        walls.append(wall)
        peak = max(peak, peak_kb)
    return min(walls), peak, first[2], first[3]


def main():
    evcheck, runs, mods = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    figures = {}
    print("%-12s %10s %7s %10s %8s %9s %8s" % ("mod", "bytes", "events", "evcheck s",
                                                "peak MB", "cat s", "ratio"))
    for item in mods:
        name, mod = item.split("=", 1)
        files = input_files(mod)
        size = sum(os.path.getsize(f) for f in files)
        run_once(["cat"] + files, mod, False)  # into the page cache
        wall, peak_kb, output, code = best([evcheck], mod, runs, keep_output=True)
        cat_wall = best(["cat"] + files, mod, runs)[0]
        loaded = re.search(r"Всего событий - (\d+)", output.decode("cp866"))
        events = int(loaded.group(1)) if loaded else -1
        if code != 0:
            print("%s: evcheck ended with exit code %d" % (name, code))
        figures[name] = (wall, peak_kb / 1024.0, wall / cat_wall, size / 2.0**20)
        print("%-12s %10d %7d %10.3f %8.1f %9.4f %8.1f" % (name, size, events, wall,
                                                             peak_kb / 1024.0, cat_wall,
                                                             wall / cat_wall))
    missed = []
    print()
    for name, (wall, peak_mb, ratio, size_mb) in figures.items():
        target = None
        if name == "full-16380":
            target = (TARGET_CAT_RATIO, TARGET_PEAK_MB)
        elif name in BIG_FILE_MODS:
            target = (TARGET_BIG_FILE_CAT_RATIO,
                      TARGET_BIG_FILE_PEAK_FACTOR * size_mb + TARGET_PEAK_MB)
        if target:
            print("%s: %.1f times the cat time (target at most %.0f), peak %.1f MB, "
                  "%.2f times the input (target at most %.0f MB)" % (
                      name, ratio, target[0], peak_mb, peak_mb / size_mb, target[1]))
            if ratio > target[0] or peak_mb > target[1]:
                missed.append(name)
        half = name.replace("16380", "8190")
        if name.endswith("16380") and half in figures:
            doubling = wall / figures[half][0]
            print("%s: %.2f times the time of %s (target at most %.1f)" % (
                name, doubling, half, TARGET_DOUBLING))
            if doubling > TARGET_DOUBLING:
                missed.append(name + " vs " + half)
    if missed:
        print("missed: " + ", ".join(missed))
        sys.exit(1)


if __name__ == "__main__":
    main()
