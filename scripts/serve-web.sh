#!/usr/bin/env bash
# Serves the web game that scripts/build-web.sh built, on 127.0.0.1 only, and prints its address (open it in
# a browser; Ctrl-C stops). PORT: the first argument (default 8080; 0 picks a free one).
# LUMEKO_WEB_BUILD_DIR: the build folder (default build-web).
set -euo pipefail
cd "$(dirname "$0")/.."
site="${LUMEKO_WEB_BUILD_DIR:-build-web}/site"
[ -f "$site/index.html" ] || { echo "serve-web: no page in $site: run scripts/build-web.sh first" >&2; exit 1; }
exec python3 scripts/web/serve.py "$site" "${1:-8080}"
