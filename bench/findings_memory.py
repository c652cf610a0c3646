#!/usr/bin/env python3
"""Measures the peak memory of each output format on a mod with many findings.

    findings_memory.py EVCHECK RUNS MODDIR

Runs evcheck on MODDIR (made by generate_mod.py --findings) in every format,
each written both to a file through -o and to standard output, and prints the
number of findings, the peak resident memory (the highest of RUNS runs), the
best wall time and the bytes written. The formats that list the findings,
json and sarif, stream them: their peak must stay within 20 % of the
report's written with -o. Exits 1 when it does not.
"""

import os
import subprocess
import sys
import tempfile
import time

from measure import PIN

TARGET_PEAK_FACTOR = 1.2
FORMATS = ("report", "text", "gcc", "json", "sarif")
STREAMED = ("json", "sarif")


def run(command, cwd, output):
    """Wall seconds and peak resident kilobytes of one run, standard output to a file.

    The output never passes through this script, which must stay small: the
    kernel counts the peak of the process this one was when the child
    started into the child's figure.
    """
    start = time.perf_counter()
    with open(output, "wb") as out:
        child = subprocess.Popen(PIN + command, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss


def best(command, cwd, runs, output):
    """The best wall time and the highest peak of runs runs."""
    results = [run(command, cwd, output) for _ in range(runs)]
    return min(wall for wall, _ in results), max(peak for _, peak in results)


def lines_of(path):
    """The lines of a file, read a piece at a time."""
    count = 0
    with open(path, "rb") as text:
        for piece in iter(lambda: text.read(1 << 20), b""):
            count += piece.count(b"\n")
    return count


def main():
    evcheck, runs, mod = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    print("%-8s %-8s %10s %10s %12s" % ("format", "to", "peak MB", "wall s", "bytes"))
    peaks = {}
    with tempfile.TemporaryDirectory() as out:
        for name in FORMATS:
            target = os.path.join(out, "out." + name)
            stdout = os.path.join(out, "stdout")
            for to, command in (("-o FILE", [evcheck, "-f", name, "-o", target]),
                                ("stdout", [evcheck, "-f", name])):
                wall, peak_kb = best(command, mod, runs, stdout)
                size = os.path.getsize(target if to == "-o FILE" else stdout)
                if name == "gcc" and to == "stdout":
                    findings = lines_of(stdout)
                peaks[(name, to)] = peak_kb / 1024.0
                print("%-8s %-8s %10.1f %10.3f %12d" % (name, to, peak_kb / 1024.0, wall, size))
    report = peaks[("report", "-o FILE")]
    missed = []
    print("\n%d findings (a gcc line each)" % findings)
    for name in STREAMED:
        for to in ("-o FILE", "stdout"):
            factor = peaks[(name, to)] / report
            print("%s %s: %.2f times the peak of the report with -o (target at most %.1f)"
                  % (name, to, factor, TARGET_PEAK_FACTOR))
            if factor > TARGET_PEAK_FACTOR:
                missed.append("%s %s" % (name, to))
    if missed:
        print("missed: " + ", ".join(missed))
        sys.exit(1)


if __name__ == "__main__":
    main()
