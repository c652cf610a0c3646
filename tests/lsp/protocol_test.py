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
from lsp_client import TIMEOUT, Client, ServerGone, decode_buffer, mod_file  # noqa: E402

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

    def at(self, name, line, text, offset=0):
        """The request parameters of a place: the start of text on a 1-based
        line of a file of the mod, moved by offset."""
        with open(self.path(name), "rb") as file:
            content = file.read().decode("cp1252").split("\r\n")[line - 1]
        character = content.index(text) + offset
        return {"textDocument": {"uri": self.client.uri(self.path(name))},
                "position": {"line": line - 1, "character": character}}

    def result(self, method, params):
        return self.client.call(method, params)["result"]

    def test_the_capabilities_name_each_request_answered(self):
        client = self.start()
        capabilities = client.initialize(self.mod, "en", {"debounceMs": 0})["result"][
            "capabilities"]
        for name in ["definitionProvider", "referencesProvider", "hoverProvider",
                     "documentSymbolProvider", "workspaceSymbolProvider", "callHierarchyProvider"]:
            with self.subTest(name):
                self.assertTrue(capabilities.get(name))
        self.assertIn("=", capabilities["completionProvider"]["triggerCharacters"])
        self.assertEqual(client.close(), 0)

    def test_definition_of_tags_and_text_keys(self):
        self.client = self.started()
        cases = [
            ("a tag of the event", "Events/sweden.txt", 5, "SWE", ("country.csv", 0)),
            ("a tag in lower case", "Events/sweden.txt", 49, "swe", ("country.csv", 0)),
            ("a tag of a braced condition", "Events/denmark.txt", 40, "DAN", ("country.csv", 1)),
            ("a tag of a command", "Events/denmark.txt", 44, "NOR", ("country.csv", 2)),
            ("a tag country.csv lacks", "Events/baltic.txt", 17, "LIV", None),
            ("a name", "Events/sweden.txt", 20, "EVT_VASA_NAME", ("text.csv", 9)),
            ("a description", "Events/denmark.txt", 20, "EVT_COUNT_DESC", ("text.csv", 18)),
            ("a choice's name", "Events/denmark.txt", 27, "ACT_WAR", ("text.csv", 27)),
            ("a text key text.csv lacks", "Events/baltic.txt", 20, "ACT_WAIT_LONG", None),
            ("a command type", "Events/sweden.txt", 12, "trigger", None),
            ("a keyword value", "Events/sweden.txt", 4, "no", None),
        ]
        for name, file, line, text, expected in cases:
            with self.subTest(name):
                location = self.result("textDocument/definition", self.at(file, line, text, 1))
                if expected is None:
                    self.assertIsNone(location)
                    continue
                self.assertEqual((mod_file(location["uri"]), location["range"]["start"]["line"]),
                                 expected)
                self.assertEqual(location["range"]["start"]["character"], 0)

    def test_hover_of_events_tags_and_text_keys(self):
        cases = [
            ("an event that can happen", "en", "Events/sweden.txt", 12, "1002",
             ["**Event 1002**: Gustav Vasa", "A young noble", "Can happen.",
              "Events that trigger it: 1"]),
            ("its own id", "en", "Events/sweden.txt", 17, "1002", ["**Event 1002**"]),
            ("an event of a chain that cannot happen", "en", "Events/denmark.txt", 28, "2003",
             ["Norway under Denmark", "Cannot happen: only events that cannot happen trigger it",
              "Events that trigger it: 1"]),
            ("an event that nothing triggers", "en", "Events/denmark.txt", 17, "2002",
             ["Cannot happen: it has no date", "Events that trigger it: 0"]),
            ("an event no file defines", "en", "Events/denmark.txt", 29, "2999",
             ["no file defines it"]),
            ("in Russian", "ru", "Events/denmark.txt", 28, "2003",
             ["**Событие 2003**", "Не может случиться: триггеримое", "Триггерят событий: 1"]),
            ("a tag", "en", "Events/sweden.txt", 5, "SWE", ["Sweden"]),
            ("a text key", "en", "Events/sweden.txt", 21, "EVT_VASA_DESC", ["A young noble"]),
        ]
        for name, locale, file, line, text, expected in cases:
            with self.subTest(name):
                self.client = self.started(locale)
                hover = self.result("textDocument/hover", self.at(file, line, text, 1))
                self.assertEqual(hover["contents"]["kind"], "markdown")
                for part in expected:
                    self.assertIn(part, hover["contents"]["value"])
                self.assertEqual(hover["range"]["start"], self.at(file, line, text)["position"])
                self.client.close()
        self.client = self.started()
        self.assertIsNone(self.result("textDocument/hover", self.at("Events/sweden.txt", 4,
                                                                    "random")))

    def test_hover_follows_an_edit_of_text_csv(self):
        client = self.client = self.started()
        at = self.at("Events/sweden.txt", 12, "1002", 1)
        self.assertIn("A young noble", self.result("textDocument/hover", at)["contents"]["value"])
        uri, text = self.open(client, "text.csv")
        self.change(client, uri, [{"text": text.replace("A young noble", "An old noble")}])
        self.assertIn("An old noble", self.result("textDocument/hover", at)["contents"]["value"])

    def test_document_and_workspace_symbols(self):
        self.client = self.started()
        symbols = self.result("textDocument/documentSymbol",
                              {"textDocument": {"uri": self.client.uri(self.path(
                                  "Events/sweden.txt"))}})
        self.assertEqual([(s["name"], s.get("detail")) for s in symbols],
                         [("1001", "The Kalmar Union"), ("1002", "Gustav Vasa"),
                          ("1003", "The Stockholm Bloodbath"),
                          ("1004", "The Reformation reaches the North"),
                          ("1005", "The Reformation reaches the North")])
        second = symbols[1]
        self.assertEqual((second["range"]["start"], second["range"]["end"]),
                         ({"line": 15, "character": 0}, {"line": 36, "character": 1}))
        self.assertEqual(second["selectionRange"]["start"], {"line": 16, "character": 7})
        cases = [("a name, in any case", "vASa", ["1002 Gustav Vasa"]),
                 ("part of ids", "100", ["1001 The Kalmar Union", "1002 Gustav Vasa",
                                         "1003 The Stockholm Bloodbath",
                                         "1004 The Reformation reaches the North"]),
                 ("a name two events share", "royal", ["2004 Royal Marriage",
                                                       "3002 Royal Marriage"]),
                 ("nothing", "no such event", [])]
        for name, query, expected in cases:
            with self.subTest(name):
                found = self.result("workspace/symbol", {"query": query})
                self.assertEqual([s["name"] for s in found], expected)
        every = self.result("workspace/symbol", {"query": ""})
        # Event 1005 was rejected for its religion.
        self.assertEqual(len(every), 10)
        where = {s["name"]: s["location"] for s in every}["2003 Norway under Denmark"]
        self.assertEqual((mod_file(where["uri"]), where["range"]["start"]["line"]),
                         ("Events/denmark.txt", 32))

    def test_call_hierarchy_of_events(self):
        self.client = self.started()
        [item] = self.result("textDocument/prepareCallHierarchy",
                             self.at("Events/sweden.txt", 12, "1002", 2))
        self.assertEqual((item["name"], item["range"]["start"]["line"]), ("1002 Gustav Vasa", 15))

        def calls(direction, end):
            return sorted((c[end]["name"], [r["start"]["line"] for r in c["fromRanges"]])
                          for c in self.result("callHierarchy/" + direction, {"item": item}))

        # Event 1001 triggers it; it sleeps itself, and tests event 1001.
        self.assertEqual(calls("incomingCalls", "from"),
                         [("1001 The Kalmar Union", [11]), ("1002 Gustav Vasa", [34])])
        self.assertEqual(calls("outgoingCalls", "to"),
                         [("1001 The Kalmar Union", [24]), ("1002 Gustav Vasa", [34])])
        # From its "id", and nothing for an event no file defines.
        [same] = self.result("textDocument/prepareCallHierarchy",
                             self.at("Events/sweden.txt", 17, "1002"))
        self.assertEqual(same["data"], item["data"])
        self.assertIsNone(self.result("textDocument/prepareCallHierarchy",
                                      self.at("Events/denmark.txt", 29, "2999")))

    def test_completion(self):
        self.client = self.started()
        cases = [
            ("event parameters", "Events/sweden.txt", 4, "random", 0,
             ["id", "country", "desc", "action_a"], "exists"),
            ("trigger conditions", "Events/sweden.txt", 24, "atwar", 0,
             ["and", "exists", "event", "year"], "trigger"),
            ("the keys of a command", "Events/sweden.txt", 12, "type", 0,
             ["type", "which", "value"], "id"),
            ("command types", "Events/sweden.txt", 12, "trigger", 0,
             ["trigger", "sleepevent", "war", "stability"], "and"),
            ("event ids of a trigger command", "Events/sweden.txt", 12, "1002", 0,
             [("1002", "Gustav Vasa"), ("2003", "Norway under Denmark")], "SWE"),
            ("event ids of a condition", "Events/sweden.txt", 48, "1003", 0,
             [("1001", "The Kalmar Union")], "SWE"),
            ("country tags", "Events/sweden.txt", 5, "SWE", 0,
             [("SWE", "Sweden"), ("DAN", "Denmark")], "1001"),
            ("country tags of a command", "Events/denmark.txt", 44, "NOR", 0,
             [("NOR", "Norway")], "1001"),
            ("text keys as typed", "Events/sweden.txt", 20, "EVT_VASA", 6,
             [("EVT_VASA_NAME", "Gustav Vasa"), ("EVT_VASA_DESC", None)], "EVT_KALMAR_NAME"),
        ]
        for name, file, line, text, offset, expected, absent in cases:
            with self.subTest(name):
                completion = self.result("textDocument/completion",
                                         self.at(file, line, text, offset))
                self.assertFalse(completion["isIncomplete"])
                items = {i["label"]: i.get("detail") for i in completion["items"]}
                for want in expected:
                    label, detail = want if isinstance(want, tuple) else (want, None)
                    self.assertIn(label, items)
                    if detail is not None:
                        self.assertEqual(items[label], detail)
                self.assertNotIn(absent, items)

    def test_completion_of_many_events_is_cut_and_says_so(self):
        with open(self.path("Events/many.txt"), "wb") as file:
            for id in range(5000, 5300):
                file.write(b"event = { id = %d random = yes country = SWE }\r\n" % id)
            file.write(b"event = { id = 4999 random = yes country = SWE\r\n"
                       b"  action_a = { command = { type = trigger which = 5200 } } }\r\n")
        self.client = self.started()
        cases = [("every event", 0, 200, True), ("those that start with 5", 1, 200, True),
                 ("those that start with 52", 2, 100, False)]
        for name, typed, count, incomplete in cases:
            with self.subTest(name):
                # The cursor after as many digits of "5200" as typed.
                completion = self.result("textDocument/completion",
                                         self.at("Events/many.txt", 302, "5200", typed))
                labels = [i["label"] for i in completion["items"]]
                self.assertEqual((len(labels), completion["isIncomplete"]), (count, incomplete))
                self.assertTrue(all(label.startswith("5200"[:typed]) for label in labels))

    def test_completion_reads_the_last_check_and_unsaved_text(self):
        client = self.client = self.started()
        published_for(client, EXAMPLE_FILES)
        uri, text = self.open(client, "Events/baltic.txt")
        # A new event being typed at the end of the buffer, its trigger open.
        lines = text.split("\n")
        end = {"line": len(lines) - 1, "character": len(lines[-1])}
        self.change(client, uri, [{"range": {"start": end, "end": end},
                                   "text": "event = {\r\n  trigger = {\r\n    ex"}])
        completion = client.call("textDocument/completion", {
            "textDocument": {"uri": uri},
            "position": {"line": end["line"] + 2, "character": 6}})["result"]
        self.assertEqual([i["label"] for i in completion["items"]], ["exists"])

    def test_related_places_of_findings(self):
        with open(self.path("Events/baltic.txt"), "ab") as file:
            # An event rejected for its value of random, which another triggers and tests.
            file.write(b"\r\nevent = { id = 3010 random = maybe country = SWE }\r\n"
                       b"event = { id = 3011 random = yes country = SWE\r\n"
                       b"  trigger = { event = 3010 }\r\n"
                       b"  action_a = { command = { type = trigger which = 3010 } } }\r\n")
        client = self.started()
        published = published_for(client, EXAMPLE_FILES)
        for code in ["EVC033", "EVC034"]:
            with self.subTest(code):
                [finding] = [d for d in published["Events/baltic.txt"] if d["code"] == code]
                [related] = finding["relatedInformation"]
                self.assertEqual(mod_file(related["location"]["uri"]), "Events/baltic.txt")
                self.assertEqual(related["location"]["range"]["start"],
                                 {"line": 45, "character": 0})
                self.assertTrue(related["message"])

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
                self.assertEqual(client.process.wait(timeout=TIMEOUT), code)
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
