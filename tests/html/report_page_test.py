#!/usr/bin/env python3
"""The HTML report in a real browser: headless Chromium loads the pages that
evcheck --format=html writes for the example mod and for fixtures, and the
page is held to the JSON document of the same run: its summary, its table,
filters and sorting, a finding's details, the graph of an event's
neighbourhood and its labels in both languages. A mod full of markup and
script must show as text and run nothing, and a script put into the file
unescaped must be stopped by the page's Content-Security-Policy.

    report_page_test.py EVCHECK SOURCE_DIR [TEST...]

Without Selenium, Chromium or its driver the test is skipped (exit 77),
unless CI is set in the environment: there it fails.
"""

import base64
import hashlib
import html.parser
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

EVCHECK = None
SOURCE_DIR = None
SKIPPED = 77

CYRILLIC = re.compile("[\u0400-\u04ff]")
CONTROL = re.compile("[\x00-\x08\x0b-\x1f\x7f]")

# The rows of the table as the page holds them: the data attributes and text
# of every tr.finding, in the order shown.
ROWS = """
return Array.from(document.querySelectorAll('#findings tbody tr.finding')).map(row => ({
  rule: row.dataset.rule, file: row.dataset.file, line: row.dataset.line,
  severity: row.dataset.severity, event: row.dataset.event || '', text: row.textContent}));
"""
# The row of a finding, by rule, file and line.
ROW_OF = """
return Array.from(document.querySelectorAll('#findings tbody tr.finding')).find(row =>
  row.dataset.rule === arguments[0] && row.dataset.file === arguments[1] &&
  row.dataset.line === arguments[2]) || null;
"""
SHOWN = "return document.querySelector('#shown-count').textContent.trim();"
# The data block the page reads, parsed as the page parses it.
DATA = "return JSON.parse(document.getElementById('evcheck-data').textContent);"
# Whatever the page's own scripts let a payload of the hostile mod do.
PWNED = "return [typeof window.pwned, document.title];"


def section_rule(rule):
    """The rules of the report's 23 sections are EVC001 to EVC023."""
    return re.fullmatch(r"EVC0(0[1-9]|1\d|2[0-3])", rule) is not None


def json_document(folder, *options):
    run = chromium.run_evcheck(EVCHECK, folder, "--format=json", *options)
    return json.loads(run.stdout.decode("utf-8"))


def key(finding):
    return (finding["id"], finding["file"], str(finding["line"]))


def row_key(row):
    return (row["rule"], row["file"], row["line"])


def most_linked(data):
    """The event with the most edges of the page's data (the smallest id of a tie)."""
    degree = {}
    for source, target, _ in data["edges"]:
        for event in (str(source), str(target)):
            degree[event] = degree.get(event, 0) + 1
    return max(sorted(degree), key=lambda event: degree[event])


def ordered(values):
    return values == sorted(values) or values == sorted(values, reverse=True)


def grouped(values):
    """Every value stands in one unbroken run."""
    seen, previous = set(), object()
    for value in values:
        if value != previous and value in seen:
            return False
        seen.add(value)
        previous = value
    return True


