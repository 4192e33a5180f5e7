#!/usr/bin/env bash
# The TIFF reader on an A0 scan at 400 dpi (18,720 x 13,244 pixels, a grid of
# lines as drawings have) written as wide-format scanners and Debian's tiffcp
# write it: G4 in strips of 64 rows (the baseline), G4 in one strip, G4 in tiles
# of 512 x 512 and 256 x 256, uncompressed tiles, and JBIG. Prints the reader's
# open time and peak memory for each (bench_tiff_open), as ratios to the
# strips; the 1-bit image itself is 29.6 MiB (31 MB).
#
#   bench/tiff_a0.sh            (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
source scripts/env.sh
command -v tiffcp >/dev/null || { echo "tiffcp missing: scripts/setup.sh installs libtiff-tools"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 bench/make_tiff_scan.py 18720 13244 "$WORK/scan.pbm"
ppm2tiff -c none -R 400 "$WORK/scan.pbm" "$WORK/plain.tif"
tiffcp -c g4 -r 64 "$WORK/plain.tif" "$WORK/strips-g4.tif"
tiffcp -c g4 -r 13244 "$WORK/plain.tif" "$WORK/one-strip-g4.tif"
tiffcp -t -w 512 -l 512 -c g4 "$WORK/plain.tif" "$WORK/tiles512-g4.tif"
tiffcp -t -w 256 -l 256 -c g4 "$WORK/plain.tif" "$WORK/tiles256-g4.tif"
tiffcp -t -w 512 -l 512 -c none "$WORK/plain.tif" "$WORK/tiles512-none.tif"
tiffcp -c jbig "$WORK/plain.tif" "$WORK/jbig.tif"
"$BUILD_DIR/bench_tiff_open.exe" "$WORK/strips-g4.tif" "$WORK/one-strip-g4.tif" "$WORK/tiles512-g4.tif" \
    "$WORK/tiles256-g4.tif" "$WORK/tiles512-none.tif" "$WORK/jbig.tif"
