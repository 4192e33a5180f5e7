#!/usr/bin/env bash
# Configures and builds Kelvora into build/ (or the folder given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    CXX=wineg++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_LIBRARY_ARCHITECTURE=x86_64-linux-gnu
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
