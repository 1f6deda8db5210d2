#!/bin/sh
# Renders each manual page with every warning on; any warning fails.
# Exit 77 (skipped) when no formatter is installed.
if command -v groff >/dev/null; then
  render() { groff -ww -man -Tutf8 -z "$1" 2>&1; }
elif command -v mandoc >/dev/null; then
  render() { mandoc -T lint "$1" 2>&1; }
else
  echo "neither groff nor mandoc is installed"; exit 77
fi
status=0
for page in "$@"; do
  warnings=$(render "$page")
  if [ -n "$warnings" ]; then echo "$page:"; echo "$warnings"; status=1; fi
done
exit $status
