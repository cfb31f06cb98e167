#!/usr/bin/env bash
# Installs the Debian packages Loopsmith needs to build, test and run. Safe to run again:
# packages already present are left alone and apt is only asked when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libeigen3-dev
  fonts-liberation xvfb xauth
  # the benchmarks' baselines in the same run: NumPy's loadtxt, SciPy's least_squares
  python3-numpy python3-scipy
  # the fuzz targets: clang with libFuzzer, and the symbolizer for their reports
  clang-16 libclang-rt-16-dev llvm
  # clang-tidy over the production code, clang-format for the layout of the sources
  clang-tidy clang-format
  # the reports and the audit checked in the viewers users have
  chromium poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installiere Pakete: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
