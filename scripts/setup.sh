#!/usr/bin/env bash
# Installs what Kelvora needs to build and run on a Debian machine, when it is missing.
set -euo pipefail

# python3-ezdxf and librecad-data: the DXF judge (tools/dxfjudge) and its test read the
# library's drawings with Debian's own python3 and ezdxf. pstoedit (with ghostscript, which it
# runs): the judge's test writes a PostScript converter's DXF drawings with it.
PACKAGES=(wine64 wine64-tools libwine-dev xvfb xauth locales libdxflib-dev zlib1g-dev libdeflate-dev
          libboost-serialization-dev fonts-ipafont fonts-wine cmake g++ libgtest-dev
          libtiff-dev libjbig-dev libtiff-tools openbox x11-utils xdotool python3-ezdxf librecad-data
          pstoedit ghostscript)

# openscad-testing-data: drawings of another writer for the DXF judge's corpus run
# (tools/dxfjudge/other-writers.txt); installed without its recommends (the whole modeller).
DATA_PACKAGES=(openscad-testing-data)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of a list that are not installed.
missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t missing < <(missing "${PACKAGES[@]}")
mapfile -t missing_data < <(missing "${DATA_PACKAGES[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_data[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]} ${missing_data[*]}"
    as_root apt-get update
fi
if [ ${#missing[@]} -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
if [ ${#missing_data[@]} -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing_data[@]}"
fi

# Code page 932 comes from the locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    as_root sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
fi