class PageTest(unittest.TestCase):
    """One browser for every test; each test loads its page afresh and ends
    with a console that holds no error."""

    driver = None
    scratch = None

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium.start_chromium()
        cls.scratch = tempfile.mkdtemp(prefix="evcheck-html-")
        cls.pages = {}

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def tearDown(self):
        self.assertEqual(self.console_errors(), [], "the page logged errors")

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    @classmethod
    def mod(cls, name):
        """A run of the mod name (examples, or a fixture's folder name): its
        folder, JSON documents and pages in both languages, made once."""
        if name in cls.pages:
            return cls.pages[name]
        folder = os.path.join(cls.scratch, name)
        if name == "examples":
            shutil.copytree(os.path.join(SOURCE_DIR, "examples"), folder)
        else:
            chromium.copy_mod(os.path.join(SOURCE_DIR, "tests", "fixtures", name), folder)
        cls.pages[name] = cls.run_mod(folder)
        return cls.pages[name]

    @classmethod
    def run_mod(cls, folder, *options):
        run = {"folder": folder}
        for lang in ("en", "ru"):
            run[lang] = json_document(folder, "--lang=" + lang, *options)
            run["page-" + lang] = chromium.write_report(EVCHECK, folder, "report-%s.html" % lang,
                                                        "--lang=" + lang, *options)
        return run

    def load(self, page):
        self.driver.get(chromium.file_url(page))
        self.assertTrue(chromium.wait_for(self.driver, chromium.PAGE_READY),
                        "the page did not fill #shown-count")

    def rows(self):
        return self.driver.execute_script(ROWS)

    def wait_shown(self, expected):
        """Waits for #shown-count to read expected (filters may wait for typing to
        pause); returns what it reads."""
        chromium.wait_for(self.driver, "return arguments[0] === document.querySelector("
                          "'#shown-count').textContent.trim();", 5, str(expected))
        return self.driver.execute_script(SHOWN)

    def select(self, element_id, value):
        """Chooses the option of value as a user does; values are found by the page
        itself, since a file name can be anything a CSS selector cannot hold."""
        from selenium.webdriver.support.ui import Select
        from selenium.webdriver.common.by import By
        index = self.driver.execute_script(
            "return Array.from(document.getElementById(arguments[0]).options)"
            ".findIndex(o => o.value === arguments[1]);", element_id, value)
        self.assertGreaterEqual(index, 0, "#%s has no option %r" % (element_id, value))
        Select(self.driver.find_element(By.ID, element_id)).select_by_index(index)

    def select_first(self, element_id):
        from selenium.webdriver.support.ui import Select
        from selenium.webdriver.common.by import By
        Select(self.driver.find_element(By.ID, element_id)).select_by_index(0)

    def open_details(self, finding):
        """Clicks the row of finding; returns the texts of the details row after it."""
        row = self.driver.execute_script(ROW_OF, *key(finding))
        self.assertIsNotNone(row, "no row of %r" % (key(finding),))
        row.click()
        details = chromium.wait_for(self.driver, """
            const row = arguments[0];
            const next = row.nextElementSibling;
            if (!next || !next.matches('tr.details')) return null;
            const excerpt = next.querySelector('pre.excerpt');
            const help = next.querySelector('.rule-help');
            return {excerpt: excerpt ? excerpt.textContent : '',
                    marks: excerpt ? Array.from(excerpt.querySelectorAll('mark'),
                                                m => m.textContent) : [],
                    help: help ? help.textContent : ''};""", 5, row)
        self.assertTrue(details, "no tr.details after the row of %r" % (key(finding),))
        return details

    def draw_graph(self, event):
        """Asks the page for the neighbourhood of event; returns the drawn nodes' events."""
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        box = self.driver.find_element(By.ID, "graph-event")
        box.clear()
        box.send_keys(event + Keys.ENTER)
        nodes = chromium.wait_for(self.driver, """
            const nodes = document.querySelectorAll('#graph g.node[data-event]');
            const ids = Array.from(nodes, n => n.dataset.event);
            return ids.includes(arguments[0]) ? ids : null;""", 5, event)
        self.assertTrue(nodes, "the graph has no node of event %s" % event)
        return nodes

    def assert_neighbourhood(self, data, event, nodes):
        """The nodes drawn for event are it, every event one edge away either
        way, and none more than two edges away, at most 200."""
        near = {event: 0}
        for depth in (1, 2):
            for source, target, _ in data["edges"]:
                source, target = str(source), str(target)
                for one, other in ((source, target), (target, source)):
                    if near.get(one) == depth - 1 and other not in near:
                        near[other] = depth
        self.assertIn(event, nodes)
        self.assertLessEqual({e for e, depth in near.items() if depth <= 1}, set(nodes))
        self.assertLessEqual(set(nodes), set(near))
        self.assertLessEqual(len(nodes), 200)
        self.assertEqual(len(nodes), len(set(nodes)), "an event drawn twice")

    def click_node(self, event):
        from selenium.webdriver.common.by import By
        self.driver.find_element(By.CSS_SELECTOR, '#graph g.node[data-event="%s"]' % event).click()

    def assert_rows_are(self, findings):
        rows = self.rows()
        self.assertEqual(sorted(map(row_key, rows)), sorted(map(key, findings)))


