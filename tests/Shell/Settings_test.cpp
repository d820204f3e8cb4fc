// The settings file: kinds of attributes, defaults, required attributes, the personal copy.
#include "Shell/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Enough for readEarly to succeed by itself. The trailing space lets further attributes be
// appended directly, but they must not repeat one given here, since XML forbids duplicate
// attributes in an element.
const char* const kRequired =
    "path='.' locale='English' textSpeed='1.5' codepage='1252' ignoreSpaces='1' numOfSplashes='3' "
    "useCompressedData='false' forceNativeResolution='true' loadStream='1' ";
// What readLate asks for on top of the early part. GoToSite and screensaverLogo are spelled
// differently on purpose of the checks: "true" reads as true and "1" as false.
const char* const kLate = "SitePath='https://example.com/' GoToSite='true' screensaverLogo='1' ";

class SettingsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // An earlier run may have left a folder with the same id, so it is removed before a new
        // one is made.
        folder = fs::temp_directory_path() / ("qd-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the file if it exists. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before anything opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::string dir() const { return folder.string() + "/"; }

    // Opens the folder and reads both parts; missing names the first absent required attribute.
    GameSettings read(const std::string& attributes, std::string* missing = nullptr)
    {
        write("Settings.xml", "<Settings " + attributes + "/>");
        SettingsFile file;
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and so cannot be
        // used in a function that returns the settings.
        EXPECT_EQ(file.open(dir()), SettingsFile::Status::Ok);
        GameSettings settings;
        std::string absent;
        // The late part is read only after the early one succeeds, so the name of the first absent
        // attribute is not overwritten.
        if (file.readEarly(settings, absent))
            file.readLate(settings, absent);
        // A caller that passes a pointer checks the name itself; for the others an absent
        // attribute is a test failure.
        if (missing)
            *missing = absent;
        else
            EXPECT_EQ(absent, "");
        return settings;
    }

    fs::path folder;
};

} // namespace

TEST_F(SettingsFolder, KindsAndDefaults)
{
    const GameSettings s = read(std::string(kRequired) + kLate);
    EXPECT_EQ(s.path, ".");
    EXPECT_FLOAT_EQ(s.textSpeed, 1.5f);
    EXPECT_EQ(s.codepage, 1252);
    EXPECT_TRUE(s.ignoreSpaces);       // flag: "1" is true
    EXPECT_EQ(s.numOfSplashes, 3);
    EXPECT_TRUE(s.loadStream);
    EXPECT_TRUE(s.forceNativeResolution);
    // None of the attributes checked from here to showEndMult is in the text, so these values are
    // the defaults.
    EXPECT_FLOAT_EQ(s.multSkip, 84.0f);
    EXPECT_EQ(s.appName, "Quillmere Dunmarrow");
    EXPECT_EQ(s.bversion, "quorvel");
    EXPECT_EQ(s.languageFolder, "");
    EXPECT_TRUE(s.kuvoLinks);
    EXPECT_TRUE(s.clearLog);
    EXPECT_TRUE(s.saveGfxFileInfo);
    EXPECT_TRUE(s.moreButton);
    EXPECT_TRUE(s.showEndMult);
    EXPECT_TRUE(s.goToSite);
    EXPECT_FALSE(s.screensaverLogo);   // word-flag: "1" is false
    EXPECT_EQ(s.bannerPath, "");
}

TEST_F(SettingsFolder, SpecialAttributes)
{
    struct Case {
        const char* attributes;
        float multSkip;
        bool moreButton;
        const char* languageFolder;
        bool warned;
    };
    // Each row sets one attribute and expects the defaults (84, true, "") in the other columns, so
    // a side effect on another setting fails too. Text that is no number gives 0, not 84, and
    // without a warning.
    const Case cases[] = {
        {"mult_skip='83.7'", 83.0f, true, "", false},   // cut to whole seconds
        {"mult_skip='-2.5'", -2.0f, true, "", false},   // toward zero
        {"mult_skip='soon'", 0.0f, true, "", false},
        {"moreButton='1'", 84.0f, false, "", false},    // only "true" turns the button on
        {"moreButton='true'", 84.0f, true, "", false},
        {"muiPrefix='en'", 84.0f, true, "", false},
        {"muiPrefix='de'", 84.0f, true, "de/", false},
        {"muiPrefix='pt_BR'", 84.0f, true, "pt_BR/", false},
        {"muiPrefix='../../etc'", 84.0f, true, "", true}, // never a path
        {"muiPrefix='/tmp'", 84.0f, true, "", true},
    };
    for (const Case& c : cases) {
        const GameSettings s = read(std::string(kRequired) + kLate + c.attributes);
        EXPECT_FLOAT_EQ(s.multSkip, c.multSkip) << c.attributes;
        EXPECT_EQ(s.moreButton, c.moreButton) << c.attributes;
        EXPECT_EQ(s.languageFolder, c.languageFolder) << c.attributes;
        EXPECT_EQ(!s.warnings.empty(), c.warned) << c.attributes;
    }
    // The banner's path is required only with the banner on.
    std::string missing;
    read(std::string(kRequired) + kLate + "showBanner='true'", &missing);
    EXPECT_EQ(missing, "bannerPath");
    EXPECT_EQ(read(std::string(kRequired) + kLate + "showBanner='true' bannerPath='b.png'").bannerPath, "b.png");
    // The title is converted to the code page.
    EXPECT_EQ(read(std::string(kRequired) + kLate + "appName='Caf\xC3\xA9'").appName, "Caf\xE9");
}

