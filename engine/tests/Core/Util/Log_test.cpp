/*
 * Checks the HTML log through the files it writes: the header on open, the markup of each kind of
 * line, the footer on close, the dropping of lines while no file is open, and the limits on line
 * length and on the size of one run. The fixture gives a test its own temporary folder; the usual
 * course is to open a log there, write, read the file back and compare it literally or with a
 * regular expression that leaves the time stamps open. The tests use local logs except for the
 * shortcut functions, which go to the shared static one.
 */
#include "Core/Util/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "<Title>Log File</Title><Html> <Body BgColor = Cornsilk>"
                            "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
const std::string kFooter = "</Font> </P> </Body> </Html>";
// The time-stamp fragment with the stamp itself as a pattern.
const std::string kStampPattern = "<B><Font Size = 1 Color = DarkGreen Face = Verdana>"
                                  "<\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d> </Font></B>";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string escapeForRegex(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // In the replacement, $& stands for the matched character and the backslash before it is
    // literal, so "a.b" becomes "a\.b".
    return std::regex_replace(text, special, R"(\$&)");
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("qd-log-test-" + std::to_string(::getpid()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears the remains of an earlier run that ended before TearDown;
        // LineBeforeOpenLeavesNoFile relies on an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "log.htm";
    }
    void TearDown() override { fs::remove_all(folder); }

    // The file's text after the header, checked to start with the header.
    std::string linesAfterHeader()
    {
        const std::string text = readFile(path);
        EXPECT_EQ(text.substr(0, kHeader.size()), kHeader);
        // substr throws when its start lies past the end, so a file shorter than the header gives
        // an empty string after the failed check above.
        return text.size() >= kHeader.size() ? text.substr(kHeader.size()) : std::string();
    }

    fs::path folder;
    fs::path path;
};

TEST_F(LogTest, EachLineKindHasItsExactFragments)
{
    Core::Log log;
    log.open(path.string(), true);
    log.writePlain("plain <b>");
    log.write("black");
    log.write("green text", "Green");
    log.error("ERROR", "x");
    // With one argument the text becomes the body and the title is ERROR, as the expected
    // fragments below show.
    log.error("defaulted");
    log.write("Title", "Blue", "body");

    const std::string expected =
        "<Font Size = 1 Color = Black Face = Verdana>plain <b></Font><BR>"
        + kStampPattern + escapeForRegex("<Font Size = 1 Color = Black Face = Verdana>black</Font><BR>")
        + kStampPattern + escapeForRegex("<Font Size = 1 Color = Green Face = Verdana>green text</Font><BR>")
        + kStampPattern
        + escapeForRegex("<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
                         "<Font Size = 1 Color = Black Face = Verdana>x</Font><BR>")
        + kStampPattern
        + escapeForRegex("<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
                         "<Font Size = 1 Color = Black Face = Verdana>defaulted</Font><BR>")
        + kStampPattern
        + escapeForRegex("<Font Size = 1 Color = Blue Face = Verdana>Title : </Font>"
                         "<Font Size = 1 Color = Black Face = Verdana>body</Font><BR>");
    const std::string lines = linesAfterHeader();
    // The plain line carries no time stamp, so it is compared literally.
    const std::string plain = "<Font Size = 1 Color = Black Face = Verdana>plain <b></Font><BR>";
    ASSERT_EQ(lines.substr(0, plain.size()), plain);
    // expected begins with the same unescaped plain line, so cutting plain.size() characters
    // leaves just the pattern for the stamped lines.
    EXPECT_TRUE(std::regex_match(lines.substr(plain.size()), std::regex(expected.substr(plain.size()))))
        << lines;
}

TEST(LogTimeStamp, FormatsLocalTimeWithTrailingBlank)
{
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned; oldTz itself serves
    // afterwards just as a null check.
    const std::string savedTz = oldTz ? oldTz : "";
    // timegm reads the fields as UTC while the stamp shows local time, so the zone must be UTC for
    // 09:05:07 to come back unchanged.
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm moment {};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 1;
    moment.tm_mday = 3;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 7;
    const std::time_t time = timegm(&moment);
    EXPECT_EQ(Core::Log::timeStamp(time),
              "<B><Font Size = 1 Color = DarkGreen Face = Verdana><03.02.2024 - 09:05:07> </Font></B>");
    // The check above is an EXPECT, so a failure still reaches this point and the zone is restored
    // for later tests.
    if (oldTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(LogTest, LineBeforeOpenLeavesNoFile)
{
    Core::Log log;
    log.write("too early");
    log.error("too early");
    log.writePlain("too early");
    log.close();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(LogTest, ReopenWithoutTruncateKeepsOldTextAndAddsHeader)
{
    {
        // The inner block closes this stream, so its text is in the file before the log opens it.
        std::ofstream old(path, std::ios::binary);
        old << "old";
    }
    Core::Log log;
    log.open(path.string(), false);
    EXPECT_EQ(readFile(path), "old" + kHeader);

    // Opening again without a close is allowed: truncating leaves one new header and nothing from
    // the first opening.
    log.open(path.string(), true);
    EXPECT_EQ(readFile(path), kHeader);
}

TEST_F(LogTest, FooterIsWrittenOnceOnCloseAndLaterLinesAreDropped)
{
    {
        Core::Log log;
        log.open(path.string(), true);
        log.close();
        log.write("after close");
    } // the destructor must not add a second footer
    EXPECT_EQ(readFile(path), kHeader + kFooter);
}

TEST_F(LogTest, MissingFolderDropsLinesQuietly)
{
    Core::Log log;
    const fs::path missing = folder / "no-such-folder" / "log.htm";
    log.open(missing.string(), true);
    log.write("lost");
    log.error("lost");
    log.close();
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave)
{
    Core::Log log;
    log.open(path.string(), true);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i)
                log.write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& writer : writers)
        writer.join();

    // Every line is whole: split at the line ends and match each piece.
    const std::regex line(kStampPattern
                          + "<Font Size = 1 Color = Black Face = Verdana>thread \\d line \\d+</Font><BR>");
    // The log is still open, so there is no footer yet; a footer contains no line end and would
    // fail the search below.
    const std::string lines = linesAfterHeader();
    const std::string lineEnd = "<BR>";
    int count = 0;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find(lineEnd, start);
        ASSERT_NE(end, std::string::npos) << lines.substr(start);
        const std::string one = lines.substr(start, end + lineEnd.size() - start);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        ++count;
        start = end + lineEnd.size();
    }
    // 4 threads times 50 lines: a lost line would show here even if the rest are whole.
    EXPECT_EQ(count, 200);
}

TEST_F(LogTest, GlobalShortcutsAndErrorBoxWriteToTheStaticLog)
{
    // The static log outlives the test; closing it below detaches it from the folder that TearDown
    // removes and adds the footer expected last.
    Core::Log& log = Core::Log::instance();
    log.open(path.string(), true);
    logMessage("message");
    logError("Title", "text");
    showErrorBox("box text"); // boxes are off in tests: only the error line
    log.close();

    const std::string lines = linesAfterHeader();
    const std::string expected =
        kStampPattern + escapeForRegex("<Font Size = 1 Color = Black Face = Verdana>message</Font><BR>")
        + kStampPattern
        + escapeForRegex("<B><Font Size = 1 Color = Red Face = Verdana>Title : </B></Font>"
                         "<Font Size = 1 Color = Black Face = Verdana>text</Font><BR>")
        + kStampPattern
        + escapeForRegex("<B><Font Size = 1 Color = Red Face = Verdana>Error! : </B></Font>"
                         "<Font Size = 1 Color = Black Face = Verdana>box text</Font><BR>")
        + escapeForRegex(kFooter);
    EXPECT_TRUE(std::regex_match(lines, std::regex(expected))) << lines;
}

// A line's text is cut at its cap, never inside a UTF-8 character, and says how much was left out.
TEST_F(LogTest, ALongLineIsCutAtItsCap)
{
    Core::Log log;
    log.open(path.string(), true);
    // "é" is two bytes: the cap falls inside the one that straddles it.
    const std::string text = std::string(Core::Log::kLongestLineText - 1, 'x') + "\xc3\xa9" + std::string(1000, 'y');
    log.writePlain(text);
    // The text is kLongestLineText + 1001 bytes long. Cutting at the cap would split the two-byte
    // character, so the cut moves back one byte to kLongestLineText - 1, and 2 + 1000 = 1002 bytes
    // are left out.
    const std::string expected = "<Font Size = 1 Color = Black Face = Verdana>"
                                 + std::string(Core::Log::kLongestLineText - 1, 'x')
                                 + " ... (1002 more bytes left out)</Font><BR>";
    EXPECT_EQ(linesAfterHeader(), expected);
}

// A script logging without end filled the disk: past the cap one "log full" line, then nothing
// until the log is opened again; what came before stays, and the footer still closes the page.
TEST_F(LogTest, ARunsLinesPastTheCapEndInOneLogFullLine)
{
    Core::Log log;
    log.open(path.string(), true);
    log.write("first line");
    const std::string chunk(Core::Log::kLongestLineText, 'z');
    // Rounding down loses less than one chunk and ten are added, so the chunks alone exceed the
    // cap by more than nine chunks.
    const std::size_t lines = Core::Log::kLargestRunLines / chunk.size() + 10;
    for (std::size_t i = 0; i < lines; ++i)
        log.writePlain(chunk);
    log.write("dropped");
    log.error("dropped too");
    log.close();

    const std::string text = readFile(path);
    // The extra 1024 bytes leave room for the log-full line and the footer, which may come on top
    // of the cap.
    EXPECT_LE(text.size(), kHeader.size() + Core::Log::kLargestRunLines + 1024);
    EXPECT_NE(text.find("first line"), std::string::npos);
    const std::string full = "log full: later lines are dropped until the next start</Font><BR>";
    const std::size_t fullAt = text.find(full);
    ASSERT_NE(fullAt, std::string::npos);
    EXPECT_EQ(text.find(full, fullAt + 1), std::string::npos);
    // Compared up to the end of the file: nothing but the footer may follow, so both dropped lines
    // are covered.
    EXPECT_EQ(text.substr(fullAt + full.size()), kFooter);

    // The next start logs again, after what was kept.
    log.open(path.string(), false);
    log.write("next start");
    EXPECT_NE(readFile(path).find("next start"), std::string::npos);
}

} // namespace
