#!/usr/bin/env bash
# Runs one test program on a virtual display and in a Wine prefix of its own, so that ctest can
# run the test programs side by side (ctest -j): windows, the screen, the user's settings folder
# and the Wine server are never shared between two test programs.
#   run-test.sh NAME PROGRAM [ARGS...]      ($BUILD_DIR: the absolute build folder)
# NAME is the test's name: the subsystem, or "<subsystem>-<n>" for a part of a long test program.
set -euo pipefail
name=$1
shift
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
source "$(dirname "$0")/env.sh"    # the environment, and the build's Wine prefix with its fonts

# The test program's prefix: a copy of the build's prefix, made once. The Windows system files,
# which nothing writes, are hard links; everything else (registry, user folders) is copied.
prefix="$BUILD_DIR/wineprefix-$name"
if [ ! -f "$prefix/system.reg" ]; then
    tmp="$prefix.new.$$"
    rm -rf "$tmp"
    cp -al "$WINEPREFIX" "$tmp"
    (cd "$WINEPREFIX" && find . -type f -not -path "./drive_c/windows/system32/*" \
        -not -path "./drive_c/windows/syswow64/*" -not -path "./drive_c/windows/winsxs/*" -print0) |
        while IFS= read -r -d '' f; do cp -p --remove-destination "$WINEPREFIX/$f" "$tmp/$f"; done
    # Wine links the user's Documents, Desktop and the like to the Unix home folder, which every
    # prefix shares; the test program gets folders of its own instead.
    for link in "$tmp"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    # The test program's own windows are not handed to the window manager: its tests place,
    # activate and click them directly. The program the end-to-end tests start (kelvora.exe)
    # keeps the default, as users run it, and so does test_core, whose frame tests check how the
    # frame comes up on X as the program's does.
    if [ "${name%%-*}" != core ]; then
        WINEPREFIX="$tmp" wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")\\X11 Driver" \
            /v Managed /d N /f >/dev/null 2>&1
        WINEPREFIX="$tmp" wineserver -w
    fi
    rm -rf "$prefix"
    mv "$tmp" "$prefix"
fi
export WINEPREFIX="$prefix"
# A prefix made before the build's prefix had Wine's symbol fonts gets them now (env.sh).
kelvora_symbol_fonts
# A Wine server of this prefix left from the program's previous run (the one before on this name)
# is ended and waited for: the run starts with a server, and a desktop, of its own display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# The display: Xvfb picks a free display number itself and writes it to file descriptor 3.
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ -n "$wm" ]; then
        kill -CONT "$wm" 2>/dev/null || true    # a test may have held it back
        kill "$wm" 2>/dev/null || true
        wait "$wm" 2>/dev/null || true
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$numfile" "$numfile.wm"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$numfile" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$numfile" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$numfile")"

# A window manager on the display, as on every user's desktop: the program the end-to-end tests
# start hands its frame and dialogs to it.
# Under a heavy load openbox can give up while the new display still settles: it is started
# again, a few times, before the run counts as failed.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for attempt in 1 2 3; do
    openbox --sm-disable >"$numfile.wm" 2>&1 &
    wm=$!
    for _ in $(seq 300); do
        wm_running && break
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    wm_running && break
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    wm=
done
if ! wm_running; then
    echo "openbox did not start:" >&2
    cat "$numfile.wm" >&2
    exit 1
fi
# Its process, for the tests that hold it back for a moment, as a busy desktop's manager is late.
export KELVORA_TEST_WM_PID=$wm

# The test program writes down what its run came to (tests/RunStatus.h): the status
# RUN_ALL_TESTS() returned and the number of tests that ran. The exit status alone can hide a
# failed run: a Winelib program whose exit-time clean-up (destructors of objects with windows or
# menus, run after Wine shut the process down) calls the Wine server ends with status 0 whatever
# main returned. GoogleTest's result file (kept for reading) counts failed tests only: a failure in
# a suite's or the program's set-up or tear-down does not show there, nor a run of no test.
result="$BUILD_DIR/test-results/$name.xml"
status="$BUILD_DIR/test-results/$name.status"
mkdir -p "$(dirname "$result")"
rm -f "$result" "$status"
set +e
GTEST_OUTPUT="xml:$result" KELVORA_TEST_STATUS="$status" "$@"
rc=$?
set -e
if [ $rc -ne 0 ]; then
    # A status above 128 is a signal (128 + its number): the program died without its own report.
    echo "run-test.sh: $name ended with status $rc" >&2
elif ! read -r returned ran extra <"$status" 2>/dev/null; then
    echo "run-test.sh: $name wrote no run status ($status)" >&2
    rc=1
elif ! [[ "$returned" =~ ^-?[0-9]+$ && "$ran" =~ ^[0-9]+$ && -z "$extra" ]]; then
    echo "run-test.sh: $name wrote a damaged run status ($status)" >&2
    rc=1
elif [ "$returned" -ne 0 ]; then
    echo "run-test.sh: $name failed (RUN_ALL_TESTS returned $returned) but ended with status 0" >&2
    rc=1
elif [ "$ran" -eq 0 ]; then
    echo "run-test.sh: $name ran no test" >&2
    rc=1
fi
exit $rc
