#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's own source packages, with emscripten, into a prefix
# outside the checkout, and prints that prefix on its last line. The prefix is keyed by the versions of the
# sources (the same versions as the desktop build's -dev packages), the toolchain's version and this
# script, so a second run finds it and takes a moment.
#
# The sources come through `apt-get source` with deb-src entries for the machine's own Debian archives
# (scripts/web/deb_src_entries.py): they live in a private apt folder under the cache (its own lists, its
# own state), so the machine's apt configuration and lists are never touched, and they are gone once the
# sources are unpacked.
#
# LUMEKO_WEB_CACHE picks the cache (default ${XDG_CACHE_HOME:-$HOME/.cache}/lumeko-web); LUMEKO_WEB_JOBS
# the parallel jobs (default: the machine's cores, at most 6).
set -eEuo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/web/toolchain.sh
source "$here/toolchain.sh"

# source package -> a binary package of it that the desktop build installs (its version is the source's).
declare -A probe=(
  [libsdl2]=libsdl2-dev [libsdl2-image]=libsdl2-image-dev [libsdl2-ttf]=libsdl2-ttf-dev
  [box2d]=libbox2d-dev [sqlite3]=libsqlite3-dev [nettle]=nettle-dev [pixman]=libpixman-1-dev
  [freetype]=libfreetype6 [harfbuzz]=libharfbuzz0b
)
order=(libsdl2 freetype harfbuzz libsdl2-image libsdl2-ttf box2d sqlite3 nettle pixman)

declare -A version=()
# Bump when a library's recipe below changes: the key then names a new prefix.
recipe=2
key_text="recipe $recipe"$'\n'"$(emcc --version | head -1)"$'\n'"flags $LUMEKO_WEB_CFLAGS"
for src in "${order[@]}"; do
  v="$(dpkg-query -W -f='${source:Version}' "${probe[$src]}" 2>/dev/null || true)"
  [ -n "$v" ] || { echo "build-libs: ${probe[$src]} is not installed (run scripts/install-deps.sh)" >&2; exit 1; }
  version[$src]="$v"
  key_text+=$'\n'"$src=$v"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-12)"
prefix="$LUMEKO_WEB_CACHE/libs-$key"

# The header-only libraries: Debian's own headers and CMake packages, copied so that nothing of the host's
# /usr/include comes into the web build's search paths.
copy_headers() {
  [ -f "$prefix/.headers" ] && return 0
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  touch "$prefix/.headers"
}

if [ -f "$prefix/.complete" ]; then
  copy_headers
  echo "build-libs: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

jobs="${LUMEKO_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
work="$LUMEKO_WEB_CACHE/work-$key"
# A run that stopped half-way keeps its sources and the libraries it finished (stamps in $work).
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "build-libs: building into $prefix (logs: $work/build*.log)" >&2
start=$SECONDS

# --- sources: a private apt with only deb-src entries, removed when done -------------------------------
fetch_sources() {
  local apt="$work/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc/preferences.d"
  # The machine's own Debian archives, as deb-src entries: the same mirrors and suites as its packages.
  python3 "$here/deb_src_entries.py" >"$apt/etc/sources.list"
  [ -s "$apt/etc/sources.list" ] || { echo "build-libs: no Debian archive in the machine's apt sources" >&2; return 1; }
  local opts=(-o "Dir::Etc::SourceList=$apt/etc/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d" -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq
  local src
  for src in "${order[@]}"; do
    # One of the archive's Debian diffs may be missing (404): the upstream tarball that did arrive is
    # enough, it unpacks on its own below.
    (cd "$work/src" && apt-get "${opts[@]}" source -qq --download-only "$src=${version[$src]}") ||
      compgen -G "$work/src/${src}_*.orig.tar.*" >/dev/null
  done
  rm -rf "$apt"
  # Unpack without the Debian patches' build machinery: the upstream tree plus Debian's patches.
  local dsc
  for src in "${order[@]}"; do
    dsc="$(compgen -G "$work/src/${src}_*.dsc" | head -1)"
    (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null 2>&1) ||
      (cd "$work/src" && tar xf "$(compgen -G "$work/src/${src}_*.orig.tar.*" | head -1)")
  done
}
srcdir() { # the unpacked tree of a source package
  find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1
}

done_once() { # NAME: true when NAME was built by an earlier run of this key
  [ -f "$work/.built-$1" ]
}
cmake_lib() { # NAME SOURCE-DIR CMAKE-ARGS...
  local name=$1 dir=$2
  shift 2
  done_once "$name" && return 0
  local t=$SECONDS
  log="$work/build-$name.log"
  echo "build-libs: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="$LUMEKO_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$LUMEKO_WEB_CFLAGS" "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
  touch "$work/.built-$name"
  echo "build-libs: $name took $((SECONDS - t)) s" >&2
}

trap 'echo "build-libs: failed; the end of $log:" >&2; tail -30 "$log" >&2' ERR
if [ ! -f "$work/.sources" ]; then
  rm -rf "$work/src" && mkdir -p "$work/src"
  fetch_sources >>"$log" 2>&1
  touch "$work/.sources"
  echo "build-libs: the sources took $((SECONDS - start)) s" >&2
fi

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export PKG_CONFIG_PATH=""

# FreeType flattens curves one way on x86-64 and ARM64 (forward differences) and another elsewhere (halving
# the curve), wasm32 included; the two give a few different edge pixels on large glyphs. The web build
# takes the desktop's way, so that its text is the desktop's to the pixel at every size.
patch_freetype() { # SOURCE-DIR
  local f="$1/src/smooth/ftgrays.c"
  grep -q 'defined( __wasm__ )' "$f" && return 0
  sed -i 's|^#if BEZIER_USE_DDA$|#if defined( __wasm__ )\n#  undef BEZIER_USE_DDA\n#  define BEZIER_USE_DDA  1\n#endif\n&|' "$f"
  grep -q 'defined( __wasm__ )' "$f" || {
    echo "build-libs: FreeType's choice of curve flattening is not where it was in $f" >&2
    return 1
  }
}

# Three chains that share nothing until SDL2_ttf, run side by side: each library's configure runs its
# checks one at a time (every check a compile and a link with emcc), so one chain configuring leaves cores
# to the others. Each library has a log of its own (build-NAME.log beside build.log).
build_all() {
  chain_sdl &
  local sdl=$!
  chain_text &
  local text=$!
  chain_rest &
  local rest=$!
  local failed=0
  wait $sdl || failed=1
  wait $text || failed=1
  wait $rest || failed=1
  if [ $failed -ne 0 ]; then
    trap - ERR
    echo "build-libs: failed (the failing library's log ends above)" >&2
    exit 1
  fi
  # SDL2_ttf kerns through harfbuzz, as the desktop's does.
  cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=ON
}

chain_sdl() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF -DSDL_CCACHE=OFF
  cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}

