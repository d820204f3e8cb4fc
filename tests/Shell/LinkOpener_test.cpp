// The shell's opener refuses what is not a web address, or a folder or a picture, sound, film or
// document inside the data folder, and hands what it accepts over as one address.
#include "Bonus/RecordingOpener.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LinkOpenerTest : public ::testing::Test
{
protected:
    filetest::TempWorkingFolder folder;
    bonustest::RecordingOpener opener;
};

TEST_F(LinkOpenerTest, OnlyHttpAndHttpsWebLinksPass)
{
    const struct
    {
        std::string address;
        bool opened;
    } cases[] = {
        {"https://example.com/game", true},
        {"HTTP://example.com", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false}, // a space could split it into two arguments
        {"", false},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        EXPECT_EQ(opener.openWebLink(c.address), c.opened) << c.address;
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
}

TEST_F(LinkOpenerTest, DataPathsOpenAsFileAddressesOnlyInsideTheDataFolder)
{
    const std::string data = fs::current_path().string();
    fs::create_directories("Extras/My Wallpapers");
    filetest::writeFile("Extras/readme.txt", "text");
    filetest::writeFile("Extras/run.sh", "#!/bin/sh\n");
    ::chmod("Extras/run.sh", 0755);
    filetest::writeFile("Extras/game.desktop", "[Desktop Entry]\n");
    fs::create_directory_symlink("/tmp", "Extras/outside");
    // Not executable, yet a desktop would run or follow them: only known kinds of file are opened.
    for (const char* name : {"evil.exe", "x.desktop.lnk", "page.html", "setup.bat", "noextension", "Wall.JPG",
                             "theme.ogg", "trailer.ogv", "manual.pdf", ".png"})
        filetest::writeFile(std::string("Extras/") + name, "bytes");
    const struct
    {
        std::string path;
        std::string address; // "" when refused
    } cases[] = {
        {"Extras\\My Wallpapers", "file://" + data + "/Extras/My%20Wallpapers"},
        {"Extras/readme.txt", "file://" + data + "/Extras/readme.txt"},
        {"Extras/../Extras/readme.txt", "file://" + data + "/Extras/readme.txt"},
        {"..\\..\\etc", ""},
        {"/etc", ""},
        {"Extras/outside", ""}, // a symbolic link out of the folder
        {"Extras/run.sh", ""},
        {"Extras/game.desktop", ""},
        {"Extras/evil.exe", ""},
        {"Extras/x.desktop.lnk", ""},
        {"Extras/page.html", ""},
        {"Extras/setup.bat", ""},
        {"Extras/noextension", ""},
        {"Extras/.png", ""},
        {"Extras/Wall.JPG", "file://" + data + "/Extras/Wall.JPG"},
        {"Extras/theme.ogg", "file://" + data + "/Extras/theme.ogg"},
        {"Extras/trailer.ogv", "file://" + data + "/Extras/trailer.ogv"},
        {"Extras/manual.pdf", "file://" + data + "/Extras/manual.pdf"},
        {"Extras/missing", ""},
        {"", ""},
    };
    filetest::LogCapture log("opener.log");
    for (const auto& c : cases) {
        opener.opened.clear();
        EXPECT_EQ(opener.openDataPath(c.path), !c.address.empty()) << c.path;
        if (c.address.empty()) {
            EXPECT_TRUE(opener.opened.empty()) << c.path;
        } else {
            EXPECT_EQ(opener.opened, std::vector<std::string>{c.address}) << c.path;
        }
    }
    EXPECT_EQ(log.count("it is not a picture, sound, film or document"), 7u);
}

} // namespace
