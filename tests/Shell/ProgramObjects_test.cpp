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
        "distributor text: no-device no-screen log-closed",
        "user folder text: no-device no-screen log-closed",
        "game state: no-device no-screen log-closed",
        "end: no-device no-screen log-closed",
    };
    EXPECT_EQ(trace, expected);
}
