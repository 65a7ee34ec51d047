#!/usr/bin/env bash
# Installs the Debian packages the build, the data generators and the tests need,
# asking apt only for what is missing. Runs apt through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  libsdl2-dev libgl-dev libglu1-mesa-dev
  libopenmpt-dev libkissfft-dev libsndfile1-dev
  libbullet-dev lib3ds-dev libftgl-dev libfreetype-dev libdevil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth x11-utils xfonts-base xdotool mesa-utils libgl1-mesa-dri
  xserver-xorg-core xserver-xorg-video-dummy openbox x11-xserver-utils libxrandr-dev
  openmpt123 xmp assimp-utils imagemagick apitrace
  ffmpeg
  libpulse-dev pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
