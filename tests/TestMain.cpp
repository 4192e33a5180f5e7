// The test programs' entry: GoogleTest's run, then the process-wide objects the tests built
// are released while Wine still runs the process (see ReleaseCadSystem), so that the status
// the run returns is the status the process ends with.
#include "common/TestCommon.h"

#include "core/Run.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ReleaseCadSystem();
    return result;
}
