"""Headless Chromium driven by Selenium, for the HTML report's browser test,
its benchmark and the README's pictures; and the runs of evcheck they load.

Only Debian's packages are used: chromium, chromium-driver and
python3-selenium. Nothing is fetched: the driver is named by its path, so
that Selenium never looks for one on the network.
"""

import os
import shutil
import subprocess
import time


class BrowserMissing(Exception):
    """What the machine lacks to run the browser (Selenium, Chromium or its driver)."""


def _find(names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


def start_chromium(width=1280, height=900):
    """A headless Chromium that keeps every message of its console for get_log('browser').
    The caller quits it."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as error:
        raise BrowserMissing("python3-selenium is not installed (%s)" % error)
    browser = _find(["chromium", "chromium-browser"])
    driver = _find(["chromedriver"])
    if not browser:
        raise BrowserMissing("no chromium on the PATH (Debian: chromium)")
    if not driver:
        raise BrowserMissing("no chromedriver on the PATH (Debian: chromium-driver)")
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    options.add_argument("--headless=new")
    options.add_argument("--window-size=%d,%d" % (width, height))
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    # Chromium's sandbox refuses to start as root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=driver), options=options)


def copy_mod(source, target):
    """Copies a mod folder as a mod holds it on disk: the repository's fixtures
    are UTF-8 with LF line ends, a mod's files code page 866 with CR LF."""
    for folder, _, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        os.makedirs(os.path.join(target, relative), exist_ok=True)
        for name in files:
            if name in ("expected.txt", "exit_code", "evcheck.log"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", newline="") as file:
                text = file.read()
            data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp866", "replace")
            with open(os.path.join(target, relative, name), "wb") as file:
                file.write(data)


def run_evcheck(evcheck, folder, *options):
    """Runs evcheck in folder with options; returns the completed process (exit 0 expected)."""
    run = subprocess.run([evcheck, *options], cwd=folder, capture_output=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError("evcheck %s in %s ended with %d: %s" %
                             (" ".join(options), folder, run.returncode,
                              run.stderr.decode("utf-8", "replace")))
    return run


def write_report(evcheck, folder, name, *options):
    """Writes the HTML report of the mod in folder as folder/name; returns its path."""
    path = os.path.join(folder, name)
    run_evcheck(evcheck, folder, "--format=html", "-o", path, *options)
    return path


def file_url(path):
    from pathlib import Path
    return Path(os.path.abspath(path)).as_uri()


def wait_for(driver, script, timeout=10, *args):
    """Runs script in the page until it returns something true; returns that."""
    end = time.monotonic() + timeout
    while True:
        value = driver.execute_script(script, *args)
        if value or time.monotonic() > end:
            return value
        time.sleep(0.02)


# True once the page has filled its table: #shown-count holds a number.
PAGE_READY = """
const shown = document.querySelector('#shown-count');
return shown !== null && /^\\d+$/.test(shown.textContent.trim());
"""
