#!/usr/bin/env bash
# Opening and first paint of DXF files in Kelvora, against LibreCAD's
# "librecad dxf2pdf" (load and render) on the same files, with the peak memory
# of both. Each figure is the median of RUNS runs (default 5), with the smallest
# and the largest. Installs librecad and librecad-data when they are missing.
#
#   bench/dxf_vs_peer.sh [SIZE...]      (default: 19000 190000 1000000 parts)
#
# A number is a file of that many random lines; "parts" is a file shaped like
# real work: the part drawings of librecad-data copied with moves, turns and
# scales to about 200,000 plain entities (bench/make_dxf_parts.py).
#
# Kelvora opens the file given on its command line at start-up; it is done when
# its main window is there and the program has gone idle (no processor time for
# IDLE_MS milliseconds, default 1000, taken off the figure: on a loaded machine
# a wait of 300 ms ended runs of 1,000,000 lines in the middle of the import).
# Beside the times, the processor time (user + system) of each program's
# process, which moves less with the machine's load than the times do (the
# Wine server's share is not in it).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${RUNS:-5}"
IDLE_MS="${IDLE_MS:-1000}"
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(19000 190000 1000000 parts)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
for p in librecad librecad-data time xdotool; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$p"
done

export BUILD_DIR
source scripts/env.sh
WORK="$(mktemp -d /tmp/kv_dxf_peer.XXXXXX)"
# Our own display for the whole run.
DISPLAY_NO=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NO" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NO"
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
trap 'exit 1' INT TERM
sleep 1
wineserver -p 2>/dev/null || true   # keep the Wine server between runs

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
now_ms() { date +%s%3N; }

# One Kelvora run: prints "seconds peak_kB processor_seconds".
kelvora_once() {
    local file="$1" winpath="Z:${1//\//\\}"
    local start end launcher pid="" last ticks idle_since peak
    start=$(now_ms)
    "$BUILD_DIR/kelvora.exe" "$winpath" >/dev/null 2>&1 &
    launcher=$!
    # The program process (the launcher hands over to Wine): the one with our file.
    until [ -n "$pid" ]; do
        sleep 0.02
        pid=$(pgrep -f -- "kelvora.exe.so .*${WORK##*/}" | head -1 || true)
    done
    until xdotool search --name '^Kelvora$' >/dev/null 2>&1; do sleep 0.02; done
    last=$(cpu_ticks "$pid"); idle_since=$(now_ms)
    while true; do
        sleep 0.05
        ticks=$(cpu_ticks "$pid")
        if [ "$ticks" != "$last" ]; then last=$ticks; idle_since=$(now_ms); fi
        [ $(( $(now_ms) - idle_since )) -ge "$IDLE_MS" ] && break
    done
    end=$idle_since
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    echo "$(awk -v ms=$((end - start)) 'BEGIN {printf "%.3f", ms / 1000}') $peak $(awk -v t="$last" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}')"
}

# One LibreCAD run (it writes the PDF beside the file): prints "seconds peak_kB processor_seconds".
librecad_once() {
    /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" librecad dxf2pdf "$1" >/dev/null 2>&1
    tail -1 "$WORK/time" | awk '{printf "%s %s %.2f\n", $1, $2, $3 + $4}'
}

# Median, smallest and largest of the first column and the medians of the second and third.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
summary() {
    local times
    times=$(cut -d' ' -f1 "$1" | sort -n)
    echo "$(echo "$times" | median) $(echo "$times" | head -1) $(echo "$times" | tail -1) $(cut -d' ' -f2 "$1" | median) $(cut -d' ' -f3 "$1" | median)"
}

printf "%-9s %-30s %-30s %-7s %-8s %-8s %-6s %-8s %-8s %-6s\n" file "Kelvora s (min..max)" "LibreCAD s (min..max)" ratio \
    "KV MB" "LC MB" "mem" "KV cpu" "LC cpu" "cpu"
for n in "${SIZES[@]}"; do
    file="$WORK/$n.dxf"
    if [ "$n" = parts ]; then
        python3 bench/make_dxf_parts.py 200000 "$file" 2>/dev/null
    else
        python3 bench/make_dxf_lines.py "$n" "$file"
    fi
    : >"$WORK/kv" ; : >"$WORK/lc"
    for ((r = 0; r < RUNS; ++r)); do
        kelvora_once "$file" >>"$WORK/kv"
        librecad_once "$file" >>"$WORK/lc"
    done
    read -r kt kmin kmax km kc < <(summary "$WORK/kv")
    read -r lt lmin lmax lm lc < <(summary "$WORK/lc")
    printf "%-9s %-30s %-30s %-7s %-8s %-8s %-6s %-8s %-8s %-6s\n" "$n" "$kt ($kmin..$kmax)" "$lt ($lmin..$lmax)" \
        "$(awk -v a="$kt" -v b="$lt" 'BEGIN {printf "%.2f", a / b}')" "$((km / 1024))" "$((lm / 1024))" \
        "$(awk -v a="$km" -v b="$lm" 'BEGIN {printf "%.2f", a / b}')" "$kc" "$lc" \
        "$(awk -v a="$kc" -v b="$lc" 'BEGIN {printf "%.2f", a / b}')"
done
