#!/usr/bin/env bash
# The empty start of Kelvora: from the launch (no file on the command line, a new user's
# settings) until the start dialog "スタート" is up and the program has gone idle, against a bare
# Winelib program (bench_bare_start: one window and its message loop) measured the same way in
# the same run. The Wine server stays up between runs. Each figure is the median of RUNS runs
# (default 15) with the smallest and the largest.
#
#   bench/startup.sh            (WM=openbox, the default: a window manager on the display;
#                                WM=none: a bare display)
#
# Done means: the window is there and the process has used no processor time for IDLE_MS
# milliseconds (default 150), which is taken off the figure. Beside the wall-clock time each start
# reports the processor time (user + system) the program's own process used until then, which a
# loaded machine stretches far less; KELVORA_DIR (default the build folder) names the folder of the
# kelvora.exe measured, so that two builds can be compared in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${RUNS:-15}"
IDLE_MS="${IDLE_MS:-150}"
WM="${WM:-openbox}"

export BUILD_DIR
source scripts/env.sh
[ -x "$BUILD_DIR/bench_bare_start.exe" ] || { echo "build bench_bare_start first" >&2; exit 1; }
KELVORA_DIR="${KELVORA_DIR:-$BUILD_DIR}"
TICK_HZ=$(getconf CLK_TCK)
WORK="$(mktemp -d /tmp/kv_startup.XXXXXX)"
# A prefix and a home of this run alone: the documents folder (where the backup folder lies) of
# every other prefix is the shared home, where other runs may have left automatic saves that
# turn the start into a recovery question.
export HOME="$WORK/home" WINEPREFIX="$WORK/prefix"
mkdir -p "$HOME"
DISPLAY_NO=$((500 + RANDOM % 400))
Xvfb ":$DISPLAY_NO" -screen 0 1600x1000x24 >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NO"
WM_PID=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
sleep 1
if [ "$WM" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
fi
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true
kelvora_symbol_fonts    # as in every prefix the program runs in (scripts/env.sh)
wineserver -p 2>/dev/null || true

# The user settings folder of the prefix: emptied of the settings files before each run.
USER_DIR=""
for d in "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local" \
         "$WINEPREFIX/drive_c/users/$(id -un)/Local Settings/Application Data"; do
    [ -d "$d" ] && { USER_DIR="$d"; break; }
done
fresh_user() {
    [ -n "$USER_DIR" ] || return 0
    rm -f "$USER_DIR"/{ConfigData,LocalSettings}.{xml,bak} "$USER_DIR/LocalSettings.ini" "$USER_DIR/configMain.xml"
}

# The process of this prefix running the program (other programs of the same name may run on
# the machine in other prefixes).
own_pid() {
    local p
    for p in $(pgrep -f -- "$1" || true); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$p"
            return
        fi
    done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
now_ms() { date +%s%3N; }

# One start: program (absolute path), process pattern, window title. Prints the seconds to idle and
# the processor seconds used by then.
start_once() {
    local exe="$1" pattern="$2" title="$3" start launcher pid="" last ticks idle_since
    start=$(now_ms)
    "$exe" >/dev/null 2>&1 &
    launcher=$!
    until [ -n "$pid" ]; do
        sleep 0.01
        pid=$(own_pid "$pattern")
    done
    until xdotool search --pid "$pid" --name "^$title\$" >/dev/null 2>&1; do sleep 0.01; done
    last=$(cpu_ticks "$pid"); idle_since=$(now_ms)
    while true; do
        sleep 0.02
        ticks=$(cpu_ticks "$pid")
        if [ "$ticks" != "$last" ]; then last=$ticks; idle_since=$(now_ms); fi
        [ $(( $(now_ms) - idle_since )) -ge "$IDLE_MS" ] && break
    done
    kill "$pid" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
    awk -v ms=$((idle_since - start)) -v t="$last" -v hz="$TICK_HZ" 'BEGIN {printf "%.3f %.3f\n", ms / 1000, t / hz}'
}

# Median, smallest and largest of column $2 of file $1.
summary() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{v[NR] = $1} END {printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR]}'; }

# A first start of each fills the caches; it is not counted.
fresh_user; start_once "$KELVORA_DIR/kelvora.exe" "kelvora.exe.so" "スタート" >/dev/null
start_once "$BUILD_DIR/bench_bare_start.exe" "bench_bare_start.exe.so" "BareStart" >/dev/null
: >"$WORK/kv"; : >"$WORK/bare"
for ((r = 0; r < RUNS; ++r)); do
    fresh_user
    start_once "$KELVORA_DIR/kelvora.exe" "kelvora.exe.so" "スタート" >>"$WORK/kv"
    start_once "$BUILD_DIR/bench_bare_start.exe" "bench_bare_start.exe.so" "BareStart" >>"$WORK/bare"
done
read -r km kmin kmax < <(summary "$WORK/kv" 1)
read -r bm bmin bmax < <(summary "$WORK/bare" 1)
read -r kc kcmin kcmax < <(summary "$WORK/kv" 2)
read -r bc bcmin bcmax < <(summary "$WORK/bare" 2)
minus() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a - b}'; }
printf "%-8s %-9s %-26s %-26s %s\n" display measure "Kelvora s (min..max)" "bare Winelib s (min..max)" "Kelvora - bare"
printf "%-8s %-9s %-26s %-26s %s\n" "$WM" wall "$km ($kmin..$kmax)" "$bm ($bmin..$bmax)" "$(minus "$km" "$bm")"
printf "%-8s %-9s %-26s %-26s %s\n" "$WM" processor "$kc ($kcmin..$kcmax)" "$bc ($bcmin..$bcmax)" "$(minus "$kc" "$bc")"
