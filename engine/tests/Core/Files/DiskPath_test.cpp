// The one path function: backslashes, and a letter-case fallback for names that miss on disk.
#include "Support/FileTestSupport.h"

#include "Core/Files/DiskPath.h"
#include "Core/Files/FileStream.h"

#include <gtest/gtest.h>

using namespace filetest;

TEST(DiskPath, BackslashesAndExactNamesPassUnchanged)
{
    TempWorkingFolder work;
    writeFile("Data/Levels.xml", "x");
    EXPECT_EQ(Core::resolveDiskPath("Data\\Levels.xml"), "Data/Levels.xml");
    EXPECT_EQ(Core::resolveDiskPath("Data/Levels.xml"), "Data/Levels.xml");
    EXPECT_EQ(Core::resolveDiskPath("missing\\file.txt"), "missing/file.txt");
    EXPECT_EQ(Core::resolveDiskPath(""), "");
}

TEST(DiskPath, CaseFallbackMatchesEveryComponentAndLogsOnce)
{
    TempWorkingFolder work;
    LogCapture log(work.path() / "log.htm");
    writeFile("Data/Levels/First.XML", "first");
    Core::clearDiskPathCache();

    EXPECT_EQ(Core::resolveDiskPath("data\\levels\\first.xml"), "Data/Levels/First.XML");
    EXPECT_EQ(Core::resolveDiskPath("data\\levels\\first.xml"), "Data/Levels/First.XML");
    const std::string absolute = (work.path() / "DATA/levels/first.xml").string();
    EXPECT_EQ(Core::resolveDiskPath(absolute), (work.path() / "Data/Levels/First.XML").string());
    EXPECT_EQ(log.count("without letter case: data\\levels\\first.xml -> Data/Levels/First.XML"), 1u);

    // Folders match even when the file does not exist yet (a file about to be written).
    EXPECT_EQ(Core::resolveDiskPath("DATA/levels/new.xml"), "Data/Levels/new.xml");
    // Nothing matches: the path comes back with slashes only.
    EXPECT_EQ(Core::resolveDiskPath("Nothing\\Here.txt"), "Nothing/Here.txt");

    Core::FileStream stream("DATA\\LEVELS\\FIRST.XML", false);
    EXPECT_TRUE(stream.isOpen());
}

TEST(DiskPath, ListingFollowsChangesOfTheFolder)
{
    TempWorkingFolder work;
    writeFile("Folder/One.txt", "1");
    Core::clearDiskPathCache();
    EXPECT_EQ(Core::resolveDiskPath("folder/one.txt"), "Folder/One.txt");
    writeFile("Folder/Two.txt", "2"); // added after the folder was listed
    EXPECT_EQ(Core::resolveDiskPath("folder/two.txt"), "Folder/Two.txt");
}
