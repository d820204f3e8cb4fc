// The saved-game template and the player's copy: copied, kept, or replaced with a backup.
#include "Shell/SavedGameTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kTemplate = "<root revision='r7'><GameInfo version='3'/><Players/></root>";

} // namespace

TEST(SavedGameTemplate, CopyKeepOrReplace)
{
    struct Case {
        const char* name;
        const char* userCopy; // null: none
        TemplateResult result;
        bool backedUp;
    };
    const Case cases[] = {
        {"missing", nullptr, TemplateResult::Copied, false},
        {"same version", "<root><GameInfo version='3' cash='900'/></root>", TemplateResult::Kept, false},
        {"other version", "<root><GameInfo version='2' cash='900'/></root>", TemplateResult::Replaced, true},
        {"no version", "<root><GameInfo cash='900'/></root>", TemplateResult::Replaced, true},
        {"not XML", "<root><GameInfo version='3'", TemplateResult::Replaced, true},
    };
    const fs::path folder = fs::temp_directory_path() / ("qd-template-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path shipped = folder / "shipped.xml";
        const fs::path user = folder / "GameInfo.xml";
        std::ofstream(shipped) << kTemplate;
        if (c.userCopy)
            std::ofstream(user) << c.userCopy;

        std::string backup;
        EXPECT_EQ(installSavedGameTemplate(shipped.string(), user.string(), &backup), c.result) << c.name;
        const std::string now = readAll(user);
        if (c.result == TemplateResult::Kept)
            EXPECT_EQ(now, c.userCopy) << c.name;
        else
            EXPECT_EQ(now, kTemplate) << c.name;
        if (c.backedUp) {
            // The old progress is never lost.
            EXPECT_EQ(readAll(backup), c.userCopy) << c.name;
            EXPECT_EQ(fs::path(backup).parent_path(), folder);
        }
        EXPECT_FALSE(fs::exists(user.string() + ".tmp")) << c.name;
    }
    fs::remove_all(folder);
}

TEST(SavedGameTemplate, BrokenTemplateTouchesNothing)
{
    const fs::path folder = fs::temp_directory_path() / ("qd-template-bad-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path user = folder / "GameInfo.xml";
    std::ofstream(user) << "<root><GameInfo version='1'/></root>";
    std::ofstream(folder / "broken.xml") << "<root";
    EXPECT_EQ(installSavedGameTemplate((folder / "broken.xml").string(), user.string()), TemplateResult::NoTemplate);
    EXPECT_EQ(installSavedGameTemplate((folder / "absent.xml").string(), user.string()), TemplateResult::NoTemplate);
    EXPECT_EQ(readAll(user), "<root><GameInfo version='1'/></root>");

    const SavedGameVersion version = readSavedGameVersion(user.string());
    EXPECT_TRUE(version.readable);
    EXPECT_EQ(version.version, 1);
    EXPECT_EQ(version.revision, "");
    EXPECT_EQ(savedGameBackupPath("/u/GameInfo.xml", 2), "/u/GameInfo.v2.bak.xml");
    fs::remove_all(folder);
}
