// The command line: the mode text and the screensaver switches.
#include "Shell/CommandLine.h"
#include "Shell/GameStartup.h"

#include <gtest/gtest.h>

TEST(CommandLine, ModeAndScreensaverSwitches)
{
    struct Case {
        std::vector<const char*> argv;
        const char* mode;
        const char* scene;
    };
    const Case cases[] = {
        {{"quillmere"}, "", ""},
        {{"quillmere", "--mode=particles"}, "particles", ""},
        {{"quillmere", "other", "--mode=particles"}, "", ""},   // only at the very start
        {{"quillmere", "--mode=a", "b"}, "a b", ""},            // the rest of the whole text
        {{"quillmere", "/screensaver_hall"}, "", "hall"},
        {{"quillmere", "/screensaver_garden", "x"}, "", "garden"},
        {{"quillmere", "x", "/screensaver_hall"}, "", ""},       // first argument only
        {{"quillmere", "/Screensaver_Hall"}, "", ""},            // letter case counts
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::fromArguments(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(commandLineMode(line.text), c.mode) << line.text;
        EXPECT_EQ(screensaverScene(line.arguments), c.scene) << line.text;
    }
    EXPECT_EQ(screenbrandingPath("Russian"), "..\\screenbrandingRussian\\");
    EXPECT_EQ(screenbrandingPath("English"), "..\\screenbranding\\");
}
