#!/usr/bin/env bash
# Installs Tessarine into a fresh prefix, builds the example program against it with
# find_package and with pkg-config, and runs both on the library's in-process ports.
#   TessarineInstallTest.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

for component in tessarine tessarine-dev; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
lib=$(find "$prefix" -name 'libTessarine.so.*.*' | head -n 1)
[ -n "$lib" ] || { echo "no versioned library installed"; exit 1; }
soname=$(objdump -p "$lib" | awk '/SONAME/ { print $2 }')
[ "$soname" = libTessarine.so.1 ] || { echo "soname is '$soname'"; exit 1; }

check() {
  local output
  output=$("$@" --virtual)
  echo "$output"
  grep -q '^sysex: sent$' <<<"$output"
  grep -q '^played: to the end$' <<<"$output"
  # The SysEx request and the file's SysEx, then its two notes and the silencing messages.
  grep -q '^peer received: 2 sysex, ' <<<"$output"
}

cmake -S "$source/examples/tessarine" -B "$work/with-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/with-cmake" >/dev/null
check "$work/with-cmake/tessarine-example"

# The .pc file names the configured prefix; this installation is elsewhere.
pcdir=$(dirname "$(find "$prefix" -name tessarine.pc)")
pc() { PKG_CONFIG_PATH="$pcdir" pkg-config --define-variable=prefix="$prefix" "$@" tessarine; }
flags=$(pc --cflags --libs)
# The language standard is the program's to choose, not the library's to force.
if grep -q -- '-std=' <<<"$flags"; then echo "pkg-config forces a standard: $flags"; exit 1; fi
libdir=$(pc --variable=libdir)
# shellcheck disable=SC2086
c++ -std=c++20 -o "$work/with-pkg-config" "$source/examples/tessarine/main.cpp" $flags -Wl,-rpath,"$libdir"
check "$work/with-pkg-config"
echo "Tessarine installed and used by a program of its own"
