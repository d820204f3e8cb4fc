// The saved-game template and the player's copy: copied, kept, replaced with a backup, or moved
// aside when unreadable; no kept file is ever overwritten.
#include "Shell/SavedGameTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a missing file as well as for an empty one.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Version 3 is what a player's copy is measured against in the tests below.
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
    // The version decides only when the copy parses: 3 is kept with its cash of 900, while 2 or no
    // version at all is replaced. The cut-short copy also says version 3, but it is not
    // well-formed XML, so it is moved aside and not kept.
    const Case cases[] = {
        {"missing", nullptr, TemplateResult::Copied, false},
        {"same version", "<root><GameInfo version='3' cash='900'/></root>", TemplateResult::Kept, false},
        {"other version", "<root><GameInfo version='2' cash='900'/></root>", TemplateResult::Replaced, true},
        {"no version", "<root><GameInfo cash='900'/></root>", TemplateResult::Replaced, true},
        {"cut short", "<root><GameInfo version='3'", TemplateResult::KeptAside, true},
        {"garbage", "\x89PNG\r\n\x1a\n\x01\x02", TemplateResult::KeptAside, true},
        {"empty", "", TemplateResult::KeptAside, true},
    };
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("qd-template-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path shipped = folder / "shipped.xml";
        const fs::path user = folder / "GameInfo.xml";
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the install reads it.
        std::ofstream(shipped) << kTemplate;
        if (c.userCopy)
            std::ofstream(user) << c.userCopy;

        TemplateReport report;
        EXPECT_EQ(installSavedGameTemplate(shipped.string(), user.string(), &report), c.result) << c.name;
        const std::string backup = report.keptAs;
        const std::string now = readAll(user);
        if (c.result == TemplateResult::Kept) {
            EXPECT_EQ(now, c.userCopy) << c.name;
        } else {
            EXPECT_EQ(now, kTemplate) << c.name;
        }
        // The rows with backedUp set all have a userCopy, so the null of the missing row is not
        // compared.
        if (c.backedUp) {
            // The old progress is never lost.
            EXPECT_EQ(readAll(backup), c.userCopy) << c.name;
            EXPECT_EQ(fs::path(backup).parent_path(), folder);
        }
        if (c.result == TemplateResult::KeptAside) {
            // rfind from position 0 tests for the prefix alone; the rest of the name is left open.
            EXPECT_EQ(fs::path(backup).filename().string().rfind("GameInfo.xml.corrupt-", 0), 0u) << backup;
            EXPECT_FALSE(report.problem.empty()) << c.name;
        }
        // The install must not leave a temporary file beside the player's copy, whichever way it
        // ended.
        EXPECT_FALSE(fs::exists(user.string() + ".tmp")) << c.name;
    }
    fs::remove_all(folder);
}

// Every broken copy is kept, however quickly they come (two in one second get a counter), and a
// second backup of one version does not replace the first.
TEST(SavedGameTemplate, NoKeptCopyIsEverOverwritten)
{
    const fs::path folder = fs::temp_directory_path() / ("qd-template-kept-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shipped = folder / "shipped.xml";
    const fs::path user = folder / "GameInfo.xml";
    std::ofstream(shipped) << kTemplate;

    // The last text carries the right version but never closes GameInfo, so it counts as broken
    // too.
    const char* const broken[] = {"<root><Gam", "garbage one", "<root><GameInfo version='3'></root>"};
    std::vector<std::string> kept;
    for (const char* text : broken) {
        // Truncating overwrites the template copy that the round before put in place, so each
        // round starts with a broken file.
        std::ofstream(user, std::ios::trunc) << text;
        TemplateReport report;
        ASSERT_EQ(installSavedGameTemplate(shipped.string(), user.string(), &report), TemplateResult::KeptAside) << text;
        kept.push_back(report.keptAs);
        EXPECT_EQ(readAll(user), kTemplate);
    }
    ASSERT_EQ(kept.size(), 3u);
    // Read back only after the last install, when a later copy would already have overwritten an
    // earlier one.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(readAll(kept[i]), broken[i]) << kept[i];

    // Both are version 2 and differ in cash alone, which tells the two backups apart when they are
    // read back.
    const char* const older[] = {"<root><GameInfo version='2' cash='1'/></root>", "<root><GameInfo version='2' cash='2'/></root>"};
    std::vector<std::string> backups;
    for (const char* text : older) {
        std::ofstream(user, std::ios::trunc) << text;
        TemplateReport report;
        ASSERT_EQ(installSavedGameTemplate(shipped.string(), user.string(), &report), TemplateResult::Replaced);
        backups.push_back(report.keptAs);
    }
    EXPECT_EQ(backups[0], (folder / "GameInfo.v2.bak.xml").string());
    EXPECT_EQ(backups[1], (folder / "GameInfo.v2.bak-1.xml").string());
    EXPECT_EQ(readAll(backups[0]), older[0]);
    EXPECT_EQ(readAll(backups[1]), older[1]);
    // Backups without a number and with 1 exist by now, so the path offered is the next free one,
    // 2.
    EXPECT_EQ(savedGameBackupPath(user.string(), 2), (folder / "GameInfo.v2.bak-2.xml").string());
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
    // The player's version 1 would call for a replacement, so an untouched file shows that a
    // template that is broken or absent stops the install before it changes anything. The report
    // may be left out.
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
