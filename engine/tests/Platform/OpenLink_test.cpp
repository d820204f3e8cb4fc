// Opened links: a finished xdg-open is reaped while the game runs, not left as a zombie until the
// game ends. A stand-in xdg-open on PATH records its run and ends at once.
#include "Platform/OpenLink.h"

#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The number of this process's children named xdg-open, running or ended and not waited for
// (zombies).
int xdgOpenChildren()
{
    int children = 0;
    const std::string parent = std::to_string(::getpid());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces, so read from its closing bracket.
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "xdg-open")
            ++children;
    }
    return children;
}

class OpenLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        savedPath = path ? std::optional<std::string>(path) : std::nullopt;
        filetest::writeFile(folder.path() / "bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
        ::chmod((folder.path() / "bin/xdg-open").c_str(), 0755);
        setenv("PATH", ((folder.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override
    {
        if (savedPath)
            setenv("PATH", savedPath->c_str(), 1);
        else
            unsetenv("PATH");
    }
    int openedCount() const
    {
        std::ifstream in(folder.path() / "bin/opened");
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    filetest::TempWorkingFolder folder;
    std::optional<std::string> savedPath;
};

TEST_F(OpenLinkTest, FinishedOpenersAreReapedWhileTheGameRuns)
{
    ASSERT_TRUE(Platform::openLink("https://example.com/one"));
    ASSERT_TRUE(Platform::openFileAddress("file:///tmp/two"));
    // Waits (within one generous limit) until both openers ran and no child is left: an unreaped
    // one stays a zombie for good.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((openedCount() < 2 || xdgOpenChildren() > 0) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(openedCount(), 2);
    EXPECT_EQ(xdgOpenChildren(), 0);
}

} // namespace
