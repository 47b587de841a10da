#!/usr/bin/env python3
"""Serves the web game's page (build-web/site) on 127.0.0.1 only, printing its address. A file's gzip copy
goes to browsers that accept it; the service worker and the page are never cached by the browser's own
cache (the service worker is what keeps them offline).

Usage: serve.py SITE_DIR [PORT]   (PORT 0 or none: a free port)"""
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".html": "text/html; charset=utf-8", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        if os.environ.get("LUMEKO_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        # Only the page's own files, never a gzip copy asked for by name or anything outside the folder.
        ext = os.path.splitext(path)[1]
        gz = path + ".gz"
        use_gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz) and ext != ".png"
        f = open(gz if use_gz else path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if use_gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def main():
    site = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
