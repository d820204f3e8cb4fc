// A kill inside a save leaves "<file>.tmp" beside the intact player's file: the next start removes
// such leftovers in the folders of the player's files, and nothing else.
#include "GameStateSupport.h"
#include "Shell/GameState/LeftoverTemporaries.h"

#include <filesystem>

namespace fs = std::filesystem;
using gamestate::GameStateTest;

TEST_F(GameStateTest, LeftoverTemporariesOfTheSavesGoAtStartAndTheSavesStay)
{
    auto info = makeGameInfo();
    info->AddNewPlayer("Anna");
    ASSERT_TRUE(info->Save());
    const std::string saved = filetest::readFile(savePath());
    const fs::path root = folder.path();
    // Leftovers of the saved game, a level history and a statistics table, as a kill leaves them.
    filetest::writeFile(root / "GameInfo.xml.tmp", "");
    filetest::writeFile(root / "levels/anna_room.dat.tmp", std::string(4096, '\0'));
    filetest::writeFile(root / "Log/anna/HO.txt.tmp", "time;hint");
    // Kept: the files themselves, other names, a folder and a link of the leftovers' form, and
    // what lies deeper than the player's folders.
    filetest::writeFile(root / "levels/anna_room.dat", "history");
    filetest::writeFile(root / "Log/anna/HO.txt", "rows");
    filetest::writeFile(root / "notes.tmp.txt", "n");
    filetest::writeFile(root / ".tmp", "n");
    filetest::writeFile(root / "levels/deeper/x.tmp", "d");
    fs::create_directories(root / "folder.tmp");
    fs::create_symlink(root / "GameInfo.xml", root / "link.tmp");

    EXPECT_EQ(removeLeftoverTemporaries(root.string() + "/"), 3);
    for (const char* gone : {"GameInfo.xml.tmp", "levels/anna_room.dat.tmp", "Log/anna/HO.txt.tmp"})
        EXPECT_FALSE(fs::exists(root / gone)) << gone;
    for (const char* kept : {"levels/anna_room.dat", "Log/anna/HO.txt", "notes.tmp.txt", ".tmp",
                             "levels/deeper/x.tmp", "folder.tmp"})
        EXPECT_TRUE(fs::exists(root / kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(root / "link.tmp"));
    EXPECT_EQ(filetest::readFile(savePath()), saved) << "the saved game is never touched";
    EXPECT_EQ(log.count("the leftover of a save cut short"), 3u);
    EXPECT_EQ(log.count("GameInfo.xml.tmp (0 bytes)"), 1u);
    EXPECT_EQ(log.count("anna_room.dat.tmp (4096 bytes)"), 1u);

    auto loaded = makeGameInfo();
    loaded->Load();
    EXPECT_EQ(loaded->getName(), "Anna");
    EXPECT_EQ(removeLeftoverTemporaries(root.string() + "/"), 0) << "nothing left the next time";
    EXPECT_EQ(removeLeftoverTemporaries((root / "missing").string() + "/"), 0);
    EXPECT_EQ(removeLeftoverTemporaries(""), 0);
    EXPECT_EQ(log.count("ERROR"), 0u);
}
