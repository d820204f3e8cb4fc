// Tar packs: indexing, lookups in any case and separator, precedence, damaged packs, decoder hooks.
#include "Support/FileTestSupport.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Files/PackManager.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <thread>

using namespace filetest;

namespace {

// Checks how tar packs are indexed and searched, how damaged ones are handled, and how a packed
// image is fed to libpng. A test writes packs into a temporary working folder and calls
// indexPacks(), after which lookups ignore letter case and the kind of slash. Bytes are reached
// either through a returned view or by findFile(), which remembers a current file for the calling
// thread; currentData(), currentSize() and the png hook then work on that file, so findFile() has
// to come first. The PackIndex tests open one pack directly to check its offsets and sizes.
std::string viewText(const Core::PackedView& view)
{
    return view ? std::string(reinterpret_cast<const char*>(view.data), view.size) : std::string("<none>");
}

std::vector<std::string> entryNames(const Core::PackIndex& index)
{
    std::vector<std::string> names;
    for (const auto& entry : index.getEntries())
        names.push_back(entry.name);
    return names;
}

} // namespace

TEST(PackManager, FindsMembersInAnyCaseAndSeparator)
{
    TempWorkingFolder work;
    // The index stores names in lower case without the leading "./", and the folder entry "Data/"
    // adds nothing to it.
    writeFile("content.tar", tarBytes({{"./Data/Levels.XML", "levels"}, {"Data/", ""}, {"data/b.png", "b"}}));
    Core::PackManager& packs = work.indexPacks();
    ASSERT_TRUE(packs.isReady());

    for (const char* path : {"data\\levels.xml", "Data/Levels.xml", "data//levels.xml", "DATA\\\\LEVELS.XML"}) {
        SCOPED_TRACE(path);
        // The lookup sets the current file that the next two calls read, so it has to run before
        // them.
        EXPECT_TRUE(packs.findFile(path));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Core::PackManager::currentData()),
                              Core::PackManager::currentSize()),
                  "levels");
        EXPECT_TRUE(packs.hasFile(path));
        EXPECT_TRUE(Core::isPackedFile(path));
    }
    EXPECT_FALSE(packs.findFile("data/levels.xm"));
    EXPECT_FALSE(packs.hasFile("./data/levels.xml")); // a looked-up path keeps its "./"
    // The list is sorted by name: b.png comes first although levels.xml stands earlier in the
    // pack.
    EXPECT_EQ(packs.listFiles("Data\\*"), (std::vector<std::string>{"data/b.png", "data/levels.xml"}));
    EXPECT_EQ(packs.listFiles("*.png"), std::vector<std::string>{"data/b.png"});
}

