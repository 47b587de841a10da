#!/usr/bin/env python3
"""Runs the C++ writer of secure entries, then reads its store file with sqlite3 and pycryptodome alone.

    check_cpp_output.py WRITER DATA_DIR

Checks, for every entry the writer reports: the stored name is the uppercase MD5 of the key, the value
decrypts to the reported text under the reported pass phrase, and the IVs of all entries differ.
"""
import json
import pathlib
import shutil
import sqlite3
import subprocess
import sys

import pycrypto


def main() -> int:
    writer, data_dir = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(data_dir, ignore_errors=True)
    data_dir.mkdir(parents=True)
    out = subprocess.run([writer, str(data_dir)], check=True, capture_output=True, text=True).stdout
    written = [json.loads(line) for line in out.splitlines()]

    db = sqlite3.connect(data_dir / "settings.sqlite3")
    rows = {key: (kind, text) for key, kind, text in db.execute("SELECT key, kind, text_value FROM entries")}
    failures = []
    ivs = set()
    for entry in written:
        name = pycrypto.entry_name(entry["key"])
        if name not in rows:
            failures.append(f"{entry['key']!r}: no entry named {name}")
            continue
        kind, text = rows[name]
        try:
            value = pycrypto.decrypt(text, entry["password"])
        except ValueError as e:
            failures.append(f"{entry['key']!r}: {e}")
            continue
        if kind != 1 or value != entry["value"]:
            failures.append(f"{entry['key']!r}: kind {kind}, value {value!r}, expected {entry['value']!r}")
        ivs.add(pycrypto.base64.b64decode(text)[:8])
    if len(ivs) != len(written):
        failures.append(f"{len(written)} entries but only {len(ivs)} distinct IVs")
    if len(rows) != len(written):
        failures.append(f"{len(rows)} rows in the store, {len(written)} entries written")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(written)} entries checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
