#!/bin/sh
# Runs a program and checks its exit code and that its output (both streams) holds a text.
# Usage: expect_exit.sh CODE TEXT PROGRAM ARG...
set -u
want=$1 text=$2
shift 2
out=$("$@" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne "$want" ]; then
    echo "expect_exit: exit code $code, expected $want" >&2
    exit 1
fi
case $out in
    *"$text"*) ;;
    *) echo "expect_exit: no \"$text\" in the output" >&2; exit 1 ;;
esac
