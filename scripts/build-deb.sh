#!/bin/sh
# Installs what the build needs if it is missing, builds the tools twice, in
# build-deb/ and build-deb-again/, makes the Debian package in each with
# cpack, as a user would, and fails unless the two packages are byte for byte
# the same: every date in them must be the last commit's (the build sets
# SOURCE_DATE_EPOCH to it where the caller has not), and no path of either
# build folder may reach them. Then it checks that the package holds the
# README compressed and the sample under examples/, and suggests cups-client.
# The package is left in build-deb/.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make g++ dpkg-dev git
for build in build-deb build-deb-again; do
  rm -rf "$build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPRGTOOLS_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
  (cd "$build" && cpack -G DEB >/dev/null 2>&1)
done
first=$(ls build-deb/prgtools_*.deb)
second=build-deb-again/$(basename "$first")
if ! cmp "$first" "$second"; then
  echo "two builds of one commit made different packages: $first and $second" >&2
  exit 1
fi
rm -rf build-deb-again
# What the package holds beside the programs and their pages.
members=$(dpkg-deb --fsys-tarfile "$first" | tar -t)
for member in ./usr/share/doc/prgtools/README.md.gz ./usr/share/doc/prgtools/examples/invoices.prg \
              ./usr/share/doc/prgtools/copyright ./usr/share/doc/prgtools/changelog.Debian.gz; do
  echo "$members" | grep -qx "$member" || { echo "$first holds no $member" >&2; exit 1; }
done
suggests=$(dpkg-deb --field "$first" Suggests)
[ "$suggests" = cups-client ] || { echo "$first suggests '$suggests', not cups-client" >&2; exit 1; }
echo "$first: two builds made the same bytes"
