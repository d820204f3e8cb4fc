// The program's objects, built in their order and torn down at exit: a child process builds them,
// writes to the log and exits normally; the log must end with its closing lines, written once, and
// the teardown must not touch anything already gone (the sanitizers watch the child too).
#include "Shell/ProgramObjects.h"

#include "Core/Util/Log.h"
#include "Shell/StartupGameState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

TEST(ProgramObjects, LogClosesLastAtExit)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qd-objects-" + std::to_string(::getpid()) + ".htm")).string();
    const pid_t child = ::fork();
    if (child == 0) {
        createProgramObjects();
        // The game state is usable before anything else.
        startupGameState().variables().setGlobalString("appName", "x");
        Core::Log::instance().open(path, true);
        Core::Log::instance().write("last line before exit");
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    std::filesystem::remove(path);
    const std::string footer = "</Font> </P> </Body> </Html>";
    ASSERT_GE(log.size(), footer.size());
    EXPECT_EQ(log.substr(log.size() - footer.size()), footer);
    EXPECT_EQ(log.find(footer), log.size() - footer.size()); // once
    EXPECT_NE(log.find("last line before exit"), std::string::npos);
}
