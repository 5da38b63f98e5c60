#!/usr/bin/env python3
"""Checks the HTML page of a directory in a real browser.

Usage: html_page_test.py SAMPLE_PROGRAM CHROMIUM OUTPUT_FOLDER

Writes the sample page with SAMPLE_PROGRAM, opens it in headless Chromium, driven through the
DevTools protocol over a pipe (fds 3 and 4, messages separated by NUL bytes), types into the
filter box, clicks a heading, and checks the rows the page shows. The screenshots (as on a
phone) are saved in OUTPUT_FOLDER.
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60  # seconds for the whole test; a busy machine starts a browser slowly


class Browser:
    def __init__(self, chromium, url, profile):
        commands_read, self.commands = os.pipe()
        self.replies, replies_write = os.pipe()
        # Out of the way of the fds 3 and 4 the browser is given.
        commands_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 100)
        replies_write = fcntl.fcntl(replies_write, fcntl.F_DUPFD, 100)

        def give_pipes():
            os.dup2(commands_read, 3)
            os.dup2(replies_write, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--remote-debugging-pipe", url],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=give_pipes, close_fds=False)
        os.close(commands_read)
        os.close(replies_write)
        self.deadline = time.monotonic() + TIMEOUT
        self.next_id = 0
        self.buffer = b""
        self.session = None

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def read_message(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0 or not select.select([self.replies], [], [], left)[0]:
                raise TimeoutError("the browser did not answer in time")
            chunk = os.read(self.replies, 65536)
            if not chunk:
                raise RuntimeError("the browser ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", session=False)
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
            self.process.wait()


def main():
    sample, chromium, output = sys.argv[1:4]
    os.makedirs(output, exist_ok=True)
    page = os.path.join(output, "sample_page.html")
    subprocess.run([sample, page], check=True)
    profile = tempfile.mkdtemp(prefix="talvex-chromium-")
    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: got {got!r}, expected {expected!r}")

    browser = Browser(chromium, "file://" + os.path.abspath(page), profile)
    try:
        page_target = None
        while page_target is None:
            targets = browser.call("Target.getTargets")["targetInfos"]
            page_target = next((t for t in targets if t["type"] == "page"), None)
            if page_target is None:
                time.sleep(0.1)
        browser.session = browser.call(
            "Target.attachToTarget", {"targetId": page_target["targetId"], "flatten": True},
            session=False)["sessionId"]
        # As a phone shows it: 390 pixels wide.
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 390, "height": 700, "deviceScaleFactor": 1, "mobile": True})
        # The page target may still show about:blank before it navigates to the file.
        while not browser.evaluate("location.protocol === 'file:'"
                                   " && document.readyState === 'complete'"):
            time.sleep(0.1)

        shown = ("Array.from(document.querySelectorAll('#files tbody tr'))"
                 ".filter(r => !r.hidden).map(r => r.cells[0].textContent)")
        all_names = ["ALPHA.ZIP", "BETA.ARJ", "GAMMA.ZIP", "DELTA.TXT", "EPSILON.ZIP",
                     "ZETA.LZH"]
        check("rows at first", browser.evaluate(shown), all_names)
        check("title, code page 437 shown as Unicode",
              browser.evaluate("document.title"), "Sample area \u00e4 <test>")
        check("no script of a description ran",
              browser.evaluate("document.querySelectorAll('script').length"), 1)
        check("the page is no wider than the phone",
              browser.evaluate("document.documentElement.scrollWidth <= window.innerWidth"),
              True)
        check("the table needs no sideways scrolling on the phone",
              browser.evaluate("(() => { const box = document.querySelector('.scroll');"
                               " return box.scrollWidth <= box.clientWidth; })()"), True)
        check("a description is as wide as the phone",
              browser.evaluate("document.querySelector('#files td.x').getBoundingClientRect()"
                               ".width > window.innerWidth * 0.8"), True)

        def type_into_filter(text, clear=False):
            browser.evaluate("document.getElementById('filter').focus()"
                             + (";document.getElementById('filter').select()" if clear else ""))
            browser.call("Input.insertText", {"text": text})

        type_into_filter("game")
        check("rows for 'game'", browser.evaluate(shown), ["BETA.ARJ", "EPSILON.ZIP"])
        check("count for 'game'",
              browser.evaluate("document.getElementById('count').textContent"), "2 of 6")
        type_into_filter(" \u2591\u2592", clear=False)  # "game ░▒": bytes 176 and 177
        check("rows for 'game \u2591\u2592'", browser.evaluate(shown), ["EPSILON.ZIP"])
        type_into_filter("LEVEL EDITOR", clear=True)
        check("rows for an extended line, any letter case", browser.evaluate(shown),
              ["BETA.ARJ"])
        type_into_filter("m\u00e4rchen", clear=True)
        check("rows for 'm\u00e4rchen'", browser.evaluate(shown), ["GAMMA.ZIP"])
        type_into_filter("zip", clear=True)
        check("rows for 'zip'", browser.evaluate(shown), ["ALPHA.ZIP", "GAMMA.ZIP", "EPSILON.ZIP"])
        browser.call("Page.enable")
        shot = browser.call("Page.captureScreenshot", {"format": "png"})
        with open(os.path.join(output, "html_page_filtered.png"), "wb") as picture:
            picture.write(base64.b64decode(shot["data"]))

        # A click on the size heading sorts by size, as numbers; a second click turns it round.
        type_into_filter("", clear=True)
        browser.evaluate("document.getElementById('filter').value = '';"
                         "document.getElementById('filter')"
                         ".dispatchEvent(new Event('input'))")
        box = browser.evaluate("(() => { const r = document.querySelectorAll('#files th')[1]"
                               ".getBoundingClientRect(); return [r.x + r.width / 2,"
                               " r.y + r.height / 2]; })()")

        def click(x, y):
            for kind in ("mousePressed", "mouseReleased"):
                browser.call("Input.dispatchMouseEvent",
                             {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

        click(*box)
        check("sorted by size", browser.evaluate(shown),
              ["ZETA.LZH", "BETA.ARJ", "EPSILON.ZIP", "DELTA.TXT", "GAMMA.ZIP", "ALPHA.ZIP"])
        click(*box)
        check("sorted by size, largest first", browser.evaluate(shown),
              ["ALPHA.ZIP", "GAMMA.ZIP", "DELTA.TXT", "EPSILON.ZIP", "BETA.ARJ", "ZETA.LZH"])
        date_head = browser.evaluate("(() => { const r = document.querySelectorAll('#files th')[2]"
                                     ".getBoundingClientRect(); return [r.x + r.width / 2,"
                                     " r.y + r.height / 2]; })()")
        click(*date_head)
        check("sorted by date across the century", browser.evaluate(shown),
              ["ZETA.LZH", "DELTA.TXT", "ALPHA.ZIP", "BETA.ARJ", "GAMMA.ZIP", "EPSILON.ZIP"])
        shot = browser.call("Page.captureScreenshot", {"format": "png"})
        with open(os.path.join(output, "html_page_sorted.png"), "wb") as picture:
            picture.write(base64.b64decode(shot["data"]))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        return 1
    print("html page: filter and sort work; screenshots in", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
