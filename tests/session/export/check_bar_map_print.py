#!/usr/bin/env python3
"""Prints the bar map's HTML page to PDF with headless Chromium, as a browser prints it, and
reads the PDF back with pdftotext: every bar number must come out once and in order, each
bar's row whole on one line, the header row on every page, and the pages in landscape.

    check_bar_map_print.py <page.html> <bar count>

Exits 77 (skipped) when Chromium or poppler-utils is not installed.
"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HEADER = re.compile(r"Bar\s+Meter\s+Tempo\s+Click\s+Timecode\s+Feet\+Frames\s+Hits")
ROW = re.compile(r"^\s*(\d+)\s+\d+/\d+\s+\d+\.\d{3}\s+\d+-\d\s+\d\d:\d\d:\d\d[:;]\d\d\s+\d+\+\d\d\b")


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2

    page, bars = pathlib.Path(argv[1]).resolve(), int(argv[2])
    browser = next((shutil.which(name) for name in ("chromium", "chromium-browser") if shutil.which(name)), None)

    if browser is None or shutil.which("pdftotext") is None or shutil.which("pdfinfo") is None:
        print("check_bar_map_print: chromium or poppler-utils is missing (scripts/install-deps.sh installs them)")
        return 77

    with tempfile.TemporaryDirectory() as folder:
        pdf = pathlib.Path(folder) / "page.pdf"
        subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                        f"--user-data-dir={folder}/profile", "--no-pdf-header-footer", "--print-to-pdf-no-header",
                        f"--print-to-pdf={pdf}", page.as_uri()],
                       check=True, timeout=180, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not pdf.exists():
            print(f"check_bar_map_print: Chromium printed no PDF of {page}")
            return 1
        text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True, capture_output=True, text=True).stdout
        info = subprocess.run(["pdfinfo", str(pdf)], check=True, capture_output=True, text=True).stdout

    problems = []
    pages = [p for p in text.split("\f") if p.strip()]

    if len(pages) < 2:
        problems.append(f"{len(pages)} page(s): too few to see the header repeated")

    for number, content in enumerate(pages, start=1):
        if not HEADER.search(content):
            problems.append(f"page {number} has no header row")

    found = [int(m.group(1)) for line in text.splitlines() if (m := ROW.match(line))]
    if found != list(range(1, bars + 1)):
        problems.append(f"bar numbers {found[:5]}...{found[-5:]} ({len(found)} of them), expected 1 to {bars} in order")

    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
    if not size or float(size.group(1)) <= float(size.group(2)):
        problems.append(f"the pages are not landscape: {size.group(0) if size else 'no page size'}")

    print(f"{page.name}: {len(pages)} pages, {len(found)} bars: {'ok' if not problems else 'FAILED'}")
    for problem in problems:
        print(f"    {problem}")

    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
