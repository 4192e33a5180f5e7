#!/usr/bin/env bash
# Rewrites a program launcher made by wineg++ (a shell script beside NAME.exe.so) so that it puts
# the ABSOLUTE folder of the program into WINEDLLPATH. As made, it adds the folder as it was typed:
# a program started by a relative path (build/kelvora.exe, ./kelvora.exe) then has a relative entry
# in Wine's DLL search, and Wine fails the load of a DLL of the program folder at that entry with
# error 161 (the TIFF reader s_rasread.dll, loaded for every TIFF).
#   absolute-launcher.sh LAUNCHER
set -euo pipefail
launcher=$1
head -n1 "$launcher" | grep -q '^#!/bin/sh' || exit 0   # not a launcher
sed -i 's|appdir=`dirname "$0"`|appdir=$(cd "$(dirname "$0")" \&\& pwd)|' "$launcher"
grep -q 'appdir=$(cd "$(dirname "$0")" && pwd)' "$launcher" ||
    { echo "absolute-launcher.sh: $launcher has an unknown form" >&2; exit 1; }
