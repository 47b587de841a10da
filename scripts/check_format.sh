#!/usr/bin/env bash
# Every C++ source of ours is formatted as .clang-format says; prints the files that are not and fails.
# Fix with: clang-format -i FILE... (or the whole list below).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find app bench core fuzz level objects platform progress services tests ui \
  \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | sort)
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files as .clang-format says"
