// The engine's objects are built in the program's order and torn down in the reverse order: a fresh
// process of this program (the tests' own process already has its objects) builds them, opens the
// log, and notes at every step of its exit which object is about to go, whether the render device
// and the screen still exist and whether the log has written its closing lines.
#include "Support/EngineObjectsProbe.h"

#include <gtest/gtest.h>

TEST(EngineObjects, TornDownInReverseOrderWithTheLogClosingBeforeTheScreenAndDevice)
{
    std::vector<std::string> trace;
    traceTeardown(trace);
    if (HasFatalFailure())
        return;
    // Which object goes next, and what exists at that moment.
    std::vector<std::string> expected = engineTeardownOrder();
    expected.push_back("end: no-device no-screen log-closed");
    EXPECT_EQ(trace, expected);
}
