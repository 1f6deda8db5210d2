#!/bin/sh
# The Wine prefix of the Windows tests, under the build folder.
#   wine_prefix.sh start WINE64 PREFIX: makes the prefix the first time (a few
#     seconds) and keeps its wineserver and Wine's background programs
#     running while the tests run, so that each program starts in well under
#     a second;
#   wine_prefix.sh stop WINE64 PREFIX: ends that wineserver, and only it.
set -eu
action=$1
wine=$2
export WINEPREFIX="$3"
export WINEDEBUG=-all
# No Mono or Gecko set-up, no display, and no printer of this machine's CUPS.
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
export CUPS_SERVER=/nonexistent
server="$(dirname "$wine")/wineserver"
case "$action" in
start)
  mkdir -p "$WINEPREFIX"
  # Stays 60 seconds after its last program, should the stop never come.
  "$server" -p60 2>/dev/null || true
  # Makes the prefix the first time, and starts Wine's own background
  # programs here, with nowhere to write: started by a test's first
  # program, they would hold its output open until the server ends.
  "$wine" wineboot --init </dev/null >/dev/null 2>&1 || { echo "wineboot could not set up $WINEPREFIX"; exit 1; }
  ;;
stop)
  "$server" -k 2>/dev/null || true
  ;;
esac
