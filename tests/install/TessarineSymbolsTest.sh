#!/usr/bin/env bash
# The library exports what the symbols file of libtessarine1 lists, no more and no less: a new
# export goes into the file with the version that brings it; a lost one breaks the programs built
# on the library and needs a new soname. On a difference dpkg-gensymbols prints it as a diff.
#   TessarineSymbolsTest.sh LIBRARY SYMBOLS-FILE UPSTREAM-VERSION
set -euo pipefail
library=$(realpath "$1") symbols=$(realpath "$2") version=$3
command -v dpkg-gensymbols >/dev/null || { echo "dpkg-gensymbols (dpkg-dev) is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# As for a package of this version: a listed symbol counts as lost only in a version after the
# one that lists it.
dpkg-gensymbols -plibtessarine1 -v"$version-1" -e"$library" -I"$symbols" -c4 -O/dev/null
echo "the exports of $(basename "$library") match $symbols"
