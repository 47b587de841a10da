#!/usr/bin/env python3
"""Puts the web game's page together: the module that the build linked (lumeko.js, .wasm, .data), the
page's own files (app/web/page/), icons drawn from the game's art, and a service worker that caches
exactly these files under a name that changes with them. Each file also gets a gzip copy beside it, which
scripts/serve-web.sh sends to browsers that take it.

Usage: make_site.py MODULE_DIR SITE_DIR"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.path.join(ROOT, "app", "web", "page")
ART = os.path.join(ROOT, "content", "sprites", "FreedLumeko.svg")
MODULE_FILES = ["lumeko.js", "lumeko.wasm", "lumeko.data"]
ICONS = {"icon-192.png": (192, 0.78), "icon-512.png": (512, 0.78), "icon-maskable-512.png": (512, 0.6)}


def chromium():
    for name in (os.environ.get("LUMEKO_CHROMIUM", ""), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("make_site: no chromium to draw the icons with (run scripts/install-deps.sh)")


def chromium_flags(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
    return flags


def draw_icon(svg, size, share, out):
    """The art centred on the game's green, `share` of the icon wide (maskable icons keep a safe zone)."""
    art = int(size * share)
    sized = svg.replace("<svg ", "<svg width='100%' height='100%' ", 1)
    page = (f'<!doctype html><html><body style="margin:0;width:{size}px;height:{size}px;overflow:hidden;'
            f'background:linear-gradient(#2c3e50,#10151c);display:flex;align-items:center;justify-content:center">'
            f'<div style="width:{art}px;height:{art}px">{sized}'
            f'</div></body></html>')
    with tempfile.TemporaryDirectory() as tmp:
        html = os.path.join(tmp, "icon.html")
        with open(html, "w") as f:
            f.write(page)
        shot = os.path.join(tmp, "shot.png")
        subprocess.run([chromium(), *chromium_flags(os.path.join(tmp, "profile")), f"--window-size={size},{size}",
                        f"--screenshot={shot}", "file://" + html], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        shutil.move(shot, out)


def icons(site, cache):
    """Drawn once per version of the art; later builds copy them."""
    svg = open(ART).read()
    key = hashlib.sha256((svg + json.dumps(ICONS)).encode()).hexdigest()[:16]
    os.makedirs(cache, exist_ok=True)
    for name, (size, share) in ICONS.items():
        kept = os.path.join(cache, f"{key}-{name}")
        if not os.path.exists(kept):
            draw_icon(svg, size, share, kept)
        shutil.copy(kept, os.path.join(site, name))


def main():
    module_dir, site = sys.argv[1], sys.argv[2]
    os.makedirs(site, exist_ok=True)
    for name in MODULE_FILES:
        shutil.copy(os.path.join(module_dir, name), os.path.join(site, name))
    for name in ("index.html", "manifest.webmanifest"):
        shutil.copy(os.path.join(PAGE, name), os.path.join(site, name))
    icons(site, os.path.join(os.path.dirname(os.path.abspath(site)), "icon-cache"))

    files = ["index.html", "manifest.webmanifest", *MODULE_FILES, *ICONS]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    worker = open(os.path.join(PAGE, "sw.js")).read()
    worker = worker.replace("__VERSION__", digest.hexdigest()[:16]).replace("__FILES__", json.dumps(["./", *files]))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)

    total = 0
    for name in [*files, "sw.js"]:
        path = os.path.join(site, name)
        with open(path, "rb") as f, gzip.GzipFile(path + ".gz", "wb", compresslevel=9, mtime=0) as g:
            data = f.read()
            g.write(data)
        total += os.path.getsize(path + ".gz")
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in MODULE_FILES}
    print("make_site: " + ", ".join(f"{n} {s / 1e6:.2f} MB" for n, s in sizes.items()) +
          f"; the whole page {total / 1e6:.2f} MB compressed")


if __name__ == "__main__":
    main()