class ReportPage(PageTest):
    """The page of the example mod and of fixtures, against their JSON documents."""

    def test_summary_matches_the_json_counts(self):
        for name in ("examples", "reachability", "event_errors", "hostile_markup"):
            run = self.mod(name)
            for lang in ("en", "ru"):
                with self.subTest(mod=name, lang=lang):
                    self.load(run["page-" + lang])
                    document = run[lang]
                    counts = document["counts"]
                    sections = {f["id"] for f in document["findings"] if section_rule(f["id"])}
                    summary = self.driver.execute_script(
                        "const out = {}; document.querySelectorAll('#summary [data-count]')"
                        ".forEach(e => { out[e.dataset.count] = e.textContent.trim(); });"
                        " return out;")
                    self.assertEqual(summary, {
                        "events": str(counts["events"]), "errors": str(counts["eventErrors"]),
                        "canHappen": str(counts["canHappen"]), "sections": str(len(sections))})
                    self.assertEqual(self.driver.execute_script(SHOWN),
                                     str(len(document["findings"])))
                    self.assert_rows_are(document["findings"])

    def test_the_charts_count_findings_by_file_and_rule(self):
        run = self.mod("examples")
        self.load(run["page-en"])
        for chart in ("by-file", "by-rule"):
            with self.subTest(chart=chart):
                text = self.driver.execute_script(
                    "const e = document.getElementById(arguments[0]); return e && e.textContent;",
                    chart)
                self.assertTrue(text, "#%s is missing or empty" % chart)
        names = self.driver.execute_script("return document.getElementById('by-file').textContent;")
        for finding in run["en"]["findings"]:
            self.assertIn(finding["file"], names)

    def test_each_filter_leaves_exactly_its_findings(self):
        run = self.mod("examples")
        findings = run["en"]["findings"]
        cases = [("filter-rule", rule, lambda f, rule=rule: f["id"] == rule)
                 for rule in sorted({f["id"] for f in findings})]
        cases += [("filter-severity", severity, lambda f, s=severity: f["severity"] == s)
                  for severity in sorted({f["severity"] for f in findings})]
        cases += [("filter-file", file, lambda f, file=file: f["file"] == file)
                  for file in sorted({f["file"] for f in findings})]
        self.load(run["page-en"])
        for element, value, keeps in cases:
            with self.subTest(filter=element, value=value):
                expected = [f for f in findings if keeps(f)]
                self.select(element, value)
                self.assertEqual(self.wait_shown(len(expected)), str(len(expected)))
                self.assert_rows_are(expected)
                # The first choice of each filter is every finding.
                self.select_first(element)
                self.assertEqual(self.wait_shown(len(findings)), str(len(findings)))

    def test_two_filters_together_and_free_text(self):
        from selenium.webdriver.common.by import By
        run = self.mod("examples")
        findings = run["en"]["findings"]
        self.load(run["page-en"])
        # A word that only one message holds, typed in another case.
        word = "EURASIA"
        expected = [f for f in findings if word.lower() in f["message"].lower()]
        self.assertEqual(len(expected), 1)
        box = self.driver.find_element(By.ID, "filter-text")
        box.send_keys(word)
        self.assertEqual(self.wait_shown(1), "1")
        self.assert_rows_are(expected)
        # The text filter and a rule that the word's finding is not of: nothing.
        other = next(f["id"] for f in findings if f["id"] != expected[0]["id"])
        self.select("filter-rule", other)
        self.assertEqual(self.wait_shown(0), "0")
        self.assertEqual(self.rows(), [])
        box.clear()
        box.send_keys(" ")
        box.clear()
        rule_findings = [f for f in findings if f["id"] == other]
        self.assertEqual(self.wait_shown(len(rule_findings)), str(len(rule_findings)))

    def test_the_columns_sort(self):
        from selenium.webdriver.common.by import By
        run = self.mod("examples")
        findings = run["en"]["findings"]
        self.load(run["page-en"])
        # Each column in turn, so that no order left by the one before passes.
        for column in ("rule", "line", "file", "severity", "line"):
            with self.subTest(column=column):
                self.driver.find_element(By.CSS_SELECTOR, 'th[data-sort="%s"]' % column).click()
                rows = self.rows()
                self.assertEqual(sorted(map(row_key, rows)), sorted(map(key, findings)))
                values = [row[column] for row in rows]
                if column == "line":
                    self.assertTrue(ordered([int(v) for v in values]), values)
                elif column == "rule":
                    self.assertTrue(ordered(values), values)
                else:
                    self.assertTrue(grouped(values), values)
        # Sorting by line a second time turns the order round.
        first = [int(row["line"]) for row in self.rows()]
        self.driver.find_element(By.CSS_SELECTOR, 'th[data-sort="line"]').click()
        second = [int(row["line"]) for row in self.rows()]
        self.assertEqual(second, sorted(first, reverse=first == sorted(first)))

    def test_a_finding_opens_to_its_excerpt_and_rule_help(self):
        run = self.mod("examples")
        finding = next(f for f in run["en"]["findings"]
                       if f["id"] == "EVC132" and f["file"] == "Events/baltic.txt")
        with open(os.path.join(run["folder"], "Events", "baltic.txt"), encoding="cp1252") as file:
            source_line = file.read().splitlines()[finding["line"] - 1]
        self.load(run["page-en"])
        details = self.open_details(finding)
        self.assertIn(source_line.strip(), details["excerpt"])
        self.assertTrue(details["marks"], "the excerpt marks no range")
        for mark in details["marks"]:
            self.assertIn(mark, source_line)
        data = self.driver.execute_script(DATA)
        self.assertTrue(data["rules"]["EVC132"]["help"])
        self.assertIn(data["rules"]["EVC132"]["help"].split("\n")[0].strip(), details["help"])

    def test_the_graph_draws_an_events_neighbourhood(self):
        run = self.mod("examples")
        self.load(run["page-en"])
        data = self.driver.execute_script(DATA)
        linked = {str(e) for edge in data["edges"] for e in edge[:2]}
        lone = sorted(set(data["events"]) - linked)
        for event in [most_linked(data)] + lone[:1]:
            with self.subTest(event=event):
                self.assert_neighbourhood(data, event, self.draw_graph(event))

    def test_a_graph_node_filters_the_table_to_its_event(self):
        run = self.mod("examples")
        findings = run["en"]["findings"]
        self.load(run["page-en"])
        centre = most_linked(self.driver.execute_script(DATA))
        nodes = self.draw_graph(centre)
        with_findings = [e for e in nodes if any(str(f.get("event")) == e for f in findings)]
        self.assertTrue(with_findings, "no event of the drawn graph has findings")
        # A neighbour rather than the centre, when one has findings.
        chosen = next((e for e in with_findings if e != centre), with_findings[0])
        self.click_node(chosen)
        expected = [f for f in findings if str(f.get("event")) == chosen]
        self.assertEqual(self.wait_shown(len(expected)), str(len(expected)))
        rows = self.rows()
        self.assertEqual({row["event"] for row in rows}, {chosen})
        self.assert_rows_are(expected)
        chip = self.driver.execute_script(
            "const e = document.getElementById('filter-event');"
            " return e && (e.value || e.textContent);")
        self.assertIn(chosen, chip or "", "#filter-event does not show the event")

    def test_excerpts_are_decoded_as_encoding_says(self):
        # One word of each code page, quoted where a continent belongs.
        for encoding, word in (("1252", "España_café"), ("1251", "Москва"),
                               ("utf-8", "Zürich–Αθήνα")):
            with self.subTest(encoding=encoding):
                folder = os.path.join(self.scratch, "encoding-" + encoding)
                os.makedirs(os.path.join(folder, "Events"))
                with open(os.path.join(folder, "country.csv"), "wb") as file:
                    file.write(b"SWE;\r\n")
                with open(os.path.join(folder, "text.csv"), "wb") as file:
                    file.write(b"SWE;Sweden;\r\n")
                codec = "cp" + encoding if encoding != "utf-8" else encoding
                line = '    continent = "%s"' % word
                event = ("event = {\r\n  id = 1\r\n  random = yes\r\n  country = SWE\r\n"
                         "  trigger = {\r\n%s\r\n  }\r\n}\r\n" % line)
                with open(os.path.join(folder, "Events", "a.txt"), "wb") as file:
                    file.write(event.encode(codec))
                option = "--encoding=" + encoding
                page = chromium.write_report(EVCHECK, folder, "report.html", "--lang=en", option)
                finding = next(f for f in json_document(folder, "--lang=en", option)["findings"]
                               if f["id"] == "EVC132")
                self.load(page)
                details = self.open_details(finding)
                self.assertIn(line.strip(), details["excerpt"])
                self.assertIn(word, "".join(details["marks"]))

    def test_labels_are_in_the_language_of_the_run(self):
        run = self.mod("examples")
        for lang, cyrillic in (("en", False), ("ru", True)):
            with self.subTest(lang=lang):
                self.load(run["page-" + lang])
                labels = self.driver.execute_script("""
                    return [document.querySelector('#summary').innerText].concat(
                      Array.from(document.querySelectorAll('th[data-sort]'), e => e.innerText),
                      Array.from(document.querySelectorAll('#filter-severity option'),
                                 e => e.textContent));""")
                for label in labels:
                    self.assertEqual(bool(CYRILLIC.search(label)), cyrillic, label)
                self.assertEqual(self.driver.execute_script(DATA)["lang"], lang)
                # The messages are the run's own, in its language.
                texts = " ".join(row["text"] for row in self.rows())
                for finding in run[lang]["findings"]:
                    self.assertIn(finding["message"], texts)


