// File streams and the disk operations: packs before disk, whole-file mode, language folder, lines.
#include "Support/FileTestSupport.h"

#include "Core/Files/FileStream.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/LocaleSettings.h"

#include <gtest/gtest.h>

using namespace filetest;

namespace {

// Checks where a file's bytes come from when the same name exists in a pack, on disk and in a
// language folder, and how streams cut text into lines. Each test builds its files in a temporary
// working folder, and packs count only after indexPacks() has run, so they are written before it.
// The two helpers drain a stream to its end, by bytes or by lines, so that whole contents can be
// compared. The FileUtils tests cover the whole-file read and the operations that create, copy and
// delete on disk.
std::string readAll(Core::FileStream& stream)
{
    std::string text;
    // A buffer of three bytes forces several reads: the nine bytes of "from pack" take three full
    // reads, and a fourth returning 0 ends the loop.
    char chunk[3];
    while (std::size_t got = stream.read(chunk, sizeof chunk))
        text.append(chunk, got);
    return text;
}

std::vector<std::string> allLines(Core::FileStream& stream)
{
    std::vector<std::string> lines;
    // The guard ends the loop after 100 lines, so a stream that never reports its end fails the
    // comparison and does not hang the run.
    for (int guard = 0; !stream.eof() && guard < 100; ++guard)
        lines.push_back(stream.readLine());
    return lines;
}

} // namespace

TEST(FileStream, PackFirstThenDiskAndWholeFileFromDisk)
{
    TempWorkingFolder work;
    writeFile("p.tar", tarBytes({{"Data/Both.txt", "from pack"}}));
    writeFile("data/both.txt", "from disk");
    writeFile("data/disk.txt", "disk only");
    work.indexPacks();

    // Both copies are nine bytes long, so the size cannot show which one was opened; only the text
    // can.
    Core::FileStream packed("DATA\\BOTH.TXT", false);
    ASSERT_TRUE(packed.isOpen());
    EXPECT_EQ(packed.size(), 9u);
    EXPECT_EQ(readAll(packed), "from pack");
    EXPECT_TRUE(packed.eof());
    EXPECT_EQ(packed.read(nullptr, 0), 0u);
    packed.rewind();
    EXPECT_EQ(readAll(packed), "from pack");

    Core::FileStream disk("data\\disk.txt", false);
    ASSERT_TRUE(disk.isOpen());
    EXPECT_EQ(disk.size(), 9u);
    EXPECT_EQ(readAll(disk), "disk only");

    // Whole-file mode reads the disk only, even for a packed name.
    Core::FileStream whole("data/both.txt", true);
    ASSERT_TRUE(whole.isOpen());
    EXPECT_EQ(readAll(whole), "from disk");

    Core::FileStream diskOnly("data/both.txt", Core::FileStream::DiskOnly{});
    EXPECT_EQ(readAll(diskOnly), "from disk");

    Core::FileStream missing("data/none.txt", false);
    EXPECT_FALSE(missing.isOpen());
    // A stream that failed to open reports its end at once, so a loop that runs until eof() stops
    // without a separate check. Closing it is allowed too.
    EXPECT_TRUE(missing.eof());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.readLine(), "");
    missing.close();
    EXPECT_FALSE(missing.isOpen());
}

TEST(FileStream, LanguageFolderOnDiskFirst)
{
    TempWorkingFolder work;
    writeFile("text.txt", "plain");
    writeFile("fr/text.txt", "french");
    // The folder is given with its slash: "fr/" and "text.txt" lead to "fr/text.txt".
    Core::LocaleSettings::setLanguageFolder("fr/");
    Core::FileStream stream("text.txt", false);
    EXPECT_EQ(readAll(stream), "french");
    std::size_t size = 0;
    // The last argument asks for one zero byte after the contents. It is not counted in the size,
    // which stays 6, but it lets the buffer be compared as a C string.
    auto whole = Core::readWholeFile("text.txt", &size, 1);
    ASSERT_TRUE(whole);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(whole.get(), "french");
}

