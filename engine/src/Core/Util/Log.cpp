/*
 * Appends HTML lines to a log file that is opened and closed again for every line. open() sets the
 * path, starts a fresh byte budget and writes the header; close() writes the footer and forgets
 * the path, after which lines are dropped until the next open(). The stamped and plain writers
 * only build markup and meet in appendLine(), which takes the lock, adds the time and asks
 * roomFor() whether the budget allows the line. The free functions at the end feed the one shared
 * instance.
 */
#include "Core/Util/Log.h"

#include "Platform/MessageBox.h"

#include <cstdio>

namespace Core {

namespace {

const char* const kHeader[] = {
    "<Title>Log File</Title>",
    "<Html> <Body BgColor = Cornsilk>",
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>",
};
const char* const kFooter = "</Font> </P> </Body> </Html>";
const char* const kBlackFont = "<Font Size = 1 Color = Black Face = Verdana>";
const char* const kLineEnd = "</Font><BR>";

std::string fontOpen(const std::string& colour)
{
    return "<Font Size = 1 Color = " + colour + " Face = Verdana>";
}

// The text, cut past the longest a line holds (never inside a UTF-8 character), saying how much
// was left out.
std::string capped(const std::string& text)
{
    if (text.size() <= Log::kLongestLineText)
        return text;
    std::size_t end = Log::kLongestLineText;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // starts it. If a two-byte character has its second byte just at the limit, end drops by one
    // and the whole character is left out.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + " ... (" + std::to_string(text.size() - end) + " more bytes left out)";
}

// Written by roomFor() in place of the first line that does not fit.
const std::string kFullLine = "<B><Font Size = 1 Color = Red Face = Verdana>Log : </B></Font>" + std::string(kBlackFont)
                              + "log full: later lines are dropped until the next start" + kLineEnd;

} // namespace

Log::Log() = default;

Log::~Log()
{
    close();
}

Log& Log::instance()
{
    static Log log;
    return log;
}

void Log::open(const std::string& newPath, bool truncate)
{
    path = newPath;
    footerWritten = false;
    linesWritten = 0;
    full = false;
    // Without truncate the old content stays and the new header follows it.
    if (truncate) {
        if (std::FILE* file = std::fopen(path.c_str(), "w"))
            std::fclose(file);
    }
    for (const char* fragment : kHeader)
        appendUnlocked(fragment);
}

void Log::close()
{
    // A second call does nothing, so the destructor may run after an explicit close without adding
    // another footer.
    if (path.empty() || footerWritten)
        return;
    appendUnlocked(kFooter);
    footerWritten = true;
    std::lock_guard<std::recursive_mutex> guard(lock);
    // With no path, appendLine() drops late lines instead of putting them after the footer.
    path.clear();
}

std::string Log::timeStamp(std::time_t time)
{
    return timeStamp(Platform::localTimeAt(time));
}

std::string Log::timeStamp(const Platform::LocalTime& local)
{
    char stamp[64] = {};
    std::snprintf(stamp, sizeof stamp, "<%02d.%02d.%04d - %02d:%02d:%02d> ", local.day, local.month, local.year,
                  local.hour, local.minute, local.second);
    return std::string("<B><Font Size = 1 Color = DarkGreen Face = Verdana>") + stamp + "</Font></B>";
}

void Log::writePlain(const std::string& text)
{
    // The cap is applied before the tags are added, so a cut text never loses its closing tags.
    appendLine(kBlackFont + capped(text) + kLineEnd, false);
}

void Log::write(const std::string& text)
{
    write(text, "Black");
}

void Log::write(const std::string& text, const std::string& colour)
{
    appendLine(fontOpen(colour) + capped(text) + kLineEnd, true);
}

void Log::write(const std::string& title, const std::string& colour, const std::string& text)
{
    // Title and text are capped separately, so one line may hold up to twice the limit.
    appendLine(fontOpen(colour) + capped(title) + " : " + "</Font>" + kBlackFont + capped(text) + kLineEnd, true);
}

void Log::error(const std::string& text)
{
    error("ERROR", text);
}

void Log::error(const std::string& title, const std::string& text)
{
    appendLine("<B><Font Size = 1 Color = Red Face = Verdana>" + capped(title) + " : " + "</B></Font>" + kBlackFont
                   + capped(text) + kLineEnd,
               true);
}

// One line is one unit: open, write, close under the lock, so lines from several threads never
// interleave. A file that cannot be opened (no path yet, missing folder) drops the line.
void Log::appendLine(const std::string& fragments, bool stamped)
{
    // Guards the path, the full flag and the byte count along with the file, so roomFor() must be
    // called with it held.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (path.empty() || full)
        return;
    std::FILE* file = std::fopen(path.c_str(), "a+");
    if (!file)
        return;
    // Made before the check because its bytes count against the budget too.
    const std::string stamp = stamped ? timeStamp(Platform::localTime()) : std::string();
    if (roomFor(stamp.size() + fragments.size(), file)) {
        std::fwrite(stamp.data(), 1, stamp.size(), file);
        std::fwrite(fragments.data(), 1, fragments.size(), file);
    }
    // Closing hands the line to the system at once, so it survives a crash of the program right
    // after.
    std::fclose(file);
}

bool Log::roomFor(std::size_t bytes, std::FILE* file)
{
    // linesWritten grows only by what fits, so the subtraction cannot go below zero, while a sum
    // could overflow. With 100 bytes left, a line of 100 goes in and one of 101 ends the log.
    if (bytes <= kLargestRunLines - linesWritten) {
        linesWritten += bytes;
        return true;
    }
    const std::string stamp = timeStamp(Platform::localTime());
    std::fwrite(stamp.data(), 1, stamp.size(), file);
    std::fwrite(kFullLine.data(), 1, kFullLine.size(), file);
    // From here even a short line that would still fit is dropped, so the notice stays the last
    // line and appears once per open().
    full = true;
    return false;
}

// Header and footer run at start-up and exit, when no other thread writes.
void Log::appendUnlocked(const std::string& text)
{
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "a+");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace Core

void logError(const std::string& title, const std::string& text)
{
    Core::Log::instance().error(title, text);
}

void logError(const std::string& text)
{
    Core::Log::instance().error(text);
}

void logMessage(const std::string& text)
{
    Core::Log::instance().write(text);
}

void showErrorBox(const std::string& caption, const std::string& text)
{
    // Logged first, so the record exists before the box is asked for.
    logError(caption, text);
    // The error line above already records it when no box can be shown.
    Platform::showMessageBox(caption, text, Platform::MessageBoxIcon::Error, false);
}

void showErrorBox(const std::string& text)
{
    showErrorBox("Error!", text);
}
