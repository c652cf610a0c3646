#!/usr/bin/env python3
"""Measures what the counted heap costs: the same mod checked by evcheck with
its own allocation functions and by a build that keeps the standard ones.

    heap_share.py COUNTED_EVCHECK SYSTEM_EVCHECK RUNS MODDIR

Prints each build's wall time (best of RUNS, pinned to one core when taskset
is there) and peak memory, and the counted heap's share of the time.
"""

import sys

from measure import best


def main():
    counted, system, runs, mod = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    figures = {}
    print("%-14s %10s %8s" % ("heap", "evcheck s", "peak MB"))
    for name, evcheck in (("counted", counted), ("system", system)):
        wall, peak_kb, output, code = best([evcheck], mod, runs, keep_output=True)
        if code != 0:
            print("%s: evcheck ended with exit code %d" % (name, code))
        figures[name] = (wall, output)
        print("%-14s %10.3f %8.1f" % (name, wall, peak_kb / 1024.0))
    if figures["counted"][1] != figures["system"][1]:
        print("the two builds printed different reports")
        sys.exit(1)
    counted_wall, system_wall = figures["counted"][0], figures["system"][0]
    print()
    print("counted heap: %+.1f%% of the run's time against the standard heap" %
          (100.0 * (counted_wall - system_wall) / counted_wall))


if __name__ == "__main__":
    main()