# Payloads of the hostile mod: each would set window.pwned or the title if the
# page ran it.
HOSTILE_FILE = "\"'><svg onload=window.pwned=12>.txt"
HOSTILE_FOLDER = "\"'><img src=x onerror=window.pwned=13>"
# An event file under a hostile name, with a line separator (U+2028) and
# control characters in text keys, for a run with --encoding=utf-8.
HOSTILE_EVENT = ('event = {\r\n  id = 5\r\n  random = yes\r\n  country = SWE\r\n'
                 '  name = "\u2028<script>window.pwned=14</script>"\r\n'
                 '  desc = "EVT_\x01\x1b[1m\x7f"\r\n}\r\n').encode("utf-8")


class HostileMod(PageTest):
    """Markup, script and control characters from every place of a mod show as
    text and run nothing."""

    @classmethod
    def hostile(cls):
        if "hostile" in cls.pages:
            return cls.pages["hostile"]
        folder = os.path.join(cls.scratch, HOSTILE_FOLDER)
        chromium.copy_mod(os.path.join(SOURCE_DIR, "tests", "fixtures", "hostile_markup"), folder)
        try:
            with open(os.path.join(folder, "Events", HOSTILE_FILE), "wb") as file:
                file.write(HOSTILE_EVENT)
        except OSError:
            pass  # a file system that refuses the name: the texts are hostile enough
        cls.pages["hostile"] = cls.run_mod(folder, "--encoding=utf-8")
        return cls.pages["hostile"]

    def assert_nothing_ran(self):
        self.assertEqual(self.driver.execute_script(PWNED)[0], "undefined")
        self.assertNotEqual(self.driver.execute_script(PWNED)[1], "pwned")
        # No element or attribute of the mod's making.
        made = self.driver.execute_script("""
            const found = [];
            for (const e of document.querySelectorAll('body *')) {
              if (e.closest('#evcheck-data')) continue;
              for (const a of e.attributes)
                if (/^on/i.test(a.name)) found.push(e.tagName + ' ' + a.name);
              if (e.matches('img, iframe, object, embed') ||
                  (e.matches('script') && e.id !== 'evcheck-data' && e.closest('#findings, #graph, .details')))
                found.push(e.tagName);
              const href = e.getAttribute('href') || e.getAttribute('xlink:href') || '';
              if (/^\\s*javascript:/i.test(href)) found.push(e.tagName + ' ' + href);
            }
            return found;""")
        self.assertEqual(made, [])

    def test_texts_show_literally_and_run_nothing(self):
        run = self.hostile()
        for lang in ("en", "ru"):
            with self.subTest(lang=lang):
                self.load(run["page-" + lang])
                self.assert_nothing_ran()
                rows = self.rows()
                self.assert_rows_are(run[lang]["findings"])
                texts = " ".join(row["text"] for row in rows)
                for finding in run[lang]["findings"]:
                    # Control characters may be shown as they are or as symbols.
                    for part in CONTROL.split(finding["message"]):
                        self.assertIn(part, texts)
                self.assertIn("<script>window.pwned=8</script>", texts)
                self.assertIn("<img src=x onerror=window.pwned=7>", texts)

    def test_hostile_file_names_filter_and_show(self):
        run = self.hostile()
        findings = run["en"]["findings"]
        if not os.path.exists(os.path.join(run["folder"], "Events", HOSTILE_FILE)):
            self.skipTest("the file system refuses the hostile file name")
        name = "Events/" + HOSTILE_FILE
        expected = [f for f in findings if f["file"] == name]
        self.assertTrue(expected)
        self.load(run["page-en"])
        self.select("filter-file", name)
        self.assertEqual(self.wait_shown(len(expected)), str(len(expected)))
        self.assert_rows_are(expected)
        self.assert_nothing_ran()

    def test_details_and_graph_show_texts_literally(self):
        run = self.hostile()
        findings = run["en"]["findings"]
        self.load(run["page-en"])
        for finding in findings:
            with self.subTest(finding=key(finding)):
                self.driver.execute_script("window.scrollTo(0, 0);")
                details = self.open_details(finding)
                self.assert_nothing_ran()
                if finding["file"] == "Events/hostile.txt" and finding["line"] == 8:
                    self.assertIn('name = "<img src=x onerror=window.pwned=7>"',
                                  details["excerpt"])
        # Event 1's name is a script element in text.csv.
        nodes = self.draw_graph("1")
        self.assertIn("1", nodes)
        graph = self.driver.execute_script("return document.getElementById('graph').textContent;")
        self.assertIn("<script>", graph)
        self.assert_nothing_ran()
        self.click_node("1")
        expected = [f for f in findings if f.get("event") == 1]
        self.assertEqual(self.wait_shown(len(expected)), str(len(expected)))
        self.assert_nothing_ran()

    def test_the_data_block_reads_back_as_the_run_wrote_it(self):
        run = self.hostile()
        self.load(run["page-en"])
        data = self.driver.execute_script(DATA)
        counts = run["en"]["counts"]
        self.assertEqual({name: data["counts"].get(name) for name in counts}, counts)
        self.assertEqual([f["message"] for f in data["findings"]],
                         [f["message"] for f in run["en"]["findings"]])
        self.assertEqual(data["folder"], run["en"]["folder"])


