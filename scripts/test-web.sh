#!/usr/bin/env bash
# The web stage of the test command: builds the web game (scripts/build-web.sh, its libraries from the
# cache when they are there) and proves it in headless Chromium (tests/web/run.mjs) against the desktop
# build's pictures. Usage: test-web.sh [DESKTOP_BUILD_DIR] (default build). The run's screenshots go to
# build-web/test-out/. LUMEKO_WEB_BENCH=1 runs the browser benchmark instead of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${1:-build}"
web="${LUMEKO_WEB_BUILD_DIR:-build-web}"
bash scripts/build-web.sh
# playwright-core only, at the version the lock names; it never downloads a browser of its own.
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
bench=()
[ "${LUMEKO_WEB_BENCH:-0}" = 1 ] && bench=(--bench)
start=$SECONDS
node tests/web/run.mjs --site "$web/site" --desktop "$desktop/app/lumeko" --out "$web/test-out" "${bench[@]}" || status=$?
echo "test-web: the browser's run took $((SECONDS - start)) s"
exit "${status:-0}"