TEST(FileStream, LinesFromMemoryAndDisk)
{
    // The two sources expect different lines for the same text. For "\nq" the packed stream gives
    // an empty first line and the disk stream skips it; for "t\r\n" the disk stream gives an empty
    // last line and the packed one does not. In both, a run of breaks between two lines counts as
    // one.
    struct Case { const char* name; std::string text; std::vector<std::string> memory; std::vector<std::string> disk; };
    const Case cases[] = {
        {"CR LF runs", "a\r\n\r\nb", {"a", "b"}, {"a", "b"}},
        {"LF", "x\ny", {"x", "y"}, {"x", "y"}},
        {"leading break", "\nq", {"", "q"}, {"q"}},
        {"trailing breaks", "t\r\n", {"t"}, {"t", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingFolder work;
        writeFile("p.tar", tarBytes({{"lines.txt", c.text}}));
        writeFile("lines.txt", c.text);
        work.indexPacks();
        Core::FileStream memory("lines.txt", false);
        EXPECT_EQ(allLines(memory), c.memory);
        Core::FileStream disk("lines.txt", Core::FileStream::DiskOnly{});
        EXPECT_EQ(allLines(disk), c.disk);
    }
}

TEST(FileUtils, ReadWholeFile)
{
    TempWorkingFolder work;
    writeFile("empty.bin", "");
    writeFile("data.bin", std::string("a\0b", 3));
    writeFile("p.tar", tarBytes({{"packed.bin", "p"}}));
    work.indexPacks();

    // The odd starting value shows that a failed read sets the size to 0 and does not leave it as
    // it was.
    std::size_t size = 99;
    EXPECT_FALSE(Core::readWholeFile("empty.bin", &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(Core::readWholeFile("missing.bin", &size));
    EXPECT_FALSE(Core::readWholeFile("packed.bin", &size)); // disk only
    auto data = Core::readWholeFile("DATA.BIN", &size, 2);
    ASSERT_TRUE(data);
    EXPECT_EQ(size, 3u);
    // Three bytes of contents, with the zero in the middle kept, then the two extra zero bytes
    // asked for: five readable bytes although the size says 3.
    EXPECT_EQ(std::string(data.get(), 5), std::string("a\0b\0\0", 5));
}

TEST(FileUtils, DiskOperations)
{
    TempWorkingFolder work;
    EXPECT_TRUE(Core::createDirectories("a/b\\c"));
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    EXPECT_FALSE(Core::createDirectories("a/b/c")); // the last folder existed
    EXPECT_FALSE(Core::createDirectory("a"));
    EXPECT_TRUE(Core::createDirectory("a\\d"));

    writeFile("a/file.txt", "1");
    EXPECT_TRUE(Core::fileExistsOnDisk("A\\File.txt"));
    EXPECT_TRUE(Core::fileExistsOnDisk("a"));
    EXPECT_TRUE(Core::fileExists("a/file.txt"));
    EXPECT_TRUE(Core::copyFile("a\\file.txt", "a/copy.txt"));
    EXPECT_EQ(readFile("a/copy.txt"), "1");
    writeFile("a/other.txt", "2");
    EXPECT_FALSE(Core::copyFile("a/other.txt", "a/copy.txt")); // never overwrites
    EXPECT_EQ(readFile("a/copy.txt"), "1");
    EXPECT_FALSE(Core::copyFile("a/none.txt", "a/new.txt"));

    EXPECT_TRUE(Core::deleteFile("a/copy.txt"));
    EXPECT_FALSE(Core::fileExistsOnDisk("a/copy.txt"));
    EXPECT_FALSE(Core::deleteFile("a/copy.txt"));
    EXPECT_FALSE(Core::deleteFile("a/d")); // folders are not files

    // This moves the whole process into "a", so the relative names below are looked up there:
    // "other.txt" is the former "a/other.txt".
    EXPECT_TRUE(Core::setCurrentDirectory("A"));
    EXPECT_TRUE(Core::fileExistsOnDisk("other.txt"));
    EXPECT_FALSE(Core::setCurrentDirectory("no-such-folder"));
}