TEST_F(SettingsFolder, RequiredAttributesAreNamed)
{
    std::string missing;
    read("locale='English'", &missing);
    EXPECT_EQ(missing, "path");
    // With the early part complete, the search goes on into the late part and stops at its first
    // attribute.
    read(kRequired, &missing);
    EXPECT_EQ(missing, "SitePath");
    // Presence is what counts: "x" and "false" satisfy the requirement, so the next absent
    // attribute is named.
    read(std::string(kRequired) + "SitePath='x' GoToSite='false'", &missing);
    EXPECT_EQ(missing, "screensaverLogo");
}

TEST_F(SettingsFolder, PersonalCopyReplacesTheWholeFile)
{
    // Only this file has kuvo_type, so an empty kuvoType below shows that the two files are not
    // merged.
    write("Settings.xml", std::string("<S ") + kRequired + kLate + "appName='Main' kuvo_type='main'/>");
    write("Settings_pers.xml", std::string("<S ") + kRequired + kLate + "appName='Mine'/>");
    SettingsFile file;
    ASSERT_EQ(file.open(dir()), SettingsFile::Status::Ok);
    EXPECT_TRUE(file.usesPersonalCopy());
    GameSettings s;
    std::string missing;
    ASSERT_TRUE(file.readEarly(s, missing));
    EXPECT_EQ(s.appName, "Mine");
    EXPECT_EQ(s.kuvoType, ""); // nothing of "Settings.xml" applies

    // "Settings.xml" must exist even when the personal copy does.
    fs::remove(folder / "Settings.xml");
    SettingsFile withoutMain;
    EXPECT_EQ(withoutMain.open(dir()), SettingsFile::Status::Missing);

    write("Settings.xml", "<S path='.'");
    // Without the personal copy the broken main file is the one that gets read.
    fs::remove(folder / "Settings_pers.xml");
    SettingsFile broken;
    EXPECT_EQ(broken.open(dir()), SettingsFile::Status::Malformed);
}

// Settings nested 200,000 levels deep once overflowed the stack of the XML reader with no report:
// they are malformed like any text that is not XML, with the reason given.
TEST_F(SettingsFolder, SettingsNestedTooDeepAreMalformedWithTheReason)
{
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<S>";
    // Tries the deep text under both names. Each round first restores a good main file and drops
    // the personal copy; the first round then overwrites the main file, the second leaves it good
    // beside a deep personal copy.
    for (const char* name : {"Settings.xml", "Settings_pers.xml"}) {
        write("Settings.xml", std::string("<S ") + kRequired + kLate + "/>");
        fs::remove(folder / "Settings_pers.xml");
        write(name, deep);
        SettingsFile file;
        EXPECT_EQ(file.open(dir()), SettingsFile::Status::Malformed) << name;
        EXPECT_EQ(file.problem(), "elements nested deeper than 256 levels (line 1)") << name;
    }
    // The last round left a good main file, so the failure comes from the personal copy alone.
    write("Settings_pers.xml", "<S path='.'");
    SettingsFile cut;
    EXPECT_EQ(cut.open(dir()), SettingsFile::Status::Malformed);
    EXPECT_NE(cut.problem(), "");
}

TEST_F(SettingsFolder, ScriptBoundsAreTakenInRangeOrWarned)
{
    struct Case {
        const char* attributes;
        int millionInstructions;
        int memoryMiB;
        bool warned;
    };
    // A value of zero, below zero, too large for a 32-bit int or not a number leaves the default,
    // 100 or 256, and adds a warning. An absent attribute gives the same default silently.
    const Case cases[] = {
        {"", 100, 256, false},
        {"scriptMillionInstructions='5' scriptMemoryMiB='64'", 5, 64, false},
        {"scriptMillionInstructions='0'", 100, 256, true},
        {"scriptMillionInstructions='-7'", 100, 256, true},
        {"scriptMemoryMiB='99999999999'", 100, 256, true},
        {"scriptMemoryMiB='lots'", 100, 256, true},
    };
    for (const Case& c : cases) {
        const GameSettings s = read(std::string(kRequired) + kLate + c.attributes);
        EXPECT_EQ(s.scriptMillionInstructions, c.millionInstructions) << c.attributes;
        EXPECT_EQ(s.scriptMemoryMiB, c.memoryMiB) << c.attributes;
        EXPECT_EQ(!s.warnings.empty(), c.warned) << c.attributes;
    }
}
