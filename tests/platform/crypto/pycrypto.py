"""The secure entry format, written a second time with pycryptodome so the C++ code has an independent check.

Debian packages pycryptodome under the name Cryptodome; the upstream wheel uses Crypto.
"""
import base64
import hashlib

try:
    from Cryptodome.Cipher import DES
    from Cryptodome.Hash import SHA1
    from Cryptodome.Protocol.KDF import PBKDF2
except ImportError:  # pragma: no cover - depends on how pycryptodome was installed
    from Crypto.Cipher import DES
    from Crypto.Hash import SHA1
    from Crypto.Protocol.KDF import PBKDF2

ITERATIONS = 1000


def key_for(password: str, iv: bytes) -> bytes:
    return PBKDF2(password.encode("utf-8"), iv, dkLen=8, count=ITERATIONS, hmac_hash_module=SHA1)


def encrypt(value: str, password: str, iv: bytes) -> str:
    data = value.encode("utf-8")
    pad = 8 - len(data) % 8
    data += bytes([pad]) * pad
    return base64.b64encode(iv + DES.new(key_for(password, iv), DES.MODE_CBC, iv).encrypt(data)).decode("ascii")


def decrypt(text: str, password: str) -> str:
    raw = base64.b64decode(text, validate=True)
    iv, body = raw[:8], raw[8:]
    plain = DES.new(key_for(password, iv), DES.MODE_CBC, iv).decrypt(body)
    pad = plain[-1]
    if not 1 <= pad <= 8 or plain[-pad:] != bytes([pad]) * pad:
        raise ValueError("bad padding")
    return plain[:-pad].decode("utf-8")


def entry_name(key: str) -> str:
    return hashlib.md5(key.encode("utf-8")).hexdigest().upper()
