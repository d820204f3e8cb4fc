/*
 * Walks a fixed table of file versions, keeps the last row that passes and packs the result into
 * one number, which the start-up check compares with a limit. CheckDirectXVersion calls
 * GetDirectXVersion, which calls GetDirectXVersionFromFiles; the provider is handed down the whole
 * way, so no file is read here directly. With the provider from openGLFileVersions no table row
 * passes, and the answer rests on the d3d9.dll question after the loop: 9.0 or 0.0.
 */
#include "Shell/GraphicsCheck.h"

#include "Core/Util/Log.h"
#include "Platform/GLContext.h"

#include <cctype>
#include <cstdio>

namespace {

// One step of the table: a file at or above the threshold proves at least this version. Rows must
// stay in ascending order of version, because the last one that passes decides the result.
struct VersionRow
{
    const char* file;
    FileVersion minimum;        // for every major version when majorFive is 0
    FileVersion majorFive;      // threshold when the file's major version is 5; then minimum is major 4's
    int major;
    int minor;
    char letter;
};

// Later rows that pass overwrite earlier ones.
const VersionRow kRows[] = {
    {"\\ddraw.dll", makeFileVersion(4, 2, 0, 95), 0, 1, 0, ' '},
    {"\\ddraw.dll", makeFileVersion(4, 3, 0, 1096), 0, 2, 0, ' '},
    {"\\ddraw.dll", makeFileVersion(4, 4, 0, 68), 0, 3, 0, ' '},
    {"\\d3drg8x.dll", makeFileVersion(4, 4, 0, 70), 0, 3, 0, 'a'},
    {"\\ddraw.dll", makeFileVersion(4, 5, 0, 155), 0, 5, 0, ' '},
    {"\\ddraw.dll", makeFileVersion(4, 6, 0, 318), 0, 6, 0, ' '},
    {"\\ddraw.dll", makeFileVersion(4, 6, 0, 436), 0, 6, 1, ' '},
    {"\\dplayx.dll", makeFileVersion(4, 6, 3, 518), 0, 6, 1, 'a'},
    {"\\ddraw.dll", makeFileVersion(4, 7, 0, 700), 0, 7, 0, ' '},
    {"\\dinput.dll", makeFileVersion(4, 7, 0, 716), 0, 7, 0, 'a'},
    {"\\ddraw.dll", makeFileVersion(4, 8, 0, 400), makeFileVersion(5, 1, 2258, 400), 8, 0, ' '},
    {"\\d3d8.dll", makeFileVersion(4, 8, 1, 881), makeFileVersion(5, 1, 2600, 881), 8, 1, ' '},
    {"\\d3d8.dll", makeFileVersion(4, 8, 1, 901), makeFileVersion(5, 1, 2600, 901), 8, 1, 'a'},
    {"\\mpg2splt.ax", makeFileVersion(6, 3, 1, 885), 0, 8, 1, 'b'},
    {"\\dpnet.dll", makeFileVersion(4, 9, 0, 134), makeFileVersion(5, 2, 3677, 134), 8, 2, ' '},
};

bool rowPasses(const VersionRow& row, FileVersion version)
{
    // One threshold serves every major version here, so a 5.x file passes any 4.x minimum.
    if (row.majorFive == 0)
        return CompareFileVersions(version, row.minimum) >= 0;
    // The file's own major version chooses the threshold; any other major version fails.
    switch (version >> 48) {
    case 4: return CompareFileVersions(version, row.minimum) >= 0;
    case 5: return CompareFileVersions(version, row.majorFive) >= 0;
    default: return false;
    }
}

} // namespace

int CompareFileVersions(FileVersion first, FileVersion second)
{
    return first < second ? -1 : (first > second ? 1 : 0);
}

int GetDirectXVersionFromFiles(const FileVersionProvider& files, int& major, int& minor, char& letter)
{
    major = 0;
    minor = 0;
    letter = ' ';
    for (const VersionRow& row : kRows) {
        FileVersion version = 0;
        if (files(row.file, version) && rowPasses(row, version)) {
            major = row.major;
            minor = row.minor;
            letter = row.letter;
        }
    }
    FileVersion version = 0;
    // The file's presence is enough: its version is not compared, and 9.0 replaces whatever the
    // table found.
    if (files("\\d3d9.dll", version)) {
        major = 9;
        minor = 0;
        letter = ' ';
    }
    return 0;
}

int GetDirectXVersion(const FileVersionProvider& files, std::uint32_t& number, char* text, int textLength)
{
    number = 0;
    if (text && textLength > 0)
        text[0] = '\0';
    int major = 0;
    int minor = 0;
    char letter = ' ';
    GetDirectXVersionFromFiles(files, major, minor, letter);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const std::uint32_t letterNumber = lower >= 'a' && lower <= 'z' ? std::uint32_t(lower - 'a' + 1) : 0;
    // 8.1a becomes 0x80000 + 0x100 + 1 = 0x80101, so a later letter, minor or major version always
    // gives a larger number.
    number = std::uint32_t(major) << 16 | std::uint32_t(minor) << 8 | letterNumber;
    if (text && textLength > 0) {
        if (letter == ' ')
            std::snprintf(text, std::size_t(textLength), "%d.%d", major, minor);
        else
            std::snprintf(text, std::size_t(textLength), "%d.%d%c", major, minor, letter);
    }
    return 0;
}

bool CheckDirectXVersion(const FileVersionProvider& files)
{
    std::uint32_t number = 0;
    char text[10];
    // 8.0 packs to 0x80000, the first number above the limit. If no file answered, the number is 0
    // and the error box appears.
    if (GetDirectXVersion(files, number, text, sizeof text) == 0 && number > 0x7FFFF)
        return true;
    showErrorBox("OpenGL Version:", "Required OpenGL 3.3 or later");
    return false;
}

FileVersionProvider openGLFileVersions()
{
    // The context is tried once, here; the returned provider keeps the answer and does not try
    // again at each question.
    const bool available = Platform::GLContext::coreContextAvailable();
    return [available](const std::string& file, FileVersion& version) {
        if (!available || file != "\\d3d9.dll")
            return false;
        version = makeFileVersion(9, 0, 0, 0);
        return true;
    };
}
