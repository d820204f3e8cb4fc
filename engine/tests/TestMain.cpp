// Test entry: every engine test runs headless, whoever starts it (ctest, a debugger, by hand).
#include "Support/EngineObjectsProbe.h"
#include "Support/SoundTestSupport.h"

#include "Core/App/EngineObjects.h"

#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    // OpenAL plays into a WAV file that the sound tests read back.
    soundtest::installWaveOutput();
    if (const char* trace = std::getenv(kEngineObjectsTraceVariable))
        return runEngineObjectsProbe(trace, [](Core::EngineObjectBuilt built) { Core::createEngineObjects(built); });
    // The engine's objects in the program's order: the render device and the screen exist only then.
    Core::createEngineObjects();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
