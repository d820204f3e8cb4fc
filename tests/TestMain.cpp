// Game test entry: every game test runs headless, whoever starts it (ctest, a debugger, by hand).
#include "Support/EngineObjectsProbe.h"
#include "Support/GlobalStateCheck.h"

#include "Shell/ProgramObjects.h"
#include "Shell/ScriptInterface/Unavailable.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The lines the game logs once per process: a test that looks for one finds it whichever tests ran
// before it in the same process.
class FreshOnceLines : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { forgetLoggedOnce(); }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QD_NO_MESSAGE_BOXES", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (const char* trace = std::getenv(kEngineObjectsTraceVariable))
        return runEngineObjectsProbe(trace, [](Core::EngineObjectBuilt built) { createProgramObjects(built); });
    // Each run has a user folder of its own: ctest runs groups of these tests side by side, and two
    // groups writing the same player's level history into one folder read each other's files.
    std::string userData = (std::filesystem::temp_directory_path() / "qd-game-tests-XXXXXX").string();
    if (mkdtemp(userData.data()))
        setenv("XDG_DATA_HOME", userData.c_str(), 1);
    // The program's objects in its order: the render device and the screen exist only then.
    createProgramObjects();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshOnceLines);
    globalstate::install();
    // Suites named "...InOwnProcess" change the process for good (the demo data in the program's
    // tables, hundreds of forked children): CTest runs each by its name in a process of its own
    // (tests/CMakeLists.txt), the suite groups leave them out, and so does a run of everything.
    if (GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, "-*InOwnProcess.*");
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(userData, ignored);
    return result;
}
