#!/usr/bin/env bash
# Builds Kelvora and runs every test. Each test program runs on a virtual display (Xvfb) and in a
# Wine prefix of its own (scripts/run-test.sh), so that ctest runs them side by side.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
BUILD_DIR="$PWD/build"
source scripts/env.sh
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
