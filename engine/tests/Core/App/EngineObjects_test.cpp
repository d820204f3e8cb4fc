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
    const std::vector<std::string> expected = {
        "delayed-job scheduler: device screen log-open",
        "particle shared objects: device screen log-open",
        "image-information map: device screen log-open",
        "factory maps: device screen log-open",
        "layer registry: device screen log-open",
        "sound manager: device screen log-open",
        "effects library: device screen log-open",
        "script-thread list: device screen log-open",
        "game-speed factor: device screen log-open",
        "locale settings: device screen log-open",
        "log: device screen log-open",
        "effect observer: device screen log-closed",
        "screen: device screen log-closed",
        "resource manager: device no-screen log-closed",
        "message manager: device no-screen log-closed",
        "input state: device no-screen log-closed",
        "controller manager: device no-screen log-closed",
        "render device: device no-screen log-closed",
        "colour stack: no-device no-screen log-closed",
        "end: no-device no-screen log-closed",
    };
    EXPECT_EQ(trace, expected);
}
