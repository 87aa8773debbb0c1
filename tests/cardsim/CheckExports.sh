#!/usr/bin/env bash
# Compares the dynamic symbols that a card-control library defines with the
# operations its public header declares. Usage: CheckExports.sh LIBRARY HEADER
set -euo pipefail
library="$1"
header="$2"
expected=$(sed -n 's/^QUILLONCTL_API [a-z0-9_]* \([A-Za-z0-9_]*\)(.*/\1/p' "$header" | sort)
actual=$(nm -D --defined-only "$library" | awk '{ print $NF }' | sed 's/@.*//' | sort)
if [ -z "$expected" ]; then
  echo "no operations found in $header" >&2
  exit 1
fi
if [ "$expected" != "$actual" ]; then
  echo "exported symbols of $library differ from $header (< header, > library):" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "$library exports exactly the operations of $header"
