// Zip archive members through minizip: whole members, case-insensitive names, clean failures.
#include "Support/FileTestSupport.h"

#include "Core/Files/ZipArchive.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <stdexcept>

using namespace filetest;

namespace {

// Writes a zip; level 0 stores the members, so their bytes can be found and damaged in the file.
void writeZip(const std::string& path, const std::vector<TarMember>& members, int level)
{
    // An ASSERT in a void helper leaves the helper alone, not the calling test, so the test body
    // runs on after a failure here.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const TarMember& member : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      level == 0 ? 0 : Z_DEFLATED, level),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, member.data.data(), static_cast<unsigned>(member.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Runs the action and turns its outcome into a string, so that a message can be compared in one
// line. Only std::runtime_error is caught: another exception type escapes and fails the test, and
// a missing throw shows as "<no error>".
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<no error>";
}

} // namespace

TEST(ZipArchive, ReadsWholeMembersInAnyCase)
{
    TempWorkingFolder work;
    const std::string content(5000, 'c');
    writeZip("sheet.ods", {{"Content.xml", content}, {"empty.txt", ""}}, 9);

    Core::ZipArchive archive("sheet.ods");
    std::vector<unsigned char> buffer;
    archive.readFile("content.xml", buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), content);
    std::vector<char> again;
    // The last argument asks for one extra byte after the member: 5000 bytes of content give a
    // buffer of 5001. That byte is zero, which is what lets the check below read the buffer as a C
    // string.
    archive.readFile("CONTENT.XML", again, 1);
    ASSERT_EQ(again.size(), content.size() + 1);
    EXPECT_EQ(std::string(again.data()), content);

    // An empty member with one extra byte gives exactly one zero. The buffer still holds the 5000
    // bytes of the first read, so a read has to replace old content, not append to it.
    archive.readFile("empty.txt", buffer, 1);
    EXPECT_EQ(buffer, std::vector<unsigned char>{0});
}

TEST(ZipArchive, FailuresThrowFixedMessages)
{
    TempWorkingFolder work;
    writeZip("frames.anim", {{"0.png", "frame"}}, 9);
    writeFile("not-a-zip.anim", "this is plain text, not an archive");

    EXPECT_EQ(errorOf([] { Core::ZipArchive("not-a-zip.anim"); }), "cannot open file not-a-zip.anim");
    EXPECT_EQ(errorOf([] { Core::ZipArchive("missing.anim"); }), "cannot open file missing.anim");
    EXPECT_EQ(errorOf([] {
                  Core::ZipArchive closed;
                  std::vector<unsigned char> buffer;
                  closed.readFile("0.png", buffer);
              }),
              "archive is not opened");

    Core::ZipArchive archive("frames.anim");
    std::vector<unsigned char> buffer;
    EXPECT_EQ(errorOf([&] { archive.readFile("1.png", buffer); }), "cannot locate file 1.png");
    // The archive stays open after a failed read.
    archive.readFile("0.png", buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "frame");

    // A failed open on an archive that was already open leaves it closed; it does not fall back to
    // "frames.anim".
    EXPECT_EQ(errorOf([&] { archive.open("not-a-zip.anim"); }), "cannot open file not-a-zip.anim");
    EXPECT_FALSE(archive.isOpen());
}

// Damaged archives fail cleanly: a member whose bytes were changed (CRC mismatch), an archive cut
// short, and the logging helper for callers that go on without the member.
TEST(ZipArchive, DamagedArchivesFailCleanly)
{
    TempWorkingFolder work;
    LogCapture log(work.path() / "log.htm");
    const std::string payload = "PAYLOAD-PAYLOAD-PAYLOAD";
    writeZip("stored.zip", {{"a.txt", payload}}, 0);
    std::string bytes = readFile("stored.zip");
    const std::size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // One byte changes and the length stays, so the archive still opens. The CRC is compared when
    // the member is closed after reading, hence the "cannot close file" message below.
    bytes[at] = 'X';
    writeFile("damaged.zip", bytes);
    // A zip keeps its central directory at the end, so the first half of the bytes has lost it and
    // already the open fails.
    writeFile("cut.zip", bytes.substr(0, bytes.size() / 2));

    Core::ZipArchive damaged("damaged.zip");
    std::vector<unsigned char> buffer;
    EXPECT_EQ(errorOf([&] { damaged.readFile("a.txt", buffer); }), "cannot close file a.txt");

    EXPECT_EQ(errorOf([] { Core::ZipArchive("cut.zip"); }), "cannot open file cut.zip");

    // A stated size far beyond the data is not allocated up front; the read comes out short.
    std::string inflated = readFile("stored.zip");
    // Little-endian 0x7fffffff, that is 2147483647 bytes stated for a payload of 23.
    const std::string hugeSize("\xff\xff\xff\x7f", 4);
    // Offset 22 is the uncompressed size in the local header of the first member, which starts at
    // byte 0.
    inflated.replace(22, 4, hugeSize);
    const std::size_t central = inflated.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The central directory repeats the size at offset 24 of its entry. Both copies get the same
    // number, so that the two headers do not contradict each other.
    inflated.replace(central + 24, 4, hugeSize);
    writeFile("inflated.zip", inflated);
    Core::ZipArchive lying("inflated.zip");
    EXPECT_EQ(errorOf([&] { lying.readFile("a.txt", buffer); }), "cannot read file a.txt");

    // The helper reports failure by returning false and logging "archive: message" instead of
    // throwing, and it leaves the buffer empty.
    EXPECT_FALSE(Core::readZipMember("cut.zip", "a.txt", buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(log.count("cut.zip: cannot open file cut.zip"), 1u);
    EXPECT_TRUE(Core::readZipMember("stored.zip", "A.TXT", buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), payload);
}
