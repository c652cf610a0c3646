#!/usr/bin/env python3
"""Takes the README's pictures of the HTML report of the example mod in
headless Chromium: the summary with the table, one finding opened to its
excerpt and rule help, and the graph of one event's neighbourhood, as PNG
files in DOCS.

    report_pictures.py EVCHECK SOURCE_DIR DOCS
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

# The finding opened: an unknown continent of the Baltic file.
FINDING = ("EVC132", "Events/baltic.txt")
EVENTS = "return Object.keys(JSON.parse(document.getElementById('evcheck-data').textContent).events);"
NODES = "return document.querySelectorAll('#graph g.node').length;"


def draw(driver, event):
    """Asks the page for the neighbourhood of event; returns how many nodes it drew."""
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    box = driver.find_element(By.ID, "graph-event")
    box.clear()
    box.send_keys(event + Keys.ENTER)
    chromium.wait_for(driver, "return document.querySelector("
                      "'#graph g.node[data-event=\"' + arguments[0] + '\"]') !== null;", 5, event)
    return driver.execute_script(NODES)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    evcheck, source, docs = (os.path.abspath(a) for a in sys.argv[1:])
    from selenium.webdriver.common.by import By
    # A folder of the same name each time, since the page shows it.
    work = os.path.join(tempfile.gettempdir(), "evcheck")
    shutil.rmtree(work, ignore_errors=True)
    driver = chromium.start_chromium(width=1200, height=800)
    try:
        mod = os.path.join(work, "examples")
        shutil.copytree(os.path.join(source, "examples"), mod)
        page = chromium.write_report(evcheck, mod, "report.html", "--lang=en")
        driver.get(chromium.file_url(page))
        if not chromium.wait_for(driver, chromium.PAGE_READY):
            raise SystemExit("the page did not fill its table")
        driver.save_screenshot(os.path.join(docs, "report-summary.png"))

        row = driver.execute_script("""
            return Array.from(document.querySelectorAll('#findings tbody tr.finding')).find(
              r => r.dataset.rule === arguments[0] && r.dataset.file === arguments[1]);""",
                                    *FINDING)
        row.click()
        details = chromium.wait_for(driver, """
            const next = arguments[0].nextElementSibling;
            return next && next.matches('tr.details') ? next : null;""", 5, row)
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", details)
        driver.save_screenshot(os.path.join(docs, "report-finding.png"))

        # The event with the largest neighbourhood, the smallest id of a tie.
        events = sorted(driver.execute_script(EVENTS), key=int)
        largest = max(events, key=lambda event: draw(driver, event))
        draw(driver, largest)
        graph = driver.find_element(By.ID, "graph")
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", graph)
        graph.screenshot(os.path.join(docs, "report-graph.png"))
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("wrote report-summary.png, report-finding.png and report-graph.png in %s" % docs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
