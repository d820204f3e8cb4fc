// BinaryWriter / BinaryReader: byte layout, round trips, files and truncated data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"

namespace fs = std::filesystem;

namespace {

// Pins down the byte layout that BinaryWriter produces and checks that BinaryReader turns those
// bytes back into the same values. The in-memory tests pass getBuffer() to setData(), and the data
// carries no type marks, so values must be read in the order they were written. Damaged input is
// checked as well: a failed read gives zero or an empty string and leaves isOk() false. The file
// tests share this fixture, whose folder is named after the process id and the running test, so
// parallel runs do not meet, and it is removed after each test.
class BinaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("qd_binary_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(BinaryStream, PrimitiveEncodings) {
    BinaryWriter w;
    EXPECT_TRUE(w.isEmpty());
    // The buffer starts with room reserved, yet isEmpty() is true: it goes by the bytes written,
    // not by the capacity.
    EXPECT_GE(w.getBuffer().capacity(), BinaryWriter::RESERVED_BYTES);
    w.writeInt32(1);
    w.writeFloat(1.0f);
    w.writeBool(true);
    w.writeString("ab");
    // Integers are little-endian, so 1 is 01 00 00 00. 1.0f has the bits 0x3F800000 and is stored
    // as 00 00 80 3F, a bool takes one byte, and "ab" is a four-byte length of 2 followed by the
    // letters with no terminator.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,
                                           0x01, 0x02, 0x00, 0x00, 0x00, 0x61, 0x62};
    EXPECT_EQ(w.getBuffer(), expected);
    EXPECT_FALSE(w.isEmpty());

    BinaryWriter more;
    more.writeInt32(-2);
    // Only the low eight bits are kept, so 0x1FF is stored as 0xFF. The empty string after it is
    // just its four-byte zero length.
    more.writeByte(0x1FF);
    more.writeString("");
    EXPECT_EQ(more.getBuffer(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(BinaryStream, RoundTrip) {
    BinaryWriter w;
    w.writeByte(200);
    w.writeBool(false);
    w.writeInt32(-123456789);
    w.writeFloat(-0.375f);
    w.writeString("");
    w.writeString("hello world");
    w.writeInt32(2147483647);

    BinaryReader r;
    r.setData(w.getBuffer());
    EXPECT_EQ(r.readByte(), 200);
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readInt32(), -123456789);
    EXPECT_EQ(r.readFloat(), -0.375f);
    EXPECT_EQ(r.readString(), "");
    EXPECT_EQ(r.readString(), "hello world");
    EXPECT_EQ(r.readInt32(), 2147483647);
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.isOk());
}

TEST(BinaryStream, EmbeddedZeroBytes) {
    BinaryWriter w;
    w.writeString(std::string("ab\0cd", 5));
    // Length of the whole string; the bytes after the zero written as zeros.
    EXPECT_EQ(w.getBuffer(), (std::vector<uint8_t>{5, 0, 0, 0, 'a', 'b', 0, 0, 0}));
    BinaryReader r;
    r.setData(w.getBuffer());
    // The returned text stops at the first zero, but all five counted bytes are consumed;
    // otherwise the next value would be read from the middle of this one.
    EXPECT_EQ(r.readString(), "ab");
    EXPECT_TRUE(r.atEnd());

    BinaryReader nonZeroBool;
    nonZeroBool.setData({7});
    EXPECT_TRUE(nonZeroBool.readBool());
}

TEST(BinaryStream, TruncatedDataReadsZerosAndFails) {
    BinaryReader r;
    // Two bytes cannot fill an int32. The failed read also moves to the end, which is why the
    // readByte below gives 0 and not the 0x01 still in the data.
    r.setData({0x01, 0x02});
    EXPECT_EQ(r.readInt32(), 0);
    EXPECT_FALSE(r.isOk());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readByte(), 0);
    EXPECT_EQ(r.readFloat(), 0.0f);

    // A string whose count runs past the data, and one with a negative count.
    BinaryReader longString;
    // The length says 16 but only two bytes follow: the string comes back empty, not cut to "ab".
    longString.setData({0x10, 0, 0, 0, 'a', 'b'});
    EXPECT_EQ(longString.readString(), "");
    EXPECT_FALSE(longString.isOk());
    BinaryReader negative;
    negative.setData({0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_EQ(negative.readString(), "");
    EXPECT_FALSE(negative.isOk());

    BinaryReader empty;
    EXPECT_EQ(empty.readString(), "");
    EXPECT_FALSE(empty.isOk());
}

TEST_F(BinaryFiles, WriteThenLoad) {
    BinaryWriter w;
    w.writeInt32(42);
    w.writeString("level");
    ASSERT_TRUE(w.writeToFile(path("history.bin")));
    EXPECT_EQ(readBytes(path("history.bin")), w.getBuffer());
    EXPECT_FALSE(fs::exists(path("history.bin.tmp")));

    BinaryReader r;
    ASSERT_TRUE(r.LoadFile(path("history.bin")));
    EXPECT_EQ(r.readInt32(), 42);
    EXPECT_EQ(r.readString(), "level");
    EXPECT_TRUE(r.isOk());

    // Writing again replaces the old contents.
    BinaryWriter shorter;
    // One byte replaces the earlier 13 (four for 42, four for the length, five for "level"), so a
    // tail left over from the old file would show in the comparison.
    shorter.writeBool(true);
    ASSERT_TRUE(shorter.writeToFile(path("history.bin")));
    EXPECT_EQ(readBytes(path("history.bin")), (std::vector<uint8_t>{1}));
}

TEST_F(BinaryFiles, EmptyWriterMakesAnEmptyFile) {
    BinaryWriter w;
    ASSERT_TRUE(w.writeToFile(path("empty.bin")));
    ASSERT_TRUE(fs::exists(path("empty.bin")));
    EXPECT_EQ(fs::file_size(path("empty.bin")), 0u);
    // An empty file gives no data to read.
    BinaryReader r;
    // An empty file makes LoadFile return false just as a missing one does, so a caller cannot
    // tell the two apart by the result.
    EXPECT_FALSE(r.LoadFile(path("empty.bin")));
    EXPECT_EQ(r.size(), 0u);
}

TEST_F(BinaryFiles, FailuresAreReported) {
    BinaryWriter w;
    w.writeInt32(1);
    EXPECT_FALSE(w.writeToFile(path("no_such_folder/x.bin")));
    EXPECT_FALSE(w.writeToFile(""));
    BinaryReader r;
    EXPECT_FALSE(r.LoadFile(path("missing.bin")));
    EXPECT_EQ(r.size(), 0u);
}
