"""The language server at the protocol level: `evcheck --lsp` as a client
sees it over its standard input and output, on a copy of the example mod.

    protocol_test.py [--windows] [--emulator PROGRAM] EVCHECK SOURCE_DIR"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, ServerGone, decode_buffer, mod_file  # noqa: E402

ARGS = None


def command(*args):
    prefix = [ARGS.emulator] if ARGS.emulator else []
    return prefix + [ARGS.evcheck] + list(args)


def key(diagnostic):
    return (diagnostic["code"], diagnostic["range"]["start"]["line"] + 1, diagnostic["message"])


def published_for(client, files):
    """The diagnostics of the check that follows, once every file named has
    been published; by file of the mod."""
    published = client.diagnostics(
        lambda uri, diagnostics, seen: {mod_file(u) for u in seen} >= set(files))
    return {mod_file(uri): diagnostics for uri, diagnostics in published.items()}


def settled(client):
    """Every message up to the answer to a request sent now: the server
    answers it after the check that the messages before it called for."""
    request = client.request("evcheck/probe")
    skipped = []
    client.wait_for(lambda m: m.get("id") == request, skipped=skipped)
    return skipped


def publications(messages):
    return {mod_file(m["params"]["uri"]): m["params"]["diagnostics"] for m in messages
            if m.get("method") == "textDocument/publishDiagnostics"}


EXAMPLE_FILES = ["country.csv", "Events/baltic.txt", "Events/denmark.txt", "Events/sweden.txt"]
# An event that the example's event 2002 triggers but nothing defines.
EVENT_2999 = "\r\nevent = {\r\n  id = 2999\r\n  random = no\r\n  country = DEN\r\n}\r\n"


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="evcheck-lsp-")
        self.mod = os.path.join(self.temp, "mod")
        shutil.copytree(os.path.join(ARGS.source_dir, "examples"), self.mod,
                        ignore=shutil.ignore_patterns("evcheck.log"))
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.kill()
        shutil.rmtree(self.temp, ignore_errors=True)

    def start(self, *args):
        client = Client(command("--lsp", *args), cwd=self.temp, windows=ARGS.windows)
        self.clients.append(client)
        return client

    def started(self, locale="en", options=None):
        client = self.start()
        client.initialize(self.mod, locale, {"debounceMs": 0, **(options or {})})
        return client

    def path(self, name):
        return os.path.join(self.mod, name)

    def open(self, client, name, text=None):
        if text is None:
            with open(self.path(name), "rb") as file:
                text = decode_buffer(file.read(), "1252")
        uri = client.uri(self.path(name))
        client.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "evcheck", "version": 1, "text": text}})
        return uri, text

    def change(self, client, uri, changes, version=2):
        client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version}, "contentChanges": changes})

    def console_findings(self, language):
        run = subprocess.run(command("-f", "json", "--lang=" + language, "--keep-going", self.mod),
                             capture_output=True, cwd=self.temp)
        findings = {}
        for finding in json.loads(run.stdout)["findings"]:
            findings.setdefault(finding["file"], set()).add(
                (finding["id"], finding["line"], finding["message"]))
        return findings

    def test_whole_mod_diagnostics_agree_with_the_console_run(self):
        for language, locale in [("en", "en-US"), ("ru", "ru")]:
            with self.subTest(locale=locale):
                client = self.started(locale)
                published = published_for(client, EXAMPLE_FILES)
                self.assertEqual({name: {key(d) for d in diagnostics}
                                  for name, diagnostics in published.items()},
                                 self.console_findings(language))
                some = published["Events/denmark.txt"][0]
                self.assertEqual(some["source"], "evcheck")
                self.assertRegex(some["code"], r"^EVC\d{3}$")
                self.assertIn(some["severity"], (1, 2))
                self.assertTrue(some["codeDescription"]["href"].endswith("rules.md"))
                self.assertEqual(client.close(), 0)

    def test_ranges_are_those_of_the_findings_in_utf16(self):
        with open(self.path("Events/baltic.txt"), "ab") as file:
            # A key with a letter beyond the ASCII range before the bad value.
            file.write(b"event = { id = 3004 random = no country = SWE \xe9 = 1 }\r\n")
        client = self.started()
        published = published_for(client, EXAMPLE_FILES)
        continent = [d for d in published["Events/baltic.txt"] if d["code"] == "EVC132"][0]
        # "eurasia" on line 42, from byte column 17 to 24.
        self.assertEqual(continent["range"], {"start": {"line": 41, "character": 16},
                                              "end": {"line": 41, "character": 23}})
        # Event 2003 cannot happen: only event 2002, which cannot either,
        # triggers it, on line 28.
        [chain] = [d for d in published["Events/denmark.txt"] if d["code"] == "EVC032"]
        [trigger] = chain["relatedInformation"]
        self.assertEqual(mod_file(trigger["location"]["uri"]), "Events/denmark.txt")
        self.assertEqual(trigger["location"]["range"]["start"], {"line": 27, "character": 39})
        self.assertIn("2002", trigger["message"])
        unnamed = [d for d in published["country.csv"] if d["code"] == "EVC041"][0]
        self.assertEqual(unnamed["range"]["start"], {"line": 5, "character": 0})

    def test_an_edit_rechecks_the_other_files(self):
        client = self.started()
        published_for(client, EXAMPLE_FILES)
        uri, text = self.open(client, "Events/baltic.txt")
        lines = text.split("\n")
        end = {"line": len(lines) - 1, "character": len(lines[-1])}
        self.change(client, uri, [{"range": {"start": end, "end": end}, "text": EVENT_2999}])
        denmark = client.diagnostics(lambda u, d, seen: mod_file(u) == "Events/denmark.txt")
        codes = [d["code"] for d in denmark[[u for u in denmark
                                             if mod_file(u) == "Events/denmark.txt"][0]]]
        self.assertNotIn("EVC004", codes)
        self.assertFalse(os.path.exists(self.path("evcheck.log")))
        # Closed unsaved, the file on disk counts again.
        client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        again = client.diagnostics(lambda u, d, seen: mod_file(u) == "Events/denmark.txt")
        self.assertIn("EVC004", [d["code"] for u, ds in again.items()
                                 if mod_file(u) == "Events/denmark.txt" for d in ds])

    def test_a_syntax_error_is_the_buffers_diagnostic_and_the_last_good_version_counts(self):
        client = self.started()
        published_for(client, EXAMPLE_FILES)
        uri, text = self.open(client, "Events/baltic.txt", None)
        self.change(client, uri, [{"text": text + EVENT_2999}])
        client.diagnostics(lambda u, d, seen: mod_file(u) == "Events/denmark.txt")
        # An unclosed bracket at the top of the file.
        start = {"line": 0, "character": 0}
        self.change(client, uri, [{"range": {"start": start, "end": start},
                                   "text": "event = {\r\n"}], version=3)
        published = publications(settled(client))
        # Denmark's event 2002 still finds event 2999: no new diagnostics for it.
        self.assertEqual(list(published), ["Events/baltic.txt"])
        [syntax] = published["Events/baltic.txt"]
        self.assertRegex(syntax["code"], r"^EVC2\d\d$")
        self.assertEqual(client.close(), 0)

    def test_an_unchanged_buffer_gives_the_disks_findings_for_every_byte(self):
        for encoding in ["1252", "1251"]:
            with self.subTest(encoding=encoding):
                every = bytes(b for b in range(256) if b not in b"\r\n\"")
                # Every byte, in a name text and in a comment.
                with open(self.path("Events/baltic.txt"), "ab") as file:
                    file.write(b'\r\nevent = { id = 3005 random = no country = SWE name = "'
                               + every + b'" }\r\n# ' + every + b"\r\n")
                client = self.started(options={"encoding": encoding})
                disk = published_for(client, EXAMPLE_FILES)
                with open(self.path("Events/baltic.txt"), "rb") as file:
                    text = decode_buffer(file.read(), encoding)
                uri, _ = self.open(client, "Events/baltic.txt", text)
                # Nothing changes, so nothing is published.
                self.assertEqual(publications(settled(client)), {})
                client.notify("textDocument/didSave", {"textDocument": {"uri": uri}})
                self.assertEqual(publications(settled(client)), {})
                self.assertIn("EVC020", [d["code"] for d in disk["Events/baltic.txt"]])
                client.close()

    def test_a_character_the_code_page_lacks_is_a_diagnostic(self):
        client = self.started()
        published_for(client, EXAMPLE_FILES)
        uri, text = self.open(client, "Events/baltic.txt")
        self.change(client, uri, [{"text": "# \U0001F600 \u4e2d\r\n" + text}])
        baltic = client.diagnostics(lambda u, d, seen: mod_file(u) == "Events/baltic.txt")
        [diagnostics] = [ds for u, ds in baltic.items() if mod_file(u) == "Events/baltic.txt"]
        ranges = [d["range"] for d in diagnostics if "code" not in d]
        self.assertEqual(ranges, [
            {"start": {"line": 0, "character": 2}, "end": {"line": 0, "character": 4}},
            {"start": {"line": 0, "character": 5}, "end": {"line": 0, "character": 6}}])

    def test_definition_and_references_of_events(self):
        client = self.started()
        sweden = client.uri(self.path("Events/sweden.txt"))

        def ask(method, line, character, uri=sweden):
            params = {"textDocument": {"uri": uri},
                      "position": {"line": line, "character": character},
                      "context": {"includeDeclaration": True}}
            return client.call("textDocument/" + method, params)["result"]

        def lines(locations):
            return sorted((mod_file(l["uri"]), l["range"]["start"]["line"]) for l in locations)

        # "which = 1002" of a trigger command on line 12: event 1002's key is
        # on line 16; a sleepevent command on line 35 names it too.
        definition = ask("definition", 11, 39)
        self.assertEqual(lines([definition]), [("Events/sweden.txt", 15)])
        self.assertEqual(lines(ask("references", 11, 40)),
                         [("Events/sweden.txt", 11), ("Events/sweden.txt", 15),
                          ("Events/sweden.txt", 34)])
        # An "event = 1001" condition, and the definition itself.
        self.assertEqual(lines([ask("definition", 24, 15)]), [("Events/sweden.txt", 1)])
        self.assertIn(("Events/sweden.txt", 24), lines(ask("references", 1, 2)))
        # Nothing there, an event that does not exist, a file outside the mod.
        self.assertIsNone(ask("definition", 0, 0))
        self.assertIsNone(ask("definition", 9, 14, client.uri(self.path("Events/baltic.txt"))))
        self.assertIsNone(ask("definition", 0, 0, client.uri(os.path.join(self.temp, "x.txt"))))

    def test_exit_codes(self):
        cases = [("exit after shutdown", True, True, 0),
                 ("exit without shutdown", False, True, 1),
                 ("input closed", False, False, 1)]
        for name, shutdown, exit_, code in cases:
            with self.subTest(name):
                client = self.started()
                if shutdown:
                    client.call("shutdown")
                if exit_:
                    client.notify("exit")
                client.process.stdin.close()
                self.assertEqual(client.process.wait(timeout=30), code)
                self.assertIsNone(client.unframed)

    def test_never_down(self):
        client = self.started()
        published_for(client, EXAMPLE_FILES)
        uri, text = self.open(client, "Events/baltic.txt")
        outside = os.path.join(self.temp, "outside.txt")
        with open(outside, "w") as file:
            file.write("event = {")
        huge = "# " + "x" * (50 << 20) + "\r\n" + text
        cases = [
            ("header without Content-Length", b"Content-Type: x\r\n\r\n", None),
            ("Content-Length not a number", b"Content-Length: many\r\n\r\n", None),
            ("invalid JSON", b"Content-Length: 5\r\n\r\n{nope", -32700),
            ("JSON that is no object", b"Content-Length: 2\r\n\r\n[]", -32600),
            ("unknown request", {"id": "u", "method": "textDocument/unknown"}, -32601),
            ("unknown notification", {"method": "$/unknown"}, None),
            ("params of the wrong type", {"id": "p", "method": "textDocument/didOpen"}, None),
            ("a notification with bad params", {"method": "textDocument/didChange",
                                                "params": {"textDocument": 5}}, None),
            ("a file outside the mod", {"method": "textDocument/didOpen", "params": {
                "textDocument": {"uri": client.uri(outside), "languageId": "evcheck",
                                 "version": 1, "text": "event = {"}}}, None),
            ("a change of a file not open", {"method": "textDocument/didChange", "params": {
                "textDocument": {"uri": client.uri(outside + "x"), "version": 1},
                "contentChanges": [{"text": "x"}]}}, None),
            ("a range past the end", {"method": "textDocument/didChange", "params": {
                "textDocument": {"uri": uri, "version": 5}, "contentChanges": [{
                    "range": {"start": {"line": 9999, "character": 5},
                              "end": {"line": 10, "character": 99999}},
                    "text": "# tail\r\n"}]}}, None),
            ("a 50 MB buffer", {"method": "textDocument/didChange", "params": {
                "textDocument": {"uri": uri, "version": 6},
                "contentChanges": [{"text": huge}]}}, None),
        ]
        for name, message, error in cases:
            with self.subTest(name):
                if isinstance(message, bytes):
                    client.send_raw(message)
                else:
                    client.send({"jsonrpc": "2.0", **message})
                # The server answers the next request, whatever came before.
                errors = [m["error"]["code"] for m in settled(client) if "error" in m]
                if error is not None:
                    self.assertIn(error, errors)
        # A file deleted while open, then closed: the check goes on without it.
        os.remove(self.path("Events/baltic.txt"))
        client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        client.notify("workspace/didChangeWatchedFiles",
                      {"changes": [{"uri": uri, "type": 3}]})
        gone = client.diagnostics(lambda u, d, seen: mod_file(u) == "Events/baltic.txt" and not d)
        self.assertTrue(gone)
        self.assertEqual(client.close(), 0)
        self.assertIsNone(client.unframed)

    def test_a_request_before_initialize(self):
        client = self.start()
        self.assertEqual(client.call("textDocument/hover")["error"]["code"], -32002)
        self.assertEqual(client.close(), 1)

    def test_a_folder_without_country_csv_is_a_diagnostic(self):
        os.remove(self.path("country.csv"))
        client = self.started()
        skipped = []
        message = client.wait_for(lambda m: m.get("method") in (
            "textDocument/publishDiagnostics", "window/showMessage"), skipped=skipped)
        self.assertIn("country.csv", json.dumps(message))
        # It stays up, and checks again once the file is back.
        shutil.copy(os.path.join(ARGS.source_dir, "examples", "country.csv"), self.mod)
        client.notify("workspace/didChangeWatchedFiles", {"changes": [
            {"uri": client.uri(self.path("country.csv")), "type": 1}]})
        published_for(client, ["Events/denmark.txt"])
        self.assertEqual(client.close(), 0)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--emulator")
    parser.add_argument("evcheck")
    parser.add_argument("source_dir")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
