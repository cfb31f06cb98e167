#!/usr/bin/env python3
"""The audit's pages in a real browser: loopsmith audit on three logs, then headless Chromium
opens index.html with "#sort=KR", which clicks the KR heading as a user would, and the
rendered table must be sorted by KR; a loop's report must render its sections; both pages
are taken as screenshots. Skipped (exit 77) where Chromium is not installed."""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def browser_arguments(profile):
    arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile]
    # Chromium refuses to start as root without this; users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")
    return arguments


def write_log(path, gain, lag):
    with open(path, "w", encoding="utf-8") as out:
        out.write("Zeit;Stellgröße;Temperatur\n")
        for k in range(800):
            t = 0.5 * k
            s = (t - 5.0) / lag
            y = 20.0 + (gain * 50.0 * (1.0 - math.exp(-s) * (1.0 + s)) if t > 5.0 else 0.0)
            out.write(f"{t:.1f};{10 if t < 5.0 else 60};{y:.4f}\n".replace(".", ","))


def main():
    loopsmith = sys.argv[1]
    browser = chromium()
    if browser is None:
        print("Chromium ist nicht installiert: der Test im Browser wird übersprungen.")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        logs = []
        # File order and KR order differ, so that a sort that did nothing is seen.
        for name, gain, lag in (("b_kessel", 0.6, 20.0), ("a_ofen", 1.5, 12.0), ("c_trockner", 0.3, 30.0)):
            path = os.path.join(folder, name + ".csv")
            write_log(path, gain, lag)
            logs.append(path)
        out = os.path.join(folder, "audit")
        subprocess.run([loopsmith, "audit", *logs, "--type", "mit", "--t1", "5", "--in-offset", "10",
                        "--out-offset", "20", "--out", out], check=True)
        profile = os.path.join(folder, "profile")

        def dom(page):
            return subprocess.run([browser, *browser_arguments(profile), "--dump-dom", page], check=True,
                                  capture_output=True, text=True, timeout=90).stdout

        def screenshot(page, png, size):
            subprocess.run([browser, *browser_arguments(profile), "--screenshot=" + png, "--window-size=" + size,
                            page], check=True, capture_output=True, timeout=90)
            with open(png, "rb") as picture:
                data = picture.read()
            assert data.startswith(b"\x89PNG"), png
            assert len(data) > 20000, f"{png}: {len(data)} Bytes, die Seite ist wohl leer"

        index = "file://" + os.path.join(out, "index.html")
        rendered = dom(index + "#sort=KR")
        assert "Prüfung der Regelkreise" in rendered
        headings = re.findall(r'<th(?: [^>]*)?>(.*?)</th>', rendered.split("<tbody>")[0])
        assert re.search(r'<th data-key="KR"[^>]*aria-sort="ascending"', rendered), "KR wurde nicht sortiert"
        column = headings.index("KR")
        body = rendered.split("<tbody>")[1].split("</tbody>")[0]
        rows = re.findall(r"<tr[^>]*>(.*?)</tr>", body, re.S)
        values = [float(re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)[column]) for row in rows]
        files = [re.search(r'href="([^"]+)\.html"', row).group(1) for row in rows]
        assert len(values) == 3, values
        assert values == sorted(values), f"nicht nach KR sortiert: {values}"
        assert files != ["b_kessel", "a_ofen", "c_trockner"], "die Reihenfolge blieb die der Dateien"
        screenshot(index + "#sort=KR", os.path.join(folder, "index.png"), "1400,600")

        report = "file://" + os.path.join(out, "a_ofen.html")
        text = dom(report)
        for heading in ("Reglerentwurf", "Daten", "Kennwerte", "Entwurf", "Regelkreis", "Vergleich aller Regeln"):
            assert f">{heading}<" in text, heading
        screenshot(report, os.path.join(folder, "report.png"), "900,1600")
    print("Übersicht und Bericht im Browser geprüft.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
