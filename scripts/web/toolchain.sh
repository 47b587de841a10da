# Sourced by the web build's scripts: Debian's emscripten, made usable where it stands.
# - Its cache under /usr/share/emscripten is read-only: a copy of it lives in our cache (EM_CACHE), and
#   EM_FROZEN_CACHE is set empty (the tools read "0" as set).
# - Its tools run under Debian's node modules (NODE_PATH), whatever node is first on PATH.
command -v emcc >/dev/null || {
  echo "the web build needs Debian's emscripten: run scripts/install-deps.sh" >&2
  exit 1
}
export LUMEKO_WEB_CACHE="${LUMEKO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumeko-web}"
mkdir -p "$LUMEKO_WEB_CACHE"
lumeko_em_version="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo unknown)"
export EM_CACHE="$LUMEKO_WEB_CACHE/emcache-$lumeko_em_version"
# The copy leaves out the prebuilt variants this build never links (position-independent code for dynamic
# linking, link-time optimisation: 590 of its 750 MB); emcc would build one itself if ever asked for it.
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE"
  tar -C /usr/share/emscripten/cache --exclude=./sysroot/lib/wasm32-emscripten/pic \
    --exclude=./sysroot/lib/wasm32-emscripten/lto --exclude=./sysroot/lib/wasm32-emscripten/lto-pic -cf - . |
    tar -C "$EM_CACHE" -xf -
  chmod -R u+w "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs
# No SIMD here: every library is compiled for plain wasm (what every phone browser runs).
export LUMEKO_WEB_CFLAGS="${LUMEKO_WEB_CFLAGS:-}"
