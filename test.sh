#!/usr/bin/env bash
# Builds Kelvora and runs every test under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
BUILD_DIR="$PWD/build"
source scripts/env.sh
cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "$@"
