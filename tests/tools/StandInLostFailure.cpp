// A stand-in test program for the check of scripts/run-test.sh: a suite whose set-up fails (a
// failure GoogleTest's result file does not count), a suite that passes, and an entry that ends
// with status 0 whatever the run came to, as a Winelib program's exit-time clean-up can.
#include "RunStatus.h"

#include <unistd.h>

namespace {

class SetUpFails : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ADD_FAILURE() << "the suite's set-up failed"; }
};

TEST_F(SetUpFails, RunsAfterIt) { SUCCEED(); }

TEST(Passing, Passes) { EXPECT_EQ(2, 1 + 1); }

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testutil::RecordRunStatus(RUN_ALL_TESTS());
    _exit(0);
}
