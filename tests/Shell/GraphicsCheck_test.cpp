// The graphics check's table of file versions, over a provider of made-up files.
#include "Shell/GraphicsCheck.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks how file versions turn into a DirectX version, using invented files instead of installed
// ones. A map becomes a provider that reports false for a file it does not list, and the version
// functions ask that provider. The last test passes the provider backed by OpenGL through the same
// function.
FileVersionProvider filesOf(std::map<std::string, FileVersion> files)
{
    // The map is captured by copy, since the provider is called after the argument of filesOf is
    // gone.
    return [files](const std::string& name, FileVersion& version) {
        const auto found = files.find(name);
        if (found == files.end())
            return false;
        version = found->second;
        return true;
    };
}

} // namespace

TEST(GraphicsCheck, VersionTable)
{
    struct Case {
        const char* name;
        std::map<std::string, FileVersion> files;
        const char* text;
        bool passes;
    };
    // The pass mark is 8.0: build 5.1.2258.400 reaches it and 399 falls back to 7.0. For d3d9.dll
    // being present is enough, even with version 0.
    const Case cases[] = {
        {"nothing", {}, "0.0", false},
        {"8.0 on major 5", {{"\\ddraw.dll", makeFileVersion(5, 1, 2258, 400)}}, "8.0", true},
        {"one below 8.0", {{"\\ddraw.dll", makeFileVersion(5, 1, 2258, 399)}}, "7.0", false},
        {"7.0", {{"\\ddraw.dll", makeFileVersion(4, 7, 0, 700)}}, "7.0", false},
        {"8.1a", {{"\\ddraw.dll", makeFileVersion(4, 8, 0, 400)}, {"\\d3d8.dll", makeFileVersion(4, 8, 1, 901)}}, "8.1a", true},
        {"8.1b", {{"\\mpg2splt.ax", makeFileVersion(6, 3, 1, 885)}}, "8.1b", true},
        {"major 6 fails a two-threshold row", {{"\\dpnet.dll", makeFileVersion(6, 0, 0, 0)}}, "0.0", false},
        {"d3d9 wins whatever the rest says", {{"\\d3d9.dll", 0}, {"\\ddraw.dll", makeFileVersion(4, 2, 0, 95)}}, "9.0", true},
    };
    for (const Case& c : cases) {
        std::uint32_t number = 0;
        char text[10];
        GetDirectXVersion(filesOf(c.files), number, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.name;
        EXPECT_EQ(CheckDirectXVersion(filesOf(c.files)), c.passes) << c.name;
    }
    std::uint32_t number = 0;
    GetDirectXVersion(filesOf({{"\\d3d8.dll", makeFileVersion(4, 8, 1, 901)}}), number, nullptr, 0);
    // One byte each for major, minor and letter: 8, 1 and 1 for "a". The text may be left out with
    // a null pointer and size 0.
    EXPECT_EQ(number, 0x080101u);
    char shortText[3];
    GetDirectXVersion(filesOf({{"\\d3d8.dll", makeFileVersion(4, 8, 1, 901)}}), number, shortText, sizeof shortText);
    // Three bytes hold two characters and the terminator, so "8.1a" is cut to "8.".
    EXPECT_STREQ(shortText, "8.");
    EXPECT_EQ(CompareFileVersions(makeFileVersion(5, 0, 0, 0), makeFileVersion(4, 9, 9, 9)), 1);
    EXPECT_EQ(CompareFileVersions(1, 1), 0);
}

TEST(GraphicsCheck, OpenGLAnswersForTheNewestRuntime)
{
    // Under the tests' offscreen driver a core 3.3 context is available.
    std::uint32_t number = 0;
    GetDirectXVersion(openGLFileVersions(), number, nullptr, 0);
    EXPECT_EQ(number, 0x090000u);
}
