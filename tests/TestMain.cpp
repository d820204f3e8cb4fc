// Game test entry: every game test runs headless, whoever starts it (ctest, a debugger, by hand).
#include "Support/EngineObjectsProbe.h"

#include "Shell/ProgramObjects.h"

#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (const char* trace = std::getenv(kEngineObjectsTraceVariable))
        return runEngineObjectsProbe(trace, [](Core::EngineObjectBuilt built) { createProgramObjects(built); });
    // The program's objects in its order: the render device and the screen exist only then.
    createProgramObjects();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
