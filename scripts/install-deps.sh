#!/usr/bin/env bash
# Installs the Debian 12 packages Zentrova needs, when missing: `install-deps.sh play`
# what building and playing need, `install-deps.sh test` (the default) those, what the
# tests build with and the tools they run. The build dependencies are debian/control's
# Build-Depends (those marked <!nocheck> only for test), what playing needs is what
# the package depends on or recommends there: only what the tests need beyond the
# build is listed here. `install-deps.sh windows` installs only what the Windows build
# and its tests under Wine need, which `test` installs too; `install-deps.sh bench`
# what `test` does and the two large General MIDI soundfonts the memory bench
# measures. Runs apt-get as root, or through sudo.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

# What the tests run beyond the build, with what for.
test_packages=(
  clang libclang-rt-14-dev                                       # the fuzzers
  xvfb xauth openbox wmctrl xdotool imagemagick x11-utils sox    # the game under X
  weston                                                         # the game on Wayland
  pulseaudio pulseaudio-utils                                    # private sound servers
  mandoc desktop-file-utils appstream autopkgtest                # the package's checks
)
# The Windows build and its tests (scripts/test-windows.sh).
windows_packages=(
  cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64     # the cross build
  googletest                                                     # googletest's sources
  fonts-ipafont-gothic                                           # the font beside the game
  nsis zip                                                       # the installer and the zip
  wine wine64 xvfb xauth                                         # its tests under Wine
  openbox wmctrl xdotool imagemagick x11-utils unzip python3     # the real game's sessions there
)
bench_packages=(
  fluid-soundfont-gm opl3-soundfont                              # the memory bench's large soundfonts
)

linux=yes
case "${1:-test}" in
  play) profiles=(-P nocheck) extra=() ;;
  test) profiles=() extra=("${test_packages[@]}" "${windows_packages[@]}") ;;
  windows) linux="" profiles=() extra=("${windows_packages[@]}") ;;
  bench) profiles=() extra=("${test_packages[@]}" "${windows_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: $0 [play|test|windows|bench]" >&2; exit 2 ;;
esac

build_deps_met() {
  [ -z "$linux" ] && return 0
  command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps "${profiles[@]}" "$top/debian/control" 2>/dev/null
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The first alternative of each run-time dependency, when none of them is installed.
missing=()
if [ -n "$linux" ]; then
  while read -r -a alternatives; do
    satisfied=""
    for package in "${alternatives[@]}"; do installed "$package" && satisfied=yes; done
    [ -n "$satisfied" ] || missing+=("${alternatives[0]}")
  done < <("$top/scripts/declared-packages.sh")
fi
for package in "${extra[@]}"; do installed "$package" || missing+=("$package"); done

if ((${#missing[@]})) || ! build_deps_met; then
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "$0: installing packages needs root: run it as root, or install sudo" >&2
    exit 1
  fi
  "$top/scripts/apt-get.sh" update
  build_deps_met || "$top/scripts/apt-get.sh" build-dep "${profiles[@]}" "$top"
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "$top/scripts/apt-get.sh" install "${missing[@]}"
  fi
fi
