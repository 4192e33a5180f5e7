#!/usr/bin/env bash
# Builds Kelvora and starts it under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
BUILD_DIR="$PWD/build"
source scripts/env.sh
if [ -z "${DISPLAY:-}" ]; then
    echo "No DISPLAY is set: starting Kelvora under Xvfb (a virtual display)."
    exec xvfb-run -a "$BUILD_DIR/kelvora.exe" "$@"
fi
exec "$BUILD_DIR/kelvora.exe" "$@"
