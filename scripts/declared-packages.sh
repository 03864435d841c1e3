#!/usr/bin/env bash
# Prints what zentrova depends on and recommends in debian/control (or the control
# file given), one dependency a line, its alternatives separated by spaces and
# without versions; ${...} substitutions, which only the build fills, are left out.
set -euo pipefail
control="${1:-$(cd "$(dirname "$0")/.." && pwd)/debian/control}"
awk '
  /^Package:/ { ours = ($2 == "zentrova") }
  /^[^ \t]/ { field = ours && ($1 == "Depends:" || $1 == "Recommends:"); sub(/^[^:]*:/, "") }
  field { print }' "$control" |
  tr ',' '\n' | sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/|/ /g; s/[[:space:]][[:space:]]*/ /g; s/^ //; s/ $//' |
  grep -v '^\$\|^$'
