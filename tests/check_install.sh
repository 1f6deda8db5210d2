#!/bin/sh
# Installs the build into a fresh prefix, without root, and runs each
# installed program's banner from there; the manual pages must be in place.
set -eu
build=$1
cmake=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for tool in sevenbit prgtrim prgtally; do
  upper=$(echo "$tool" | tr a-z A-Z)
  banner=$("$prefix/bin/$tool" '#' | tr -d '\r' | sed -n 2p)
  [ "$banner" = "PROGRAM: $upper" ] || { echo "$tool: banner line was '$banner'"; exit 1; }
  [ -s "$prefix/share/man/man1/$tool.1" ] || { echo "$tool.1 is not installed"; exit 1; }
done
echo "installed and ran sevenbit, prgtrim and prgtally from $prefix"
