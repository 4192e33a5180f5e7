#!/usr/bin/env bash
# Builds Kelvora and starts it under Wine. Arguments that name an existing file (a drawing to
# open) are handed over as Windows paths; switches and other arguments pass unchanged.
set -euo pipefail
files=()    # 1 where the argument names an existing file
args=()
for a in "$@"; do
    if [ -f "$a" ]; then
        args+=("$(cd "$(dirname "$a")" && pwd)/$(basename "$a")")
        files+=(1)
    else
        args+=("$a")
        files+=(0)
    fi
done
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
BUILD_DIR="$PWD/build"
source scripts/env.sh
for i in "${!args[@]}"; do
    if [ "${files[$i]}" = 1 ]; then args[$i]=$(winepath -w "${args[$i]}"); fi
done
if [ -z "${DISPLAY:-}" ]; then
    echo "No DISPLAY is set: starting Kelvora under Xvfb (a virtual display)."
    exec xvfb-run -a "$BUILD_DIR/kelvora.exe" ${args[@]+"${args[@]}"}
fi
exec "$BUILD_DIR/kelvora.exe" ${args[@]+"${args[@]}"}
