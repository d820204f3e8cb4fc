// A process killed at any moment while it saves leaves a saved game that parses and holds either the
// state before that save or the state after it.
#include "GameStateSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

using gamestate::GameStateTest;

namespace {

constexpr int kKills = 200;
constexpr int kHints = 60;  // enough text that a kill often lands inside a write

// The child: continues from the saved game and saves generation after generation until killed.
// Each generation writes its number in three places that must always agree.
// It writes one byte to ready once it has loaded, so kills are timed from its first save on.
[[noreturn]] void saveForever(const std::string& folder, int ready)
{
    GameInfo info;
    info.setSaveFolder(folder);
    info.Load();
    if (write(ready, "r", 1) != 1)
        _exit(4);
    if (info.NoPlayers()) {
        info.AddNewPlayer("Anna");
        for (int i = 0; i < kHints; ++i)
            info.ShowHint("hint number " + std::to_string(i));
    }
    for (;;) {
        const int generation = info.getGlobalInt("Generation", 0) + 1;
        info.HintClear("generation " + std::to_string(generation - 1));
        info.ShowHint("generation " + std::to_string(generation));
        info.setLocalInt("Generation", generation);
        info.setGlobalInt("Generation", generation);
        if (!info.Save())
            _exit(3);
    }
}

// The generation the file holds, or -1 when its three records disagree or it does not parse.
int savedGeneration(const std::filesystem::path& path)
{
    GameInfo info;  // a file that does not parse is kept aside and leaves no "Anna"
    info.setSaveFolder(path.parent_path().string() + "/");
    info.Load();
    const int generation = info.getGlobalInt("Generation", -1);
    if (info.getName() != "Anna" || info.getLocalInt("Generation", -2) != generation
        || !info.HintWasShowed("generation " + std::to_string(generation))
        || info.activePlayer().showedHints.size() != static_cast<std::size_t>(kHints + 1))
        return -1;
    return generation;
}

} // namespace

class SaveDurabilityInOwnProcess : public GameStateTest
{
protected:
    // Starts a saving child, waits until it has loaded, lets it run for the time given and kills it.
    // False when it could not be started or it stopped by itself.
    bool runAndKill(std::chrono::microseconds runTime)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0)
            saveForever(folder.path().string() + "/", ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
        if (started)
            std::this_thread::sleep_for(runTime);
        ::kill(child, SIGKILL);
        int status = 0;
        return waitpid(child, &status, 0) == child && started && WIFSIGNALED(status);
    }
};

// Run by its own CTest entry (tests/CMakeLists.txt) with a longer time limit: forking a sanitized
// process 200 times is slow on a loaded machine.
TEST_F(SaveDurabilityInOwnProcess, KilledWhileSavingLeavesTheOldOrTheNewState)
{
    // How long one save takes here (sanitizers, their instrumentation and machine load change it a
    // lot): kills then fall anywhere within the first few saves of each child. A calibration in which
    // no save finished runs again for twice as long.
    auto calibration = std::chrono::milliseconds(400);
    ASSERT_TRUE(runAndKill(calibration));
    int lastGeneration = savedGeneration(savePath());
    while (lastGeneration <= 0 && calibration < std::chrono::milliseconds(10000)) {
        calibration *= 2;
        ASSERT_TRUE(runAndKill(calibration));
        lastGeneration = savedGeneration(savePath());
    }
    ASSERT_GT(lastGeneration, 0) << "not one save finished in " << calibration.count() << " ms";
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(calibration) / lastGeneration;

    std::mt19937 random(20240521);
    long window = 3 * perSave.count() / 2;
    int killsInsideAWrite = 0;
    const int firstGeneration = lastGeneration;
    const std::filesystem::path temporary = savePath().string() + ".tmp";
    for (int kill = 0; kill < kKills; ++kill) {
        // A child starts slower than the calibration's saves ran when the machine is busy: while
        // no kill has landed inside a write yet, the window doubles every 50 kills.
        if (kill > 0 && kill % 50 == 0 && killsInsideAWrite == 0)
            window *= 2;
        std::uniform_int_distribution<long> delay(0, window);
        std::filesystem::remove(temporary);
        ASSERT_TRUE(runAndKill(std::chrono::microseconds(delay(random)))) << "kill " << kill;
        if (std::filesystem::exists(temporary))  // this child died inside a write
            ++killsInsideAWrite;
        const int generation = savedGeneration(savePath());
        ASSERT_GE(generation, lastGeneration) << "kill " << kill << " left a broken or older saved game";
        lastGeneration = generation;
    }
    // On a busy machine a child may be killed before it finishes any save; what must hold is that
    // no kill ever left a broken or older file (checked above) and that kills did land inside writes.
    EXPECT_GE(lastGeneration, firstGeneration);
    EXPECT_GT(killsInsideAWrite, 0);
    EXPECT_EQ(log.count("does not parse"), 0u);
    std::cout << kKills << " kills, " << killsInsideAWrite << " inside a write, " << lastGeneration - firstGeneration
              << " saves finished\n";
}
