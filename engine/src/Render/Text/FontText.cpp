/*
 * Turns UTF-8 text into glyph quads, measures it and groups the digits of its numbers.
 * buildGlyphVertices moves a pen through the decoded characters and overwrites one shared vertex
 * array, glyph count and last width, so a result must be used or copied before the next string is
 * built. measureString walks the text in a similar way but leaves that shared state alone. It also
 * groups numbers itself, while buildGlyphVertices takes the text as given and relies on
 * formatNumbers having been called first.
 */
#include "Render/Text/FontText.h"
#include "Render/Text/FontDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Core/Util/Log.h"
#include "Core/Util/Utf8.h"
#include "Render/Text/Font.h"

namespace Render {

namespace {

constexpr std::uint32_t narrowNoBreakSpace = 8239;
// The UTF-8 bytes of code point 8239 above; the two constants must change together.
const char* const narrowNoBreakSpaceUtf8 = "\xE2\x80\xAF";
const char decimalPoint = '.';

// One array for every string: nothing is allocated per string drawn.
std::array<Vertex2D, maxGlyphsPerString * 6> glyphVertices;
int glyphCount = 0;
int lastStringWidth = 0;

// Doubles as the switch for grouping: empty means off.
std::string digitGroupSeparator;

// What a space character advances, the narrow no-break space keeping only the share of a space its
// font asks for: with spaceCoeff 0 it takes back just the extra space width.
long long spaceAdvance(const Font& font, std::uint32_t code)
{
    const long long plain = (long long)font.spaceWidth + font.track;
    long long extra = getExtraSpaceWidth();
    if (code == narrowNoBreakSpace) {
        const double kept = std::clamp(1.0 - double(font.spaceCoeff), 0.0, 1.0);
        // This replaces the extra space width instead of adding to it. With spaceWidth 8, track 1,
        // extra 2 and spaceCoeff 0.25, it is -(11 * 0.75) truncated to -8, so the space advances 9
        // - 8 = 1.
        extra = -(long long)std::trunc(double(plain + getExtraSpaceWidth()) * kept);
    }
    return plain + extra;
}

void emitQuad(Vertex2D* out, const Font& font, const Glyph& glyph, long long pen, std::uint32_t argb)
{
    const float s = font.scale;
    const float left = float(pen) * s;
    const float right = float(pen + glyph.B) * s;
    // The font's height excludes the vertical margins, so yOffset is added at both ends to cover
    // the whole cell. Height 20, yOffset 2 and scale 0.5 give a quad from -1 to 11.
    const float bottom = float(-font.yOffset) * s;
    const float top = float((long long)font.height + font.yOffset) * s;
    const Vertex2D bottomLeft(left, bottom, 0.0f, argb, glyph.u1, glyph.v1);
    const Vertex2D bottomRight(right, bottom, 0.0f, argb, glyph.u2, glyph.v1);
    const Vertex2D topLeft(left, top, 0.0f, argb, glyph.u1, glyph.v2);
    const Vertex2D topRight(right, top, 0.0f, argb, glyph.u2, glyph.v2);
    // getGlyphCorners picks entries 0, 1, 2 and 5 by position, so this order cannot change without
    // changing it too.
    out[0] = bottomLeft;
    out[1] = bottomRight;
    out[2] = topLeft;
    out[3] = topLeft;
    out[4] = bottomRight;
    out[5] = topRight;
}

// Byte ranges of the number runs (number characters are single bytes), with character positions.
struct NumberRun
{
    std::size_t firstByte, endByte;
    std::size_t firstChar, endChar;
};

std::vector<NumberRun> numberRuns(const std::string& text, bool skipBraces)
{
    std::vector<NumberRun> runs;
    bool inRun = false;
    bool inBraces = false;
    std::size_t byte = 0;
    std::size_t character = 0;
    while (byte < text.size()) {
        const std::size_t at = byte;
        const std::uint32_t code = utf8::nextCodePoint(text, byte);
        if (byte == at)
            break;  // nothing more can be decoded
        bool number = false;
        if (skipBraces && inBraces) {
            // The first closing brace ends the skipping, whatever was opened in between; without
            // one, the rest of the text is passed over.
            inBraces = code != '}';
        } else if (skipBraces && code == '{') {
            inBraces = true;
        } else {
            number = isNumberCharacter(code);
        }
        // The run starts out empty and is extended over this same character just below. In "é12"
        // the run covers bytes 2 to 4 but characters 1 to 3, because the accented letter takes two
        // bytes.
        if (number && !inRun)
            runs.push_back({at, at, character, character});
        if (number) {
            runs.back().endByte = byte;
            runs.back().endChar = character + 1;
        }
        inRun = number;
        ++character;
    }
    return runs;
}

} // namespace

int buildGlyphVertices(const Font& font, const std::string& text, std::uint32_t argb)
{
    // Reset before anything else, so that an empty text leaves no glyphs from the previous string.
    glyphCount = 0;
    long long pen = 0;
    std::size_t byte = 0;
    while (byte < text.size()) {
        const std::size_t at = byte;
        const std::uint32_t code = utf8::nextCodePoint(text, byte);
        if (byte == at)
            break;
        if (isSpaceCharacter(code)) {
            // Spaces only move the pen; they emit no quad and do not count towards the glyph
            // limit.
            pen += spaceAdvance(font, code);
            continue;
        }
        const Glyph* glyph = font.findGlyph(code & 0xFFFF);
        if (!glyph)
            continue;
        // Tested before writing, since the array ends after maxGlyphsPerString * 6 vertices. The
        // width then covers only the part of the text reached so far.
        if (glyphCount == maxGlyphsPerString) {
            logError("String is too long", text);
            break;
        }
        pen += glyph->A;
        emitQuad(&glyphVertices[std::size_t(glyphCount) * 6], font, *glyph, pen, argb);
        ++glyphCount;
        // With A 1, B 8, C 1 and track 2, the quad spans 1 to 9 and the next glyph starts from 12.
        // If the text ends there, the track is taken off again and the width is 10.
        pen += (long long)glyph->B + glyph->C + font.track;
    }
    if (pen > 0)
        pen -= font.track;
    lastStringWidth = truncateToInt(double(pen) * font.scale);
    return lastStringWidth;
}

const Vertex2D* getGlyphVertices()
{
    return glyphVertices.data();
}

int getGlyphCount()
{
    return glyphCount;
}

void getGlyphCorners(int glyph, Vertex2D corners[4])
{
    // emitQuad's order: left-bottom, right-bottom, left-top, left-top, right-bottom, right-top.
    const Vertex2D* six = &glyphVertices.at(std::size_t(glyph) * 6);
    // Entries 3 and 4 repeat corners 2 and 1 for the second triangle and are left out. The bounds
    // check covers the whole array, not the current count, so an index past the count reads
    // vertices of an earlier string.
    corners[0] = six[0];
    corners[1] = six[1];
    corners[2] = six[2];
    corners[3] = six[5];
}

int getLastStringWidth()
{
    return lastStringWidth;
}

// Unlike buildGlyphVertices, this keeps the track after the last glyph and has no glyph limit, so
// the two widths can differ for the same text.
float measureString(const std::string& text, const Font* font)
{
    if (!font)
        return 0.0f;
    const bool grouping = isDigitGroupingEnabled();
    const std::string shown = grouping ? formatNumbers(text, false) : text;
    long long width = 0;
    std::size_t byte = 0;
    while (byte < shown.size()) {
        const std::size_t at = byte;
        const std::uint32_t code = utf8::nextCodePoint(shown, byte);
        if (byte == at)
            break;
        if (isSpaceCharacter(code)) {
            // The narrow space is only narrowed where grouping puts it.
            width += grouping ? spaceAdvance(*font, code) : spaceAdvance(*font, ' ');
        } else if (const Glyph* glyph = font->findGlyph(code & 0xFFFF)) {
            width += (long long)glyph->A + glyph->B + glyph->C + font->track;
        }
    }
    return float(double(width) * font->scale);
}

int getStringWidth(const std::string& text)
{
    return truncateToInt(measureString(text, getCurrentFont()));
}

void setDigitGroupSeparator(const std::string& separator)
{
    digitGroupSeparator = separator == " " ? std::string(narrowNoBreakSpaceUtf8) : separator;
}

const std::string& getDigitGroupSeparator()
{
    return digitGroupSeparator;
}

bool isDigitGroupingEnabled()
{
    return !digitGroupSeparator.empty();
}

bool isNumberCharacter(std::uint32_t code)
{
    // A full stop ending a sentence is therefore a run of its own; groupDigits returns it
    // unchanged.
    return (code >= '0' && code <= '9') || code == std::uint32_t(decimalPoint);
}

std::vector<std::pair<std::size_t, std::size_t>> findNumberRuns(const std::string& text, bool skipBraces)
{
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (const NumberRun& run : numberRuns(text, skipBraces))
        result.emplace_back(run.firstChar, run.endChar);
    return result;
}

std::string groupDigits(const std::string& number)
{
    std::string grouped = number;
    const std::size_t point = number.find(decimalPoint);
    const std::size_t integerEnd = point == std::string::npos ? number.size() : point;
    // Working leftwards keeps the remaining insert positions valid. For "1234567.89" the separator
    // goes in at 4 and then at 1; the loop stops there, so none is put in front of the first
    // digit.
    for (std::size_t at = integerEnd; at > 3;) {
        at -= 3;
        grouped.insert(at, digitGroupSeparator);
    }
    return grouped;
}

std::string formatNumbers(const std::string& text, bool skipBraces)
{
    if (!isDigitGroupingEnabled())
        return text;
    std::string result = text;
    const std::vector<NumberRun> runs = numberRuns(text, skipBraces);
    // Last run first, so that the positions of the earlier runs stay valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const std::size_t length = run->endByte - run->firstByte;
        result.replace(run->firstByte, length, groupDigits(text.substr(run->firstByte, length)));
    }
    return result;
}

} // namespace Render
