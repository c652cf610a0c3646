#!/usr/bin/env python3
"""Measures the language server on a generated mod: a protocol client plays
a scripted series of edits with the debounce off and prints

  - first diagnostics: from `initialized` to the first publishDiagnostics and
    to the last of that check, beside the median wall time of console runs;
  - latency: from each didChange of one file to the publishDiagnostics of
    another file whose findings that edit changes (median, 95th percentile);
  - memory: the server's resident size after the first edit and after the
    last, and its peak, beside the peak of a console run.

The edit: the other file gets (on disk, before the server starts) a command
that triggers an event id that no event has; each edit renames the mod's
highest event (random, triggered by none) to that id and back, so that the
other file's "triggers an event that does not exist" comes and goes.

    lsp_latency.py EVCHECK MOD [--edits N] [--console-runs N]"""

import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lsp"))
from lsp_client import Client, decode_buffer  # noqa: E402

MISSING_ID = 900000


def resident_kb(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def prepare(mod):
    """The file with the highest event and the position of its id there,
    after giving another file a trigger of MISSING_ID."""
    events = os.path.join(mod, "Events")
    files = sorted(os.listdir(events))
    highest = None
    for name in files:
        with open(os.path.join(events, name), "rb") as file:
            for number, line in enumerate(file.read().split(b"\n")):
                found = re.match(rb"\tid = (\d+)", line)
                if found and (highest is None or int(found.group(1)) > highest[0]):
                    highest = (int(found.group(1)), name, number, found.start(1))
    top_id, edited, line, column = highest
    other = next(name for name in files if name != edited)
    path = os.path.join(events, other)
    with open(path, "rb") as file:
        text = file.read()
    at = text.index(b"command = { type = trigger which = ")
    text = text[:at] + b"command = { type = trigger which = %d } " % MISSING_ID + text[at:]
    with open(path, "wb") as file:
        file.write(text)
    return top_id, edited, other, line, column


def console_run(evcheck, mod, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([evcheck, "-f", "json", "--keep-going", mod], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times), resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("evcheck")
    parser.add_argument("mod")
    parser.add_argument("--edits", type=int, default=1000)
    parser.add_argument("--console-runs", type=int, default=20)
    args = parser.parse_args()
    mod = os.path.abspath(args.mod)
    top_id, edited, other, line, column = prepare(mod)
    console_time, console_peak = console_run(args.evcheck, mod, args.console_runs)

    client = Client([args.evcheck, "--lsp"])
    client.call("initialize", {"processId": os.getpid(), "rootUri": client.uri(mod),
                               "capabilities": {},
                               "initializationOptions": {"debounceMs": 0}})
    start = time.perf_counter()
    client.notify("initialized")
    client.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics", 120)
    first = time.perf_counter() - start
    client.call("evcheck/probe", timeout=120)
    whole = time.perf_counter() - start

    edited_path = os.path.join(mod, "Events", edited)
    with open(edited_path, "rb") as file:
        text = decode_buffer(file.read(), "1252")
    uri = client.uri(edited_path)
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "evcheck", "version": 1, "text": text}})
    client.call("evcheck/probe", timeout=120)
    other_uri = client.uri(os.path.join(mod, "Events", other))

    latencies = []
    ids = [str(top_id), str(MISSING_ID)]
    rss_first = 0
    for edit in range(args.edits):
        old, new = ids[edit % 2], ids[(edit + 1) % 2]
        change = {"range": {"start": {"line": line, "character": column},
                            "end": {"line": line, "character": column + len(old)}},
                  "text": new}
        sent = time.perf_counter()
        client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": edit + 2}, "contentChanges": [change]})
        client.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                        and m["params"]["uri"] == other_uri, 60)
        latencies.append(time.perf_counter() - sent)
        # What else that check published arrives before this answer.
        client.call("evcheck/probe", timeout=60)
        if edit == 0:
            rss_first = resident_kb(client.process.pid, "VmRSS")
    rss_last = resident_kb(client.process.pid, "VmRSS")
    peak = resident_kb(client.process.pid, "VmHWM")
    client.close()

    latencies.sort()
    p95 = latencies[min(len(latencies) - 1, int(round(0.95 * len(latencies))) - 1)]
    print("console run (json, keep-going): median %.1f ms, peak %.1f MB"
          % (console_time * 1000, console_peak / 1024))
    print("first diagnostics after initialized: %.1f ms (last of that check %.1f ms), %.2fx the "
          "console run" % (first * 1000, whole * 1000, whole / console_time))
    print("didChange of %s to publishDiagnostics of %s, %d edits: median %.1f ms, p95 %.1f ms, "
          "max %.1f ms" % (edited, other, len(latencies), statistics.median(latencies) * 1000,
                           p95 * 1000, latencies[-1] * 1000))
    print("server memory: %.1f MB after the first edit, %.1f MB after the last (%+.1f %%), "
          "peak %.1f MB (%.2fx the console run's peak)"
          % (rss_first / 1024, rss_last / 1024, (rss_last - rss_first) * 100.0 / rss_first,
             peak / 1024, peak / console_peak))


if __name__ == "__main__":
    main()
