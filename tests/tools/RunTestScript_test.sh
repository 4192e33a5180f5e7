#!/usr/bin/env bash
# The check of scripts/run-test.sh: it fails a test program whose run failed although the program
# ended with status 0, and one that ran no test; it passes a good run of the same program.
#   RunTestScript_test.sh TESTBIN      ($BUILD_DIR: the absolute build folder)
set -uo pipefail
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
bin=$1
script="$(cd "$(dirname "$0")/../../scripts" && pwd)/run-test.sh"
failed=0

# expect STATUS MESSAGE PROGRAM [ARGS...]: run-test.sh ends with STATUS and, when MESSAGE is not
# empty, says it.
expect() {
    local want=$1 message=$2
    shift 2
    local output
    output=$(bash "$script" run-test-check "$@" 2>&1)
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAILED: run-test.sh $* ended with $got, expected $want; its output:"
        echo "$output"
        failed=1
    elif [ -n "$message" ] && ! grep -qF -- "$message" <<<"$output"; then
        echo "FAILED: run-test.sh $* did not say \"$message\"; its output:"
        echo "$output"
        failed=1
    else
        echo "ok: run-test.sh $* ended with $got${message:+ (\"$message\")}"
    fi
}

expect 0 "" "$bin/standin_lost_failure.exe" --gtest_filter='Passing.*'
expect 1 "RUN_ALL_TESTS returned 1" "$bin/standin_lost_failure.exe"
expect 1 "ran no test" "$bin/standin_lost_failure.exe" --gtest_filter='Renamed.*'
expect 1 "ran no test" "$bin/standin_no_tests.exe"
exit $failed
