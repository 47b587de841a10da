#!/usr/bin/env python3
"""Writes vectors.json: secure entries and entry names computed with pycryptodome and hashlib.

    gen_vectors.py            rewrite vectors.json next to this script
    gen_vectors.py --check    exit 1 if vectors.json differs from what this script writes
"""
import json
import pathlib
import sys

import pycrypto

PASSWORDS = ["vectorsonlypassphrasex", "p", "pass phrase with spaces", "pässwörd★"]
VALUES = [
    "",
    "0",
    "1",
    "12345678",  # exactly one block: a whole block of padding follows
    "0123456789abcdef",  # exactly two blocks
    "Gems: 250",
    "Café crème ★ naïve",
    "★",
    "x" * 100,
]
# Fixed IVs so that the texts are reproducible; the game draws a random one for every write.
IVS = [
    bytes(8),
    bytes(range(1, 9)),
    bytes.fromhex("fedcba9876543210"),
    bytes.fromhex("a5a5a5a5a5a5a5a5"),
]
MD5_KEYS = ["", "placedItems", "GemNumbers", "IsUserWinLevel12", "HintSpotUnlocked123", "IsChapterUnlooked2",
            "clé ★", "a" * 200]


def vectors() -> dict:
    cipher = []
    for p, password in enumerate(PASSWORDS):
        for v, value in enumerate(VALUES):
            iv = IVS[(p + v) % len(IVS)]
            cipher.append({
                "password": password,
                "value": value,
                "iv": iv.hex(),
                "key": pycrypto.key_for(password, iv).hex(),
                "text": pycrypto.encrypt(value, password, iv),
            })
    md5 = [{"text": key, "name": pycrypto.entry_name(key)} for key in MD5_KEYS]
    return {"cipher": cipher, "md5": md5}


def main() -> int:
    out = pathlib.Path(__file__).with_name("vectors.json")
    text = json.dumps(vectors(), indent=1, ensure_ascii=False) + "\n"
    if "--check" in sys.argv[1:]:
        if out.read_text(encoding="utf-8") != text:
            print(f"{out} is out of date: run {pathlib.Path(__file__).name}", file=sys.stderr)
            return 1
        return 0
    out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
