#!/usr/bin/env bash
# Every library the game opens by name (each soname string in the sources under
# src/platform/, where every dlopen is) comes from a package that zentrova's Depends
# or Recommends in debian/control names: dpkg -S tells which installed package ships
# the soname, which the build dependencies put on the build machine. dpkg-shlibdeps
# sees only linked libraries, so nothing else declares these.
set -u
top="$1"
control="${2:-$top/debian/control}"
fail() { echo "FAIL: $*"; exit 1; }

soname_pattern='"lib[A-Za-z0-9_.+-]+\.so\.[0-9]+"'
# A dlopen whose name this reading cannot see would slip through: every file that
# calls it must hold the soname it opens.
while IFS= read -r file; do
  grep -qE "$soname_pattern" "$file" || fail "$file calls dlopen with no soname string in it"
done < <(grep -rlE '\bdlopen\(' "$top/src/platform")
mapfile -t sonames < <(grep -rhoE "$soname_pattern" "$top/src/platform" | tr -d '"' | sort -u)
((${#sonames[@]})) || fail "no soname found under $top/src/platform"

# Every alternative of every dependency and recommendation, one a line.
mapfile -t declared < <("$top/scripts/declared-packages.sh" "$control" | tr ' ' '\n')
((${#declared[@]})) || fail "no Depends or Recommends of zentrova in $control"

for soname in "${sonames[@]}"; do
  mapfile -t shipping < <(dpkg -S "*/$soname" 2>/dev/null | grep ': /' | sed 's/: \/.*//' | tr ',' '\n' |
    sed 's/:.*//; s/[[:space:]]//g' | sort -u)
  ((${#shipping[@]})) || fail "no installed package ships $soname (the build dependencies bring it)"
  found=""
  for package in "${shipping[@]}"; do
    printf '%s\n' "${declared[@]}" | grep -qxF "$package" && found="$package"
  done
  [ -n "$found" ] || fail "the game opens $soname, shipped by ${shipping[*]}, which zentrova neither depends on nor recommends"
  echo "$soname: $found"
done
echo "every library the game opens by name is declared"
