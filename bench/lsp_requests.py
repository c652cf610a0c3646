#!/usr/bin/env python3
"""Measures the language server's answers to an editor's requests on a
generated mod, with the debounce off: for each kind of request, the median
and the 95th percentile of the time from sending it to its answer, and the
size of the answer. "after an edit" requests come right after a change of
the file, so that the server checks the mod before it answers (a hover
keeps the mod's index then, a completion makes do with the last one); the
others find the index kept.

    lsp_requests.py EVCHECK MOD [--rounds N]"""

import argparse
import json
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lsp"))
from lsp_client import Client, decode_buffer  # noqa: E402


def first_trigger(text):
    """The line and column of the id of the first trigger command."""
    for number, line in enumerate(text.split("\n")):
        found = re.search(r"type = trigger which = (\d+)", line)
        if found:
            return number, found.start(1)
    raise SystemExit("no trigger command in the file")


def timed(client, method, params, rounds, before=None):
    times, size = [], 0
    for _ in range(rounds):
        if before:
            before()
        start = time.perf_counter()
        answer = client.call(method, params, timeout=120)
        times.append(time.perf_counter() - start)
        size = len(json.dumps(answer.get("result")))
    times.sort()
    p95 = times[min(len(times) - 1, int(round(0.95 * len(times))) - 1)]
    return statistics.median(times) * 1000, p95 * 1000, size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("evcheck")
    parser.add_argument("mod")
    parser.add_argument("--rounds", type=int, default=50)
    args = parser.parse_args()
    mod = os.path.abspath(args.mod)
    events = os.path.join(mod, "Events")
    path = os.path.join(events, sorted(os.listdir(events))[0])
    with open(path, "rb") as file:
        text = decode_buffer(file.read(), "1252")

    client = Client([args.evcheck, "--lsp"])
    client.call("initialize", {"processId": os.getpid(), "rootUri": client.uri(mod),
                               "capabilities": {}, "initializationOptions": {"debounceMs": 0}})
    client.notify("initialized")
    uri = client.uri(path)
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "evcheck", "version": 1, "text": text}})
    client.call("evcheck/probe", timeout=120)

    line, column = first_trigger(text)
    at = {"textDocument": {"uri": uri}, "position": {"line": line, "character": column}}
    # Inside the first text key of a name, after its quote.
    number, content = next((n, c) for n, c in enumerate(text.split("\n")) if 'name = "' in c)
    name = {"textDocument": {"uri": uri},
            "position": {"line": number, "character": content.index('name = "') + 8}}
    version = [1]

    first_line = len(text.split("\n")[0].rstrip("\r"))

    def edit():
        # A letter at the end of the first line, a comment, added and taken
        # away: the places of the requests stay where they are.
        version[0] += 1
        end = {"line": 0, "character": first_line}
        change = ({"range": {"start": end, "end": end}, "text": "x"} if version[0] % 2
                  else {"range": {"start": end, "end": {"line": 0, "character": first_line + 1}},
                        "text": ""})
        client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version[0]}, "contentChanges": [change]})

    cases = [
        ("hover over an event id after an edit", "textDocument/hover", at, edit),
        ("hover over an event id", "textDocument/hover", at, None),
        ("definition of a text key", "textDocument/definition", name, None),
        ("call hierarchy item of an event", "textDocument/prepareCallHierarchy", at, None),
        ("document symbols of the file", "textDocument/documentSymbol",
         {"textDocument": {"uri": uri}}, None),
        ("workspace symbols, query \"1\"", "workspace/symbol", {"query": "1"}, None),
        ("completion of event ids", "textDocument/completion", at, None),
        ("completion of event ids after an edit", "textDocument/completion", at, edit),
        ("completion of text keys", "textDocument/completion", name, None),
    ]
    for title, method, params, before in cases:
        median, p95, size = timed(client, method, params, args.rounds, before)
        print("%-42s median %7.2f ms, p95 %7.2f ms, answer %d bytes" % (title, median, p95, size))
    client.close()


if __name__ == "__main__":
    main()
