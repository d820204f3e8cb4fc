// Assertion reports: the text's form, the red log line, and silence while an exception unwinds.
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// Opens its own read stream, so it sees only what has reached the file; a path that can't be
// opened gives an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reports from a destructor run during unwinding.
struct ReportsWhenDestroyed
{
    ~ReportsWhenDestroyed() { ReportAssertionFailure("Assertion failed", "during unwinding", "x.cpp", 1); }
};

} // namespace

TEST(AssertionReport, LogsInRedAndStaysQuietWhileUnwinding)
{
    EXPECT_EQ(assertionReportText("Assertion failed", "No such purchase: Bench", "Shop.cpp", 120),
              "Assertion failed: No such purchase: Bench\n\nShop.cpp, line 120");

    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qd-assert-" + std::to_string(::getpid()) + ".htm")).string();
    Core::Log::instance().open(path, true);
    ReportAssertionFailure("Assertion failed", "No such purchase: Bench", "Shop.cpp", 120);
    ReportAssertionFailure("Assertion failed", "No such purchase: Bench", "Shop.cpp", 120); // logged again
    try {
        // The throw destroys reporter before the handler is entered, so its destructor reports
        // while the exception is still in flight.
        ReportsWhenDestroyed reporter;
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error&) {
    }
    // Read before close, so the reports must already be in the file while the log is open.
    const std::string log = readAll(path);
    Core::Log::instance().close();
    std::filesystem::remove(path);

    const std::string line =
        "Color = Red Face = Verdana>Assertion failed: No such purchase: Bench\n\nShop.cpp, line 120</Font><BR>";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from first + 1 can only hit a second copy, which proves that a repeated report
    // isn't suppressed.
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
    EXPECT_EQ(log.find("during unwinding"), std::string::npos);
}
