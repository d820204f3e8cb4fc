// Test entry: every engine test runs headless, whoever starts it (ctest, a debugger, by hand).
#include "Support/EngineObjectsProbe.h"
#include "Support/SoundTestSupport.h"
#include "Support/GlobalStateCheck.h"

#include "Core/App/EngineObjects.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace {

// A death test run afresh by the test program: it may end by _Exit, past the clean-up at exit.
bool isDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    // OpenAL plays into a WAV file that the sound tests read back. A death test's own process
    // makes no folder it might never remove, and plays nothing into the parent's file.
    if (isDeathTestChild(argc, argv))
        setenv("ALSOFT_DRIVERS", "null", 1);
    else
        soundtest::installWaveOutput();
    if (const char* trace = std::getenv(kEngineObjectsTraceVariable))
        return runEngineObjectsProbe(trace, [](Core::EngineObjectBuilt built) { Core::createEngineObjects(built); });
    // The engine's objects in the program's order: the render device and the screen exist only then.
    Core::createEngineObjects();
    ::testing::InitGoogleTest(&argc, argv);
    globalstate::install();
    return RUN_ALL_TESTS();
}
