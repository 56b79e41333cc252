#!/usr/bin/env bash
# Installs the Debian packages Daventor needs to build, run and test, only those that are missing. With the
# argument "fuzz", also clang and its libFuzzer runtime for scripts/fuzz.sh.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev zlib1g-dev libsodium-dev
          libgtest-dev libgmock-dev libbenchmark-dev python3 python3-pyftpdlib poppler-utils
          clang-format clang-tidy)
[ "${1:-}" != fuzz ] || packages+=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
