// The program's objects, built in their order and torn down at exit in the reverse order: a fresh
// process of this program builds them, opens the log and exits normally, noting at every step of
// its exit which object goes next; the log closes once, after the objects built after it and
// before the screen and the device, and the game state goes after every engine object (the
// sanitizers watch the child too).
#include "Support/EngineObjectsProbe.h"

#include "Shell/ProgramObjects.h"

#include <gtest/gtest.h>

TEST(ProgramObjects, TornDownInReverseOrderGameStateLast)
{
    std::vector<std::string> trace;
    traceTeardown(trace);
    if (HasFatalFailure())
        return;
    // The engine's objects go in their own order, then the game's texts and, last, the game state.
    std::vector<std::string> expected = engineTeardownOrder();
    expected.insert(expected.end(), {
        "distributor text: no-device no-screen log-closed",
        "user folder text: no-device no-screen log-closed",
        "game state: no-device no-screen log-closed",
        "end: no-device no-screen log-closed",
    });
    EXPECT_EQ(trace, expected);
}
