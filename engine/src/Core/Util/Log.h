#pragma once
// The program's diagnostic log: an HTML page of coloured, time-stamped lines. Each line opens the
// file, appends and closes it again, so the log is complete on disk up to the last line even when
// the process dies. Texts are written unchanged (no HTML escaping): the format must stay as it is.
//
// A script that logs without end must not fill the disk: a line's text is cut past
// kLongestLineText bytes, and once this run's lines would take the file kLargestRunLines bytes past
// where it was opened, one "log full" line is written and every later line is dropped until the
// next start. What was logged before stays; the footer is still written at exit.
#include "Platform/LocalTime.h"

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace Core {

class Log
{
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The one log of the process.
    static Log& instance();

    static constexpr std::size_t kLongestLineText = 64 * 1024;
    static constexpr std::size_t kLargestRunLines = 16 * 1024 * 1024;

    // Sets the file; truncate empties it first. Writes the page header (again, when reopened).
    void open(const std::string& path, bool truncate);
    // Appends the footer once and forgets the path; later lines are dropped. Run at exit.
    void close();
    const std::string& getPath() const { return path; }

    void writePlain(const std::string& text);                            // no time stamp
    void write(const std::string& text);                                 // black
    void write(const std::string& text, const std::string& colour);
    void write(const std::string& title, const std::string& colour, const std::string& text);
    void error(const std::string& text);                                 // titled "ERROR"
    void error(const std::string& title, const std::string& text);

    // The time-stamp fragment of a line for the given moment (in local time) or local time.
    static std::string timeStamp(std::time_t time);
    static std::string timeStamp(const Platform::LocalTime& local);

private:
    void appendLine(const std::string& fragments, bool stamped);
    void appendUnlocked(const std::string& text);
    // Whether a line of that many bytes still fits; when it does not, the "log full" line is
    // written (once) in its place.
    bool roomFor(std::size_t bytes, std::FILE* file);

    std::string path;
    bool footerWritten = false;
    std::size_t linesWritten = 0; // bytes of lines since open
    bool full = false;
    std::recursive_mutex lock;
};

} // namespace Core

// Shortcuts on the one log.
void logError(const std::string& title, const std::string& text);
void logError(const std::string& text);
void logMessage(const std::string& text);

// An error line, then a blocking error box the player must close (a log line only when boxes are
// off: tests, headless runs).
void showErrorBox(const std::string& caption, const std::string& text);
void showErrorBox(const std::string& text);
