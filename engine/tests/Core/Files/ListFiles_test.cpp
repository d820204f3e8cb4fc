// Wildcard listings of disk folders and packs.
#include "Support/FileTestSupport.h"

#include "Core/Files/ListFiles.h"

#include <gtest/gtest.h>

namespace {

using filetest::writeFile;
using Names = std::vector<std::string>;

// Checks which names a wildcard pattern returns from disk folders, from indexed packs and from
// both together. Results keep the folder part as the caller wrote it, down to slashes and letter
// case, while the last part is the name as found on disk. Matching ignores letter case, but
// sorting does not.
TEST(ListFilesTest, FolderPartIsKeptAndNamesAreSorted)
{
    filetest::TempWorkingFolder folder;
    for (const char* name : {"anim/walk/b2.png", "anim/walk/a10.png", "anim/walk/a1.png", "anim/walk/x.jpg",
                             "anim/walk/A3.PNG", "anim/walk/.png"})
        writeFile(name, "x");
    // Sorting goes by character code: 'A' comes before 'a', and "a1.png" before "a10.png" because
    // '.' is below '0'. The file ".png" is left out, as the star needs at least one character
    // here.
    EXPECT_EQ(ListFiles("anim\\walk\\*.png"),
              (Names{"anim\\walk\\A3.PNG", "anim\\walk\\a1.png", "anim\\walk\\a10.png", "anim\\walk\\b2.png"}));
    // The question mark stands for exactly one character, so "a10.png" does not match.
    EXPECT_EQ(ListFiles("anim/walk/a?.png"), (Names{"anim/walk/A3.PNG", "anim/walk/a1.png"}));
    EXPECT_EQ(ListFiles("ANIM/Walk/b*"), (Names{"ANIM/Walk/b2.png"})); // the folder found in any case
    EXPECT_TRUE(ListFiles("anim/none/*.png").empty());
    EXPECT_TRUE(ListFiles("anim/walk/*.gif").empty());
}

TEST(ListFilesTest, BarePatternListsTheWorkingFolder)
{
    filetest::TempWorkingFolder folder;
    writeFile("b.tar", "x");
    writeFile("a.tar", "x");
    writeFile(".tar", "x");
    writeFile("notes.txt", "x");
    EXPECT_EQ(ListFiles("*.tar"), (Names{"a.tar", "b.tar"}));
}

TEST(ListFilesTest, FilesOnlyDropsMatchingFolders)
{
    filetest::TempWorkingFolder folder;
    writeFile("d/f1.png", "x");
    std::filesystem::create_directories("d/sub.png");
    EXPECT_EQ(ListFiles("d/*.png"), (Names{"d/f1.png", "d/sub.png"}));
    EXPECT_EQ(ListFiles("d/*.png", FileFilter{}.filesOnly()), (Names{"d/f1.png"}));
    EXPECT_EQ(ListFiles("d/*.png", FileFilter{FileFilter::kDirectory, FileFilter::kDirectory}), (Names{"d/sub.png"}));
}

TEST(ListFilesTest, AllFilesListsDiskThenPacks)
{
    filetest::TempWorkingFolder folder;
    writeFile("frames/f1.png", "x");
    writeFile("pack.tar", filetest::tarBytes({{"Frames/F1.png", "p"}, {"frames/f2.png", "p"}, {"other/f3.png", "p"}}));
    EXPECT_TRUE(ListPackFiles("frames/*.png").empty()); // packs not indexed yet
    folder.indexPacks();
    EXPECT_EQ(ListPackFiles("frames/*.png"), (Names{"frames/f1.png", "frames/f2.png"}));
    // f1.png is listed twice, once from disk and once from the pack: the two lists are joined
    // without removing duplicates.
    EXPECT_EQ(ListAllFiles("frames/*.png", FileFilter{}.filesOnly()),
              (Names{"frames/f1.png", "frames/f1.png", "frames/f2.png"}));
}

} // namespace
