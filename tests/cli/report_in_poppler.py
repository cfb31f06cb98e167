#!/usr/bin/env python3
"""The report as PDF, read by poppler's tools as a user's viewer reads it: A4 pages, every
font embedded, every section's heading and the key numbers of the analysis in its text, every
picture within the text's margins, and a second report under the same name written beside the
first instead of over it; the HTML report holds its pictures inline. Skipped (exit 77) where poppler-utils are missing."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def run(*arguments):
    return subprocess.run(arguments, check=True, capture_output=True, text=True).stdout


def main():
    loopsmith, example = sys.argv[1], sys.argv[2]
    if not all(shutil.which(tool) for tool in ("pdfinfo", "pdftotext", "pdffonts", "pdfimages")):
        print("poppler-utils sind nicht installiert: der Test des PDF-Berichts wird übersprungen.")
        return SKIP
    options = ["--type", "mit"]
    with tempfile.TemporaryDirectory() as folder:
        pdf = os.path.join(folder, "bericht.pdf")
        run(loopsmith, "analyse", example, *options, "--report", pdf)
        info = run("pdfinfo", pdf)
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        assert 2 <= pages <= 8, info
        assert "595 x 842 pts (A4)" in info, info
        fonts = run("pdffonts", pdf).splitlines()[2:]
        assert fonts, "keine Schrift im PDF"
        for line in fonts:
            assert line.split()[-5] == "yes", f"Schrift nicht eingebettet: {line}"
        text = run("pdftotext", "-layout", pdf, "-")
        for heading in ("Reglerentwurf", "Daten", "Ansichten", "Kennwerte", "Entwurf", "Regelkreis",
                        "Vergleich aller Regeln"):
            assert heading in text, heading
        values = json.loads(run(loopsmith, "analyse", example, *options, "--closed-loop", "--json"))
        for key in ("KS", "T1", "Tt", "Tu", "Tg"):
            number = f"{values[key]:.4g}"
            assert re.search(rf"\b{key}\s+{re.escape(number)}\b", text), f"{key} = {number} fehlt im Bericht"

        # A picture starts at the text's left edge; it must end before the right one, which
        # lies as far from the page's edge (a picture wider than that is cut on the sheet).
        left = min(float(x) for x in re.findall(r'<word xMin="([0-9.]+)"', run("pdftotext", "-bbox", pdf, "-")))
        pictures = run("pdfimages", "-list", pdf).splitlines()[2:]
        assert len(pictures) == 4, pictures
        for line in pictures:
            cells = line.split()
            width_pt = int(cells[3]) / float(cells[12]) * 72.0
            assert left + width_pt <= 595.0 - left + 0.5, f"Bild breiter als der Satzspiegel: {line} (Rand {left:.1f} pt)"

        first = open(pdf, "rb").read()
        run(loopsmith, "analyse", example, *options, "--report", pdf)
        assert open(pdf, "rb").read() == first, "der erste Bericht wurde ersetzt"
        assert os.path.exists(os.path.join(folder, "bericht-2.pdf"))

        html = os.path.join(folder, "bericht.html")
        run(loopsmith, "analyse", example, *options, "--report", html)
        page = open(html, encoding="utf-8").read()
        assert page.count('src="data:image/png;base64,') == 4, "Ansichten und Regelkreis gehören in die Datei"
        assert "Vergleich aller Regeln" in page
    print("PDF- und HTML-Bericht geprüft.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
