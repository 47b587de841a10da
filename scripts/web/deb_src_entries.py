#!/usr/bin/env python3
"""Prints a deb-src line for every deb entry of the machine's apt sources (one-line sources.list files and
deb822 .sources files), with the same address, suites, components and signing key: where the sources of
the packages installed here come from."""
import glob
import os

ROOT = "/etc/apt"


def one_line(path):
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.split("#", 1)[0].strip()
        if line.startswith("deb "):
            yield "deb-src " + line[4:]


def deb822(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    for block in text.split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        options = f" [signed-by={fields['signed-by']}]" if fields.get("signed-by", "").startswith("/") else ""
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                yield f"deb-src{options} {uri} {suite} {fields.get('components', '')}".rstrip()


def main():
    entries = []
    lists = [os.path.join(ROOT, "sources.list")] + sorted(glob.glob(os.path.join(ROOT, "sources.list.d", "*.list")))
    for path in lists:
        if os.path.isfile(path):
            entries += one_line(path)
    for path in sorted(glob.glob(os.path.join(ROOT, "sources.list.d", "*.sources"))):
        entries += deb822(path)
    for entry in dict.fromkeys(entries):  # each once, in order
        print(entry)


if __name__ == "__main__":
    main()
