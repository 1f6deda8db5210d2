#!/bin/sh
# Installs the build into a fresh prefix, without root, and runs each
# installed program's banner from there; the manual pages must be in place,
# compressed, and hold the pages of the source tree, each tool's bash
# completion must be in place, and the licence, the README (compressed) and
# the sample (in examples/) must be installed with the
# documentation.
set -eu
build=$1
cmake=$2
source=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for tool in sevenbit prgtrim prgtally; do
  upper=$(echo "$tool" | tr a-z A-Z)
  banner=$("$prefix/bin/$tool" '#' | tr -d '\r' | sed -n 2p)
  [ "$banner" = "PROGRAM: $upper" ] || { echo "$tool: banner line was '$banner'"; exit 1; }
  page=$prefix/share/man/man1/$tool.1.gz
  [ -s "$page" ] || { echo "$tool.1.gz is not installed"; exit 1; }
  gzip -dc "$page" | cmp -s - "$source/man/$tool.1" || { echo "$page is not man/$tool.1 compressed"; exit 1; }
  completion=$prefix/share/bash-completion/completions/$tool
  cmp -s "$completion" "$source/completion/prgtools.bash" || { echo "$completion is not completion/prgtools.bash"; exit 1; }
done
doc=$prefix/share/doc/prgtools
cmp -s "$doc/LICENSE" "$source/LICENSE" || { echo "LICENSE is not installed"; exit 1; }
gzip -dc "$doc/README.md.gz" | cmp -s - "$source/README.md" || { echo "README.md.gz is not the README compressed"; exit 1; }
cmp -s "$doc/examples/invoices.prg" "$source/examples/invoices.prg" || { echo "the sample is not in $doc/examples"; exit 1; }
echo "installed and ran sevenbit, prgtrim and prgtally from $prefix"
