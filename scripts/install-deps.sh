#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nettle-dev nlohmann-json3-dev libcli11-dev
  libfontconfig-dev fonts-dejavu-core
  libpixman-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pycryptodome
  xvfb xauth xdotool
  # The web build: the toolchain, the tools that fetch and prepare Debian's sources of its libraries
  # (dpkg-source; tclsh makes SQLite's single-file source), and the browser its tests run in.
  emscripten dpkg-dev tcl chromium ccache
)
# The web tests' driver comes from npm: Debian's npm where no npm came with the machine's node.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