chain_text() {
  # FreeType as Debian's desktop package has it: without harfbuzz (its auto-hinter alone would use it),
  # then harfbuzz on it.
  local ft
  ft="$(srcdir freetype)"
  patch_freetype "$ft"
  cmake_lib freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
  cmake_lib harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
}

chain_rest() {
  cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  step sqlite3 build_sqlite3
  step nettle build_nettle
  step pixman build_pixman
}

step() { # NAME FUNCTION: runs FUNCTION once per key
  done_once "$1" && return 0
  local t=$SECONDS
  log="$work/build-$1.log"
  echo "build-libs: $1" >&2
  "$2"
  touch "$work/.built-$1"
  echo "build-libs: $1 took $((SECONDS - t)) s" >&2
}

build_sqlite3() {
  # The amalgamation is made by the source tree's own tools (tclsh), then compiled with emcc.
  local sq
  sq="$(srcdir sqlite3)"
  mkdir -p "$work/build-sqlite3"
  (cd "$work/build-sqlite3" && "$sq/configure" --disable-tcl >>"$log" 2>&1 && make -j "$jobs" sqlite3.c >>"$log" 2>&1)
  emcc $LUMEKO_WEB_CFLAGS -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$work/build-sqlite3/sqlite3.c" -o "$work/build-sqlite3/sqlite3.o" >>"$log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite3/sqlite3.o"
  cp "$work/build-sqlite3/sqlite3.h" "$work/build-sqlite3/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/build-sqlite3/sqlite3.h" "$prefix/include/"
}

build_nettle() {
  # The hash, cipher and encoding parts in portable C (no assembler, no public-key part).
  local ne
  ne="$(srcdir nettle)"
  (cd "$ne" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
    --disable-assembler --disable-public-key --disable-shared --disable-documentation \
    --disable-openssl --disable-fat CFLAGS="$LUMEKO_WEB_CFLAGS -O2" >>"$log" 2>&1 &&
    emmake make -j "$jobs" AUTOHEADER=true AUTOCONF=true libnettle.a >>"$log" 2>&1 &&
    emmake make AUTOHEADER=true AUTOCONF=true install-headers install-static install-pkgconfig \
      >>"$log" 2>&1)
}

build_pixman() {
  # Its C paths; SIMD for the web comes from the compiler (LUMEKO_WEB_CFLAGS).
  local px
  px="$(srcdir pixman)"
  (cd "$px" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
    --disable-shared --enable-static --disable-openmp --disable-gtk --disable-libpng --disable-timers \
    --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
    --disable-arm-iwmmxt --disable-mips-dspr2 --disable-loongson-mmi \
    CFLAGS="$LUMEKO_WEB_CFLAGS -O2" >>"$log" 2>&1 &&
    emmake make -j "$jobs" -C pixman libpixman-1.la >>"$log" 2>&1)
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/pixman-1"
  cp "$px/pixman/.libs/libpixman-1.a" "$prefix/lib/"
  cp "$px/pixman/pixman.h" "$px/pixman/pixman-version.h" "$prefix/include/pixman-1/"
  cp "$px/pixman-1.pc" "$prefix/lib/pkgconfig/"
}

build_all
copy_headers
printf '%s\n' "$key_text" >"$prefix/.complete"
rm -rf "$work"
echo "build-libs: done in $((SECONDS - start)) s" >&2
echo "$prefix"
