// A second start of the game while the first one is too busy to take its knock: however many come,
// each one learns from the lock that another copy runs and ends within its half-second of patience,
// instead of waiting in connect() for a first instance that is not listening.
#include "Platform/WindowUtilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace {

// XDG_RUNTIME_DIR pointed at a fresh folder for the test's lock and socket.
class RuntimeFolder
{
public:
    RuntimeFolder()
    {
        char pattern[] = "/tmp/qd-busy-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "";
        if (const char* value = std::getenv("XDG_RUNTIME_DIR"))
            saved = value, hadValue = true;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~RuntimeFolder()
    {
        if (hadValue)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    std::string folder;

private:
    std::string saved;
    bool hadValue = false;
};

} // namespace

TEST(SingleInstance, SecondStartsGiveUpQuietlyWhileTheFirstTakesNoKnocks)
{
    RuntimeFolder runtime;
    ASSERT_FALSE(runtime.folder.empty());
    Platform::stopTakingRaiseRequests(); // a listener of an earlier test in this process goes
    ASSERT_FALSE(Platform::isAnotherInstanceRunning("Busy test")); // the first instance

    // Twelve second starts in a row while the first takes none of their knocks: more than its
    // queue holds (five on Linux).
    constexpr int kStarts = 12;
    const auto began = std::chrono::steady_clock::now();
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
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Seven of them wait out their half second at most; the rest get in at once.
    EXPECT_LT(seconds, 0.6 * kStarts);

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
