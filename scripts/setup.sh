#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Idempotent.
set -euo pipefail

packages=(
  build-essential g++ clang-14 clang libclang-rt-14-dev cmake ninja-build ccache mold pkg-config
  libenet-dev libprotobuf-dev libprotoc-dev protobuf-compiler zlib1g-dev libbullet-dev librecast-dev
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libboost-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-wqy-microhei
  python3 qstat jq stress-ng
  python3-networkx
  mono-mcs mono-runtime
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