TEST(PackManager, LanguageFolderThenPackOrderDecide)
{
    TempWorkingFolder work;
    // Packs are indexed in name order: a.tar before b.tar.
    writeFile("a.tar", tarBytes({{"data/plain.xml", "a-plain"}, {"data/both.xml", "a-plain"},
                                 {"ru/data/both.xml", "a-ru"}}));
    writeFile("b.tar", tarBytes({{"ru/data/plain.xml", "b-ru"}, {"ru/data/only.xml", "b-ru"},
                                 {"data/late.xml", "b-plain"}}));
    Core::LocaleSettings::setLanguageFolder("ru/");
    // The search goes pack by pack and tries the "ru/" name, then the plain one, in each.
    // "data/plain.xml" is therefore answered by the plain copy in a.tar, and the "ru/" copy in
    // b.tar is not reached.
    Core::PackManager& packs = work.indexPacks();
    ASSERT_EQ(packs.getPacks().size(), 2u);

    struct Case { const char* path; const char* expected; };
    for (const Case& c : {Case{"data/both.xml", "a-ru"},     // language copy first inside a pack
                          Case{"data/plain.xml", "a-plain"}, // an earlier pack wins over a later one
                          Case{"data/only.xml", "b-ru"},
                          Case{"data/late.xml", "b-plain"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(viewText(packs.lookup(c.path)), c.expected);
    }
    // hasFile takes no language folder.
    EXPECT_FALSE(packs.hasFile("data/only.xml"));
    EXPECT_TRUE(packs.hasFile("ru/data/only.xml"));
}

TEST(PackIndex, ElevenDigitSizeAndNextHeader)
{
    TempWorkingFolder work;
    const std::string big(1000, 'x');
    std::string bytes = tarBytes({{"big.bin", big}, {"next.txt", "after"}});
    // The size field is the 12 bytes from 124: 1000 is 1750 in octal, padded to eleven digits and
    // closed by a zero byte.
    ASSERT_EQ(bytes.substr(124, 12), std::string("00000001750") + '\0');
    writeFile("p.tar", bytes);
    auto index = Core::PackIndex::open("p.tar");
    ASSERT_TRUE(index);
    ASSERT_EQ(entryNames(*index), (std::vector<std::string>{"big.bin", "next.txt"}));
    EXPECT_EQ(index->find("big.bin")->size, 1000u);
    EXPECT_EQ(index->find("big.bin")->offset, 512u);
    // Data is padded to blocks of 512 bytes. The header of big.bin takes 0 to 511 and its 1000
    // bytes take two blocks up to 1535, so the next header is at 1536 and its data at 2048.
    EXPECT_EQ(index->find("next.txt")->offset, 1024u + 512u + 512u);
    EXPECT_EQ(viewText(index->view(*index->find("next.txt"))), "after");
}

TEST(PackIndex, SizeFieldWithBlanksAndNoTerminator)
{
    TempWorkingFolder work;
    std::string header = tarHeader("a.txt", 0);
    header.replace(124, 12, "      000107"); // blanks count as 0; byte 135 ends the field
    // Ten bytes of data and 502 zeros fill one block, and the last 1024 zeros are the end of the
    // archive.
    writeFile("p.tar", header + std::string("0123456789") + std::string(502 + 1024, '\0'));
    auto index = Core::PackIndex::open("p.tar");
    ASSERT_TRUE(index);
    ASSERT_EQ(index->getEntries().size(), 1u);
    // Of "000107" the final 7 sits on byte 135 and is not read, which leaves octal 10, that is
    // eight bytes. Counting the 7 would give 71.
    EXPECT_EQ(index->getEntries()[0].size, 010u);
}

TEST(PackIndex, EmptyFirstNameAndFolderEntries)
{
    TempWorkingFolder work;
    // A header with an empty name ends the walk. Here it is the very first one, so the pack opens
    // normally with no entries, unlike a file that cannot be opened.
    writeFile("empty.tar", std::string(1024, '\0'));
    writeFile("folders.tar", tarBytes({{"dir/", ""}, {"dir/sub/", ""}, {"dir/f.txt", "f"}}));
    auto empty = Core::PackIndex::open("empty.tar");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->getEntries().empty());
    EXPECT_EQ(empty->find("anything"), nullptr);
    auto folders = Core::PackIndex::open("folders.tar");
    ASSERT_TRUE(folders);
    EXPECT_EQ(entryNames(*folders), std::vector<std::string>{"dir/f.txt"});
}

// Damaged packs: the walk keeps what it read before the damage and never reads past the file.
TEST(PackIndex, DamagedPacksStopTheWalkSafely)
{
    TempWorkingFolder work;
    LogCapture log(work.path() / "log.htm");
    // Passing false leaves out the closing zero blocks, so each case below can append its damage
    // right after one sound entry.
    const std::string good = tarBytes({{"good.txt", "ok"}}, false);

    std::string nonOctal = tarHeader("bad.txt", 4);
    // A 9 and an x are not octal digits. The walk stops here, so later.txt is not indexed although
    // its own header is sound: with an unknown size there is no telling where the next header
    // starts.
    nonOctal.replace(124, 11, "0000000009x");

    struct Case { const char* name; std::string bytes; std::vector<std::string> expected; };
    // The size cases go from far too large to the smallest excess: a size of 6 with the five bytes
    // of "short" behind it is one too many. Eleven sevens are 8589934591 bytes, the most the field
    // can hold and more than 32 bits can, so the bounds check must not wrap.
    const Case cases[] = {
        {"truncated header", good + tarHeader("cut.txt", 4).substr(0, 300), {"good.txt"}},
        {"no end header", good, {"good.txt"}},
        {"non-octal size", good + nonOctal + "data" + std::string(508, '\0') + tarBytes({{"later.txt", "l"}}),
         {"good.txt"}},
        {"size past the end", good + tarHeader("huge.bin", 1u << 30) + "short", {"good.txt"}},
        {"size past the end by one", good + tarHeader("tail.bin", 6) + "short", {"good.txt"}},
        {"eleven sevens", good + tarHeader("max.bin", 0).replace(124, 11, "77777777777") + "x", {"good.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("damaged.tar", c.bytes);
        // Damage does not make open() fail: it returns an index with the entries found before the
        // bad header.
        auto index = Core::PackIndex::open("damaged.tar");
        ASSERT_TRUE(index);
        EXPECT_EQ(entryNames(*index), c.expected);
    }
    EXPECT_GE(log.count("Damaged header in pack damaged.tar"), 1u);
    EXPECT_GE(log.count("runs past the end of the file"), 1u);
}

TEST(PackManager, UnreadablePackIsLoggedAndSkipped)
{
    TempWorkingFolder work;
    LogCapture log(work.path() / "log.htm");
    writeFile("a-empty.tar", "");                       // cannot be mapped
    std::filesystem::create_directory("b-folder.tar");  // not a file at all
    writeFile("c.tar", tarBytes({{"x.txt", "x"}}));
    writeFile("notes.txt", tarBytes({{"y.txt", "y"}})); // not a pack
    writeFile(".tar", tarBytes({{"z.txt", "z"}}));      // "*.tar" needs a name before the dot
    Core::PackManager& packs = work.indexPacks();
    EXPECT_TRUE(packs.isReady());
    ASSERT_EQ(packs.getPacks().size(), 1u);
    EXPECT_EQ(packs.getPacks()[0]->getPath(), "c.tar");
    EXPECT_TRUE(packs.hasFile("x.txt"));
    EXPECT_FALSE(packs.hasFile("y.txt"));
    EXPECT_FALSE(packs.hasFile("z.txt"));
    EXPECT_EQ(log.count("a-empty.tar"), 1u);
    EXPECT_GE(log.count("ERROR"), 1u);
}

TEST(PackManager, NoPacksMeansNotReady)
{
    TempWorkingFolder work;
    writeFile("data/a.xml", "<a/>");
    Core::PackManager& packs = work.indexPacks();
    EXPECT_FALSE(packs.isReady());
    EXPECT_FALSE(packs.findFile("data/a.xml"));
    EXPECT_FALSE(Core::isPackedFile("data/a.xml"));
    // Without packs the general check still finds the file on disk, while the pack lookups above
    // report nothing.
    EXPECT_TRUE(Core::fileExists("data/a.xml"));
}

TEST(PackManager, PackFromLanguageFolderIsPreferred)
{
    TempWorkingFolder work;
    writeFile("content.tar", tarBytes({{"t.txt", "plain pack"}}));
    writeFile("de/content.tar", tarBytes({{"t.txt", "german pack"}}));
    Core::LocaleSettings::setLanguageFolder("de/");
    // Both packs have the same file name and the same member, so only the choice of pack can
    // decide the text.
    EXPECT_EQ(viewText(work.indexPacks().lookup("t.txt")), "german pack");
}

// The remembered current file is per thread: a lookup on one thread never changes what another
// thread's decoder reads.
TEST(PackManager, CurrentFileIsPerThread)
{
    TempWorkingFolder work;
    writeFile("p.tar", tarBytes({{"one.txt", "1111"}, {"two.txt", "22"}}));
    Core::PackManager& packs = work.indexPacks();
    auto worker = [&packs](const char* name, const char* expected, bool& ok) {
        ok = true;
        // Many rounds give the other thread the chance to run its own findFile() between this
        // thread's lookup and its reads. The two files differ in length and text, so a shared
        // current file would show up as a mismatch.
        for (int i = 0; i < 2000 && ok; ++i) {
            ok = packs.findFile(name)
                && std::string(reinterpret_cast<const char*>(Core::PackManager::currentData()),
                               Core::PackManager::currentSize())
                       == expected;
        }
    };
    bool firstOk = false, secondOk = false;
    // std::thread copies its arguments, so the result flag needs std::ref to reach the caller's
    // variable. Each thread writes its own flag, and the flags are read only after both joins.
    std::thread first(worker, "one.txt", "1111", std::ref(firstOk));
    std::thread second(worker, "TWO.TXT", "22", std::ref(secondOk));
    first.join();
    second.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);
}

namespace {

// Runs packedPngRead for count bytes of the current file; returns libpng's error text or "".
std::string pngRead(std::size_t count, std::string* bytes = nullptr)
{
    // Handed to libpng as its error pointer, so the callback can store the text and find the place
    // to jump back to.
    struct Errors { std::string message; std::jmp_buf jump; } errors;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &errors,
        [](png_structp p, png_const_charp message) {
            auto* e = static_cast<Errors*>(png_get_error_ptr(p));
            e->message = message;
            // A libpng error handler must not return to its caller, so control leaves by jumping
            // back to the setjmp below.
            std::longjmp(e->jump, 1);
        },
        nullptr);
    // Created before setjmp, so the jump does not skip its destructor.
    std::vector<unsigned char> buffer(count);
    // setjmp returns 0 the first time and the read runs. After an error it returns 1, the read and
    // the copy are skipped, and both ways meet at the call that frees the png struct.
    if (setjmp(errors.jump) == 0) {
        Core::packedPngRead(png, buffer.data(), count);
        if (bytes)
            bytes->assign(buffer.begin(), buffer.end());
    }
    png_destroy_read_struct(&png, nullptr, nullptr);
    return errors.message;
}

} // namespace

TEST(PackManager, PngHookChecksSignatureAndEnd)
{
    TempWorkingFolder work;
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    writeFile("p.tar", tarBytes({{"good.png", signature + "IHDR"}, {"bad.png", "GIF89a-not-a-png"}}));
    Core::PackManager& packs = work.indexPacks();

    ASSERT_TRUE(packs.findFile("good.png"));
    std::string bytes;
    // The first read checks the eight signature bytes and steps over them, so asking for four
    // bytes gives "IHDR" and not the start of the file.
    EXPECT_EQ(pngRead(4, &bytes), "");
    EXPECT_EQ(bytes, "IHDR");
    // pngRead makes a new png struct on every call, but the read position belongs to the current
    // file. This call goes on after "IHDR", where no bytes are left.
    EXPECT_EQ(pngRead(1), "Read past the end of a packed image");

    ASSERT_TRUE(packs.findFile("bad.png"));
    // The contents are long enough for the read, so it is the signature check that fails, before
    // any image bytes are handed over.
    EXPECT_EQ(pngRead(4), "invalid png signature");
}

TEST(PackManager, PngHookWithoutPacks)
{
    TempWorkingFolder work;
    work.indexPacks();
    // The folder holds no packs, so there is no current file to read from: the hook has to raise a
    // libpng error and not touch the buffer.
    EXPECT_EQ(pngRead(4), "Error in packed textures");
}
