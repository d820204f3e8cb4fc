#pragma once
// The order in which a program's objects are torn down at exit, watched from a fresh process (a
// test process already has its objects): the test runs its own program again with
// kEngineObjectsTraceVariable naming a trace file; TestMain then runs runEngineObjectsProbe instead
// of the tests. The probe builds the objects in their order, opens the log and exits; at every step
// of the tear-down it notes which object is about to go, whether the render device and the screen
// still exist and whether the log has written its closing lines.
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

constexpr const char* kEngineObjectsTraceVariable = "QD_ENGINE_OBJECTS_TRACE";

// Builds the program's objects in their order, naming each to the hook right after it is built.
using ObjectsBuilder = void (*)(Core::EngineObjectBuilt builtHook);

namespace objectsprobe {

// Fixed storage only: these are read while the process's objects are being destroyed.
inline const char* builtNames[64];
inline int builtCount = 0;
inline char tracePath[4096];
inline char logPath[4096];
inline char trace[8192];

inline void append(const char* text) { std::strncat(trace, text, sizeof trace - std::strlen(trace) - 1); }

inline bool logClosed()
{
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const std::string footer = "</Font> </P> </Body> </Html>";
    return log.size() >= footer.size() && log.compare(log.size() - footer.size(), footer.size(), footer) == 0;
}

inline void noteState()
{
    append(Render::device ? " device" : " no-device");
    append(Core::screen ? " screen" : " no-screen");
    append(logClosed() ? " log-closed" : " log-open");
    append("\n");
}

// Registered right after an object is built, so it runs right before that object is destroyed.
inline void beforeTearDown()
{
    append(builtNames[--builtCount]);
    append(":");
    noteState();
}

inline void onBuilt(const char* name)
{
    builtNames[builtCount++] = name;
    std::atexit(beforeTearDown);
}

// Registered before anything is built, so it runs after everything is gone.
inline void writeTrace()
{
    append("end:");
    noteState();
    const int fd = ::open(tracePath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, trace, std::strlen(trace));
        ::close(fd);
    }
}

} // namespace objectsprobe

// The probe's side: never returns when the objects are in place (exit status 0), 3 when the device
// and screen pointers do not lead to the process's own objects.
inline int runEngineObjectsProbe(const char* path, ObjectsBuilder build)
{
    using namespace objectsprobe;
    std::snprintf(tracePath, sizeof tracePath, "%s", path);
    std::snprintf(logPath, sizeof logPath, "%s.htm", path);
    std::atexit(writeTrace);
    build(onBuilt);
    Core::Log::instance().open(logPath, true);
    Core::Log::instance().write("running");
    if (Render::device != &Render::processDevice() || Core::screen != &Core::processScreen())
        return 3;
    std::exit(0);
}

// The test's side: runs this program as the probe; the trace's lines ("name: state", then
// "end: state"), or a fatal test failure when the probe failed.
// The engine's objects in the order they go at exit, with what still exists at each step; the
// game's own objects follow them.
inline std::vector<std::string> engineTeardownOrder()
{
    return {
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
    };
}

inline void traceTeardown(std::vector<std::string>& lines)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qd-order-" + std::to_string(::getpid()))).string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kEngineObjectsTraceVariable, path.c_str(), 1);
        ::execl("/proc/self/exe", "probe", "--gtest_list_tests", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".htm");
}
