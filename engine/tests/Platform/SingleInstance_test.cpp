// A second start of the game while the first one is too busy to take its knock: however many come,
// each one learns from the lock that another copy runs and ends within its half-second of patience,
// instead of waiting in connect() for a first instance that is not listening.
#include "Platform/WindowUtilities.h"

#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

TEST(SingleInstance, SecondStartsGiveUpQuietlyWhileTheFirstTakesNoKnocks)
{
    // The test's lock and socket in a fresh folder.
    filetest::TempFolder runtime("qd-busy");
    ASSERT_FALSE(runtime.path().empty());
    filetest::ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str());
    Platform::stopTakingRaiseRequests(); // a listener of an earlier test in this process goes
    ASSERT_FALSE(Platform::isAnotherInstanceRunning("Busy test")); // the first instance

    // Twelve second starts in a row while the first takes none of their knocks: more than its
    // queue holds (five on Linux).
    constexpr int kStarts = 12;
    auto starts = std::async(std::launch::async, [] {
        int found = 0;
        for (int i = 0; i < kStarts; ++i)
            found += Platform::isAnotherInstanceRunning("Busy test") ? 1 : 0;
        return found;
    });
    if (starts.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // A start is stuck in connect(): take knocks until it comes free, then fail.
        while (starts.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            Platform::takeRaiseRequest();
        ADD_FAILURE() << "a second start waited for the busy first instance";
    }
    EXPECT_EQ(starts.get(), kStarts) << "every second start found the first instance";

    // The knocks that found room are there to be taken, one each.
    int taken = 0;
    while (Platform::takeRaiseRequest())
        ++taken;
    EXPECT_GE(taken, 1);
    EXPECT_LT(taken, kStarts);

    // Once the first instance answers again, the next start's knock arrives.
    EXPECT_TRUE(Platform::isAnotherInstanceRunning("Busy test"));
    EXPECT_TRUE(Platform::takeRaiseRequest());
    Platform::stopTakingRaiseRequests();
}
