// The engine's objects are built in the program's order and torn down in the reverse order: a fresh
// process of this program (the tests' own process already has its objects) builds them, opens the
// log, and notes at every step of its exit which object is about to go, whether the render device
// and the screen still exist and whether the log has written its closing lines.
#include "Support/EngineObjectsProbe.h"

#include "Core/App/EngineObjects.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Render/ProcessDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kFooter = "</Font> </P> </Body> </Html>";

// Fixed storage only: these are read while the process's objects are being destroyed.
const char* builtNames[64];
int builtCount = 0;
char tracePath[4096];
char logPath[4096];
char trace[8192];

void append(const char* text) { std::strncat(trace, text, sizeof trace - std::strlen(trace) - 1); }

bool logClosed()
{
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t length = std::strlen(kFooter);
    return log.size() >= length && log.compare(log.size() - length, length, kFooter) == 0;
}

void noteState()
{
    append(Render::device ? " device" : " no-device");
    append(Core::screen ? " screen" : " no-screen");
    append(logClosed() ? " log-closed" : " log-open");
    append("\n");
}

// Registered right after an object is built, so it runs right before that object is destroyed.
void beforeTearDown()
{
    append(builtNames[--builtCount]);
    append(":");
    noteState();
}

void onBuilt(const char* name)
{
    builtNames[builtCount++] = name;
    std::atexit(beforeTearDown);
}

// Registered before anything is built, so it runs after everything is gone.
void writeTrace()
{
    append("end:");
    noteState();
    const int fd = ::open(tracePath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, trace, std::strlen(trace));
        ::close(fd);
    }
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

} // namespace

int runEngineObjectsProbe(const char* path)
{
    std::snprintf(tracePath, sizeof tracePath, "%s", path);
    std::snprintf(logPath, sizeof logPath, "%s.htm", path);
    std::atexit(writeTrace);
    Core::createEngineObjects(onBuilt);
    Core::Log::instance().open(logPath, true);
    Core::Log::instance().write("running");
    // Both pointers lead to the process's own objects once the order has built them.
    if (Render::device != &Render::processDevice() || Core::screen != &Core::processScreen())
        return 3;
    std::exit(0);
}

TEST(EngineObjects, TornDownInReverseOrderWithTheLogClosingBeforeTheScreenAndDevice)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qd-order-" + std::to_string(::getpid()))).string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kEngineObjectsTraceVariable, path.c_str(), 1);
        ::execl("/proc/self/exe", "engine_tests", "--gtest_list_tests", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".htm");

    // Which object goes next, and what exists at that moment.
    const std::vector<std::string> expected = {
        "delayed-job scheduler: device screen log-open",
        "layer registry: device screen log-open",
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
    EXPECT_EQ(lines(text.str()), expected);
}
