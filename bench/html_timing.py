#!/usr/bin/env python3
"""Times HTML reports in headless Chromium: for each page, its size, the time
to the first contentful paint and to the table's first rows (from the start
of navigation, by the page's own performance clock), and the time a filter
takes: from choosing a rule in #filter-rule (the commonest rule, the rarest,
and back to every finding) to #shown-count showing the new count, and to the
next frame after it. Each time is the best of RUNS loads or choices.

    html_timing.py RUNS PAGE...
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "html"))
import chromium  # noqa: E402

# In the page: the paint entries, and when the first row of the table was
# there (polled from the start of the load, so at most a frame late).
PAINT = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
return paint ? paint.startTime : null;
"""
ROWS_SEEN = "return document.querySelector('#findings tbody tr.finding') !== null;"

# In the page: chooses the rule arguments[0] as the select's change event
# tells the page, and calls back with the milliseconds until #shown-count
# changed (at once, or by a later task), and until the next frame.
FILTER = """
const done = arguments[arguments.length - 1];
const select = document.getElementById('filter-rule');
const shown = document.getElementById('shown-count');
const before = shown.textContent;
let counted = null;
const start = performance.now();
const frame = () => requestAnimationFrame(() => setTimeout(() =>
  done({counted: counted, frame: performance.now() - start, shown: shown.textContent})));
const observer = new MutationObserver(() => {
  if (counted === null) { counted = performance.now() - start; observer.disconnect(); frame(); }
});
observer.observe(shown, {childList: true, characterData: true, subtree: true});
select.value = arguments[0];
select.dispatchEvent(new Event('change', {bubbles: true}));
if (counted === null && shown.textContent !== before) {
  counted = performance.now() - start; observer.disconnect(); frame();
}
setTimeout(() => { if (counted === null) { observer.disconnect(); frame(); } }, 10000);
"""


def load_times(driver, url):
    """Loads url; returns (first contentful paint, first rows) in milliseconds
    from the start of navigation. Rows that are there when the load ends are
    counted at the load's end, an upper bound; later ones when first seen."""
    driver.get("about:blank")
    driver.get(url)
    if driver.execute_script(ROWS_SEEN):
        rows = driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd;")
    else:
        chromium.wait_for(driver, ROWS_SEEN, 60)
        rows = driver.execute_script("return performance.now();")
    return driver.execute_script(PAINT), rows


# Chooses the rule arguments[0] at once, to start a timing from another choice.
CHOOSE = """
const select = document.getElementById('filter-rule');
select.value = arguments[0];
select.dispatchEvent(new Event('change', {bubbles: true}));
"""


def rules_by_count(driver):
    counts = driver.execute_script("""
        const counts = {};
        for (const f of JSON.parse(document.getElementById('evcheck-data').textContent).findings)
          counts[f.rule] = (counts[f.rule] || 0) + 1;
        return counts;""")
    order = sorted(counts, key=lambda rule: (-counts[rule], rule))
    return order, counts


def main():
    runs, pages = int(sys.argv[1]), sys.argv[2:]
    driver = chromium.start_chromium()
    driver.set_page_load_timeout(600)
    driver.set_script_timeout(60)
    try:
        for page in pages:
            name = os.path.basename(page)
            size = os.path.getsize(page) / 1e6
            url = chromium.file_url(page)
            loads = [load_times(driver, url) for _ in range(runs)]
            paint = min((p for p, _ in loads if p is not None), default=None)
            rows = min(r for _, r in loads)
            print("%s: %.1f MB (goal for the full mod of 16 380 events: under 15 MB)" % (name, size))
            print("  first contentful paint %s ms, first rows %.0f ms (goal under 1000 ms)" %
                  ("%.0f" % paint if paint is not None else "not reported", rows))
            order, counts = rules_by_count(driver)
            total = sum(counts.values())
            for label, rule, expected in (("commonest rule %s" % order[0], order[0], counts[order[0]]),
                                          ("rarest rule %s" % order[-1], order[-1], counts[order[-1]]),
                                          ("every finding", "", total)):
                best_counted = best_frame = None
                for _ in range(runs):
                    other, count = (order[-1], counts[order[-1]]) if rule == "" else ("", total)
                    driver.execute_script(CHOOSE, other)
                    chromium.wait_for(driver, "return document.getElementById('shown-count')"
                                      ".textContent.trim() === arguments[0];", 30, str(count))
                    timing = driver.execute_async_script(FILTER, rule)
                    if timing["shown"].strip() != str(expected):
                        print("  filter %s: #shown-count is %s, not %d" %
                              (label, timing["shown"], expected))
                        break
                    if timing["counted"] is not None:
                        best_counted = min(best_counted or timing["counted"], timing["counted"])
                    best_frame = min(best_frame or timing["frame"], timing["frame"])
                else:
                    print("  filter %s (%d finding%s): %s ms to the count, %.0f ms to the next "
                          "frame (goal under 100 ms)" %
                          (label, expected, "" if expected == 1 else "s", "%.1f" % best_counted if best_counted is not None
                           else "no change", best_frame))
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