class ScriptTag(html.parser.HTMLParser):
    """The inline scripts and styles of a page, with their texts."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.blocks, self.open, self.policy = [], None, None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag in ("script", "style"):
            self.open = [tag, attributes, ""]
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == \
                "content-security-policy":
            self.policy = attributes.get("content")

    def handle_data(self, data):
        if self.open:
            self.open[2] += data

    def handle_endtag(self, tag):
        if self.open and tag == self.open[0]:
            self.blocks.append(tuple(self.open))
            self.open = None


def policy_of(text):
    """The directives of a Content-Security-Policy, each as its list of sources."""
    directives = {}
    for part in text.split(";"):
        words = part.split()
        if words:
            directives[words[0]] = words[1:]
    return directives


def sha256_source(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode()


class ContentSecurityPolicy(PageTest):
    """The page's policy allows its own scripts and styles and nothing else."""

    def test_the_policy_names_each_script_and_style_by_its_hash(self):
        run = self.mod("examples")
        with open(run["page-en"], encoding="utf-8") as file:
            parser = ScriptTag()
            parser.feed(file.read())
        self.assertTrue(parser.policy, "no Content-Security-Policy meta element")
        policy = policy_of(parser.policy)
        self.assertEqual(policy.get("default-src"), ["'none'"])
        self.assertEqual(policy.get("img-src"), ["data:"])
        self.assertNotIn("'unsafe-inline'", parser.policy)
        self.assertNotIn("'unsafe-eval'", parser.policy)
        scripts = [b for b in parser.blocks
                   if b[0] == "script" and b[1].get("type") != "application/json"]
        styles = [b for b in parser.blocks if b[0] == "style"]
        self.assertTrue(scripts and styles)
        self.assertEqual(sorted(policy.get("script-src", [])),
                         sorted({sha256_source(b[2]) for b in scripts}))
        self.assertEqual(sorted(policy.get("style-src", [])),
                         sorted({sha256_source(b[2]) for b in styles}))
        self.assertEqual([b for b in parser.blocks if b[0] == "script" and "src" in b[1]], [])
        data = [b for b in parser.blocks if b[1].get("id") == "evcheck-data"]
        self.assertEqual(len(data), 1)
        self.assertEqual(data[0][1].get("type"), "application/json")

    def test_a_script_put_into_the_file_is_blocked(self):
        run = self.mod("examples")
        with open(run["page-en"], encoding="utf-8") as file:
            page = file.read()
        body = re.search(r"<body[^>]*>", page)
        self.assertIsNotNone(body)
        injected = ('<script>window.pwned=1</script>'
                    '<img src="x" onerror="window.pwned=2">'
                    '<div id="injected" onclick="window.pwned=3">x</div>')
        path = os.path.join(run["folder"], "injected.html")
        with open(path, "w", encoding="utf-8") as file:
            file.write(page[:body.end()] + injected + page[body.end():])
        self.load(path)
        self.driver.execute_script("document.getElementById('injected').click();")
        self.assertEqual(self.driver.execute_script(PWNED)[0], "undefined")
        errors = self.console_errors()
        blocked = [e for e in errors if "Content Security Policy" in e]
        self.assertTrue(any("inline script" in e for e in blocked), errors)
        self.assertTrue(any("inline event handler" in e for e in blocked), errors)
        self.assertEqual(len(blocked), len(errors), errors)
        # The page's own scripts still ran.
        self.assertEqual(self.driver.execute_script(SHOWN), str(len(run["en"]["findings"])))


def main():
    global EVCHECK, SOURCE_DIR
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    EVCHECK, SOURCE_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        chromium.start_chromium().quit()
    except chromium.BrowserMissing as missing:
        if os.environ.get("CI"):
            print("the browser test needs what is missing: %s" % missing, file=sys.stderr)
            return 1
        print("skipped: %s" % missing)
        return SKIPPED
    result = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
