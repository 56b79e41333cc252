#!/usr/bin/env bash
# Builds Daventor (release) and starts it; arguments go to the program (a KLW file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAVENTOR_TESTS=OFF >/dev/null
cmake --build build/release --target daventor
exec build/release/daventor "$@"
