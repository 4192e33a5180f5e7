// The test programs' entry: GoogleTest's run, then the process-wide objects the tests built
// are released while Wine still runs the process (see ReleaseCadSystem), and the process ends
// at once with the run's status. The clean-up of static objects and Wine's own process shutdown
// are skipped: they run after Wine has shut the process down, where a slow one (a loaded
// machine) gets the process killed and one that calls the Wine server turns the status into 0.
// The run's status is also written down for scripts/run-test.sh before any of that (RunStatus.h).
#include "common/TestCommon.h"

#include <cstdio>
#include <unistd.h>

#include "RunStatus.h"
#include "core/Run.h"

int main(int argc, char** argv) {
    // Line by line: a test program that dies mid-run still shows which test was running.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testutil::RecordRunStatus(result);
    ReleaseCadSystem();
    std::fflush(nullptr);
    _exit(result);
}
