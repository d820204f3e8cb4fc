/*
 * Reads a font's text description into line metrics and glyph records. readDescriptionFile loads
 * the text and readDescription splits it into lines, takes the header values by line position,
 * parses one glyph per following line and then converts the measures. Wrong glyph lines are logged
 * and reading goes on, so a damaged file still gives a description.
 */
#include "Render/Text/FontDescription.h"

#include <cctype>
#include <climits>

#include "Core/Files/FileStream.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"

namespace Render {

namespace {

const char* const glyphLineFormat = "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d; ";
const int headerLineCount = 6;

// Accepts both "\n" and "\r\n". Empty lines inside the text are kept, because header and glyph
// lines are found by index; a final line break adds no extra line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// "label = 12": the text after the label, read as the data formats read integers.
int headerValue(const std::vector<std::string>& lines, std::size_t index, const std::string& label)
{
    // A header that ends early reads as 0 for the values it lacks.
    if (index >= lines.size())
        return 0;
    std::string value = lines[index];
    stripPrefix(value, label);
    return stringToInt(value);
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// scanf's "%d": blanks, an optional sign, at least one digit; saturates instead of overflowing.
bool scanInt(const std::string& text, std::size_t& at, int& value)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    std::size_t position = at;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    if (position >= text.size() || !std::isdigit(static_cast<unsigned char>(text[position])))
        return false;
    long long number = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
        // Digits past the int range are still consumed but no longer added. The last addition
        // starts from at most INT_MAX, so the number stays well inside long long before it is
        // clamped.
        if (number <= INT_MAX)
            number = number * 10 + (text[position] - '0');
        ++position;
    }
    if (negative)
        number = -number;
    value = number > INT_MAX ? INT_MAX : (number < INT_MIN ? INT_MIN : int(number));
    // The position moves only on success; a failed scan leaves both it and the value as they were.
    at = position;
    return true;
}

// The numbers come from the file: arithmetic on them saturates instead of overflowing.
int saturate(long long value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : int(value));
}

void reportWrongLine(const std::string& path, std::size_t index)
{
    logError("Font \"" + path + "\". Char coordinates definition at line " + std::to_string(index) + " is wrong.");
}

} // namespace

// Walks the format beside the line and returns how many numbers were read, 0 to 6. A space in the
// format matches any run of blanks, even none. "char = 65; A = 1; B = x" returns 2 and leaves the
// other fields alone. Text after the sixth number is not checked.
int FontDescription::parseGlyphLine(const std::string& line, GlyphLine& glyph)
{
    int* const fields[] = {&glyph.character, &glyph.A, &glyph.B, &glyph.C, &glyph.x, &glyph.y};
    int read = 0;
    std::size_t at = 0;
    for (const char* f = glyphLineFormat; *f && read < 6; ++f) {
        if (*f == ' ') {
            while (at < line.size() && isBlank(line[at]))
                ++at;
        } else if (f[0] == '%' && f[1] == 'd') {
            if (!scanInt(line, at, *fields[read]))
                break;
            ++read;
            // Steps over the 'd'; the loop's own increment then passes to the next format
            // character.
            ++f;
        } else if (at < line.size() && line[at] == *f) {
            ++at;
        } else {
            break;
        }
    }
    return read;
}

void FontDescription::readDescription(const std::string& text, int bitmapHeight, const std::string& path)
{
    const std::vector<std::string> lines = splitLines(text);
    const int descent = headerValue(lines, 1, "descent = ");
    height = headerValue(lines, 2, "height = ");
    const int xOffset = headerValue(lines, 3, "xOffset = ");
    yOffset = headerValue(lines, 4, "yOffset = ");
    int count = headerValue(lines, 5, "numChars = ");

    // The count comes from the file: no more records than there are lines for them.
    const std::size_t available = lines.size() > std::size_t(headerLineCount) ? lines.size() - headerLineCount : 0;
    if (count < 0)
        count = 0;
    // With numChars = 100 and 40 lines left, 40 records are made and index 40, the first missing
    // one, is logged.
    if (std::size_t(count) > available) {
        reportWrongLine(path, available);
        count = int(available);
    }
    glyphLines.assign(std::size_t(count), GlyphLine());

    for (std::size_t i = 0; i < glyphLines.size(); ++i) {
        GlyphLine& glyph = glyphLines[i];
        // A wrong line keeps its record with the fields read so far, and the conversions below
        // apply to it as well.
        if (parseGlyphLine(lines[headerLineCount + i], glyph) < 6)
            reportWrongLine(path, i);
        // The cell widens by xOffset on both sides while A and C shrink to match, so A + B + C is
        // unchanged unless a value saturates: 1, 10, 1 with xOffset 2 becomes -1, 14, -1.
        glyph.A = saturate((long long)glyph.A - xOffset);
        glyph.C = saturate((long long)glyph.C - xOffset);
        glyph.B = saturate(glyph.B + 2LL * xOffset);
        // From the cell's position counted from the top to its bottom row counted from the bottom.
        const long long bottom = (long long)bitmapHeight - 2LL * yOffset - glyph.y - descent - 1;
        // A 256 high bitmap with yOffset 2, y 10 and descent 4 gives 237. A negative result is
        // clamped to row 0.
        glyph.y = bottom < 0 ? 0 : saturate(bottom);
    }

    // Taken off only now, as the file's height includes both margins: 24 with yOffset 2 leaves 20,
    // and a space of 5.
    height = saturate(height - 2LL * yOffset);
    spaceWidth = height / 4;
}

bool FontDescription::readDescriptionFile(const std::string& path, int bitmapHeight)
{
    Core::FileStream stream(path + ".txt", false);
    if (!stream.isOpen())
        return false;
    std::string text(stream.size(), '\0');
    // Cuts the buffer to the bytes actually read, so a short read leaves no trailing zero bytes to
    // parse.
    text.resize(stream.read(text.data(), text.size()));
    readDescription(text, bitmapHeight, path);
    return true;
}

} // namespace Render
