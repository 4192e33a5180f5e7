#pragma once
// What a test program's run came to, for scripts/run-test.sh: the status RUN_ALL_TESTS() returned
// and the number of tests that ran, written to the file KELVORA_TEST_STATUS names. The script
// cannot rely on the exit status alone (the clean-up after the run may end the process with
// another one), nor on GoogleTest's result file, which counts failed tests only: a failure in a
// suite's or the whole program's set-up or tear-down does not show there, and neither does a run
// whose filter matched no test.
#include "common/TestCommon.h"

#include <cstdio>
#include <cstdlib>

namespace testutil {

// Writes "<status> <tests run>" to the file the environment names; nothing when it names none.
// A test skipped counts as not run. False when the file cannot be written.
inline bool RecordRunStatus(int status)
{
    const char* path = std::getenv("KELVORA_TEST_STATUS");
    if (!path || !*path)
        return true;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    const int ran = run.successful_test_count() + run.failed_test_count();
    FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "the run's status cannot be written to %s\n", path);
        return false;
    }
    const bool written = std::fprintf(file, "%d %d\n", status, ran) > 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "the run's status cannot be written to %s\n", path);
    return written && closed;
}

}  // namespace testutil
