#!/usr/bin/env bash
# Installs the Debian 12 packages Zentrova needs to build, run and test, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n libxcb1-dev
  libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  libgif-dev fonts-ipafont-gothic
  googletest libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox wmctrl xdotool imagemagick x11-utils sox
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
