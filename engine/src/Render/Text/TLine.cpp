/*
 * Builds one line of rich text out of styled words, breaking runs at a wrap width. The layout
 * feeds runs to addRun; a false result hands back the text that did not fit, which the caller must
 * add to another line. Drawing and measuring both go by the words' own sizes, so the words sit
 * side by side without a separate position being stored.
 */
#include "Render/Text/TLine.h"

#include <algorithm>
#include <cmath>

#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Utf8.h"
#include "Render/Text/FontDraw.h"
#include "Render/Text/TextMarkup.h"

namespace {

// Where the piece of a run that starts at `from` ends: after the next character when the
// language has no spaces, else at the next space after `from` (or the end).
std::size_t nextBreak(const std::string& text, std::size_t from, bool ignoreSpaces)
{
    if (ignoreSpaces) {
        std::size_t at = from;
        utf8::nextCodePoint(text, at);
        // If nothing could be decoded, the rest of the text is taken as one piece.
        return at > from ? at : text.size();
    }
    // Later pieces begin with the space they were split at, so the search starts one past it;
    // otherwise it would find the same space again. "ab cd" splits into "ab" and " cd".
    const std::size_t space = text.find(' ', from + 1);
    return space == std::string::npos ? text.size() : space;
}

} // namespace

TLine::TLine(const std::string& text, const std::string& attributes, const TextStyle* base)
    : TElement(base ? *base : TextStyle())
{
    // The attributes must be applied before the words are made, because the words take this style
    // as their base.
    if (!attributes.empty())
        TextStyle::readAttributes(attributes, style);
    for (const StyleRun& run : parseStyleRuns(text))
        words.emplace_back(run.text, run.attributes, &style);
}

void TLine::Draw(float x, float y)
{
    for (TWord& word : words) {
        word.Draw(x, y);
        x += float(word.getSize().x);
    }
}

void TLine::ReplaceStyle(const TextStyle& from, const TextStyle& to)
{
    for (TWord& word : words)
        word.ReplaceStyle(from, to);
    TElement::ReplaceStyle(from, to);
}

IPoint TLine::size() const
{
    // A line without words keeps the font's height, so a blank line still takes up room.
    if (words.empty())
        return IPoint(0, getFontHeight());
    long long width = 0;
    int height = words.front().size().y;
    for (const TWord& word : words) {
        width += word.size().x;
        height = std::max(height, word.size().y);
    }
    return IPoint(Render::truncateToInt(double(width)), height);
}

void TLine::Update()
{
    for (TWord& word : words)
        word.Update();
}

bool TLine::addRun(const std::string& text, const std::string& attributes, const TextStyle& base,
                   std::string& remainder)
{
    TextStyle runStyle = base;
    TextStyle::readAttributes(attributes, runStyle);

    // A width of 0 means no wrapping.
    if (runStyle.width == 0) {
        if (!text.empty())
            words.emplace_back(text, "", &runStyle);
        return true;
    }

    const bool ignoreSpaces = Core::LocaleSettings::getIgnoreSpaces();
    const bool punctuation = attributes == punctuationAttributes;
    // Measured once, since no word is added before the loop is left.
    const long long lineWidth = getSize().x;
    long long used = 0;
    std::size_t i = 0;
    do {
        const std::size_t next = nextBreak(text, i, ignoreSpaces);
        const std::string piece = text.substr(i, next - i);
        used += (long long)std::floor(double(Render::getStringWidthForStyle(piece, runStyle)) * runStyle.xScale);
        if (punctuation)
            break;  // punctuation stays with the text before it, even when it overflows
        // With width 100, a line already 60 wide and pieces "ab" of 20 and " cd" of 30, the first
        // reaches 80 and the second 110. So "ab" becomes a word and "cd" is the remainder.
        if (runStyle.width < lineWidth + used) {
            if (i > 0) {
                words.emplace_back(text.substr(0, i), "", &runStyle);
                remainder = text.substr(ignoreSpaces ? i : i + 1);  // the space broken at is dropped
                return false;
            }
            // Not even the first piece fits beside the existing words, so the whole run moves on.
            if (!words.empty()) {
                remainder = text;
                return false;
            }
            // A piece wider than the whole width keeps this (empty) line to itself.
        }
        i = next;
    } while (i + 1 < text.size());

    words.emplace_back(text, "", &runStyle);
    return true;
}

void TLine::setExtraSpace(int value)
{
    extraSpace = static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
    for (TWord& word : words)
        word.setExtraSpace(value);
}

std::string TLine::getText() const
{
    std::string text;
    for (const TWord& word : words)
        text += word.getText();
    return text;
}
