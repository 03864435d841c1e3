#!/usr/bin/env bash
# Installs the Debian 12 packages Zentrova needs, when missing: `install-deps.sh play`
# what building and playing need, `install-deps.sh test` (the default) those and the
# tools the tests use. Runs apt-get as root, or through sudo.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

play_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-wayland libfontconfig-dev libxcb1-dev libwayland-dev libpng-dev
  libsdl2-dev libpulse-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-ipafont-gothic
)
test_packages=(
  libgif-dev qt6-translations-l10n
  googletest libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox wmctrl xdotool imagemagick x11-utils sox
  weston mandoc desktop-file-utils appstream
  pulseaudio pulseaudio-utils
)

case "${1:-test}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "$0: installing packages needs root: run it as root, or install sudo" >&2
    exit 1
  fi
  "$top/scripts/apt-get.sh" update
  "$top/scripts/apt-get.sh" install "${missing[@]}"
fi
