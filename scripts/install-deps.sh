#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test.
# Only what is missing is installed, so a warm machine pays nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev
  qt6-qpa-plugins libgl-dev
  libcurl4-openssl-dev libssl-dev libpugixml-dev libxlsxwriter-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev
  clang-format
  # the clang build check of the core, and the fuzz targets (libFuzzer's runtime)
  clang libclang-rt-14-dev
  poppler-utils shapelib python3 jq libdbd-xbase-perl
  xvfb xauth
  fonts-dejavu-core
  fonts-liberation2
  python3-pyftpdlib
  qt6-translations-l10n libxcb1-dev
  # readers other than ours that the tests read the binary report exports with
  python3-xlrd gnumeric libwmf-bin emf2svg unrtf
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
