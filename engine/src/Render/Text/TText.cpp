/*
 * Turns a marked-up source string into styled, wrapped lines and draws them as a block aligned to
 * a point. A layout replaces the markers in a copy of the source, cuts the copy at line breaks and
 * places the parsed runs, opening new lines for what does not fit. A changed variable only marks
 * the text dirty; drawing, measuring or reading it rebuilds first, so several changes between two
 * uses cost one layout. Values are cached in localVars, where they win over a fresh read until
 * cleared. Texts showing variables register with the process-wide directory, if one is installed
 * by then.
 */
#include "Render/Text/TText.h"

#include <algorithm>
#include <tinyxml.h>

#include "Core/Util/Log.h"
#include "Core/Util/Utf8.h"
#include "Render/Text/Font.h"
#include "Render/Text/TextMarkup.h"

namespace {

// Not owned: install only stores the pointer, so the directory has to stay alive until another one
// or null is installed.
TextDirectory* textDirectory = nullptr;

// Pieces between "\n": empty lines kept, none after a final "\n".
std::vector<std::string> splitAtLineBreaks(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "a\n\nb" gives "a", "" and "b". After the last piece start is one past the size, which ends
    // the loop; after a final "\n" it equals the size, so no empty piece follows.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

int countSpaces(const std::string& text)
{
    int count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t before = at;
        const std::uint32_t code = utf8::nextCodePoint(text, at);
        // A decoder that does not advance would keep this loop running forever, so the count stops
        // there.
        if (at == before)
            break;
        if (Render::isSpaceCharacter(code))
            ++count;
    }
    return count;
}

// The element must not be null. A missing child or value reads as an empty string.
std::string firstChildValue(const TiXmlElement* element)
{
    const TiXmlNode* child = element->FirstChild();
    return child && child->Value() ? std::string(child->Value()) : std::string();
}

} // namespace

// ---- TextDirectory ----------------------------------------------------------------------------

void TextDirectory::install(TextDirectory* directory)
{
    textDirectory = directory;
}

TextDirectory* TextDirectory::installed()
{
    return textDirectory;
}

TText* TextDirectory::findText(const std::string& id)
{
    // Callers have to handle null, which substituteMarkers does by inserting nothing.
    if (textDirectory)
        return textDirectory->getText(id);
    logError("ERROR", "Not found text: " + id);
    return nullptr;
}

// ---- TText ------------------------------------------------------------------------------------

TText::TText() = default;

TText::TText(const std::string& text, const std::string& attributes, const TextStyle* base)
    : TElement(base ? *base : TextStyle())
    , source(trimWhiteSpace(text))
{
    // Applied before the layout, because the wrap width and alignment may come from the
    // attributes.
    if (!attributes.empty())
        TextStyle::readAttributes(attributes, style);
    layOut();
    // Whether the text shows variables is known only once the layout has replaced the markers.
    if (usesVariables)
        registerForUpdates();
}

TText::TText(const TiXmlElement* element)
{
    if (!element)
        return;
    TextStyle::readXml(style, element);
    // When "line" children exist, the element's own text is ignored.
    const TiXmlElement* line = element->FirstChildElement("line");
    if (line) {
        for (; line; line = line->NextSiblingElement("line")) {
            // Each line starts from a fresh copy of the text's style, so one line's attributes do
            // not leak into the next.
            TextStyle lineStyle = style;
            TextStyle::readXml(lineStyle, line);
            std::string text = firstChildValue(line);
            source += text;
            // Replaced in the local copy only; source keeps the markers so that later layouts can
            // read new values.
            if (substituteMarkers(text, localVars))
                usesVariables = true;
            addLine(text, "", &lineStyle);
        }
    } else {
        source = trimWhiteSpace(firstChildValue(element));
        std::string text = source;
        usesVariables = substituteMarkers(text, localVars);
        addLine(text, "", &style);  // one line: "\n" is split only when laid out again
    }
    if (usesVariables) {
        registerForUpdates();
        // Forgets the values just read and marks the text dirty, so its first use reads them
        // again. Inside a constructor this call reaches TText's own Update, even for a derived
        // class.
        Update();
    }
}

// A copy takes the laid-out lines, the source and the variable values they were built with, so
// that it follows later variable changes like the original (a copy without the values would
// ignore setVariable until the next Update).
TText::TText(const TText& other)
    : TElement(other.style)
    , lines(other.lines)
    , source(other.source)
    , localVars(other.localVars)
    , usesVariables(other.usesVariables)
    , dirty(other.dirty)
{
    // The registered flag is not copied: the directory knows texts by address, so the copy has to
    // enter itself.
    if (usesVariables)
        registerForUpdates();
}

TText& TText::operator=(const TText& other)
{
    if (this == &other)
        return *this;
    lines.clear();
    localVars.clear();
    style = other.style;
    lines = other.lines;
    source = other.source;
    localVars = other.localVars;
    dirty = other.dirty;
    usesVariables = other.usesVariables;
    // An existing registration of the target stays, even if the new content shows no variables;
    // Update then returns early.
    if (usesVariables)
        registerForUpdates();
    return *this;
}

TText::~TText()
{
    if (registered && textDirectory)
        textDirectory->unregisterText(this);
}

void TText::registerForUpdates()
{
    // Without a directory the flag stays false, so a later call can still register.
    if (registered || !textDirectory)
        return;
    textDirectory->registerText(this);
    registered = true;
}

void TText::setText(const std::string& text)
{
    source = text;
    // Values cached for the old source are dropped, so the new one reads its variables afresh.
    localVars.clear();
    dirty = true;
    Rebuild();
}

void TText::setVariable(const std::string& name, const std::string& value)
{
    // Before a pending layout it is not yet known which names will be shown, so any value is kept.
    // A clean text accepts only names it has cached, and ignores the rest without a rebuild.
    if (dirty) {
        localVars[name] = value;
    } else if (usesVariables && localVars.count(name)) {
        localVars[name] = value;
        dirty = true;
    }
}

void TText::Update()
{
    if (!usesVariables)
        return;
    // Cached values win during substitution, so without this the next layout would show the old
    // ones again.
    localVars.clear();
    dirty = true;
}

void TText::Rebuild()
{
    if (dirty)
        layOut();
}

void TText::layOut()
{
    dirty = false;
    lines.clear();
    std::string text = source;
    // Fills localVars with each variable read, which is how setVariable later recognises the names
    // shown here.
    usesVariables = substituteMarkers(text, localVars);
    for (const std::string& piece : splitAtLineBreaks(text))
        addLine(piece, "", &style);
    // An empty source still gives one empty line in the text's style.
    if (lines.empty())
        lines.emplace_back("", "", &style);
    if (style.align == TEXT_ALIGN_WIDTH)
        justify();
}

void TText::addLine(const std::string& line, const std::string& attributes, const TextStyle* base)
{
    // Without a base the first line's style is used, or the defaults when there are no lines yet.
    // It is copied before a line is appended, since growing the vector may move the lines.
    TextStyle lineStyle = base ? *base : (lines.empty() ? TextStyle() : lines.front().getStyle());
    TextStyle::readAttributes(attributes, lineStyle);

    const std::vector<StyleRun> runs = parseStyleRuns(trimWhiteSpace(line));
    lines.emplace_back("", "", &lineStyle);
    for (const StyleRun& run : runs) {
        std::string remainder;
        bool placed = lines.back().addRun(run.text, run.attributes, lineStyle, remainder);
        // The rest of a run that did not fit goes on new lines; blanks left over start none.
        while (!placed && !(remainder = trimWhiteSpace(remainder)).empty()) {
            lines.emplace_back("", "", &lineStyle);
            std::string rest;
            placed = lines.back().addRun(remainder, run.attributes, lineStyle, rest);
            remainder = std::move(rest);
        }
    }
}

void TText::justify()
{
    if (style.align != TEXT_ALIGN_WIDTH || style.width <= 0)
        return;
    // The last line of the block keeps its natural spacing; a line ended by "\n" earlier in the
    // block is stretched too. Writing i + 1 avoids unsigned wraparound when there are no lines.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const int spaces = countSpaces(lines[i].getText());
        if (spaces == 0)
            continue;
        // Integer division leaves a remainder unfilled: width 300, a line of 280 and 3 spaces give
        // 6 per space, 2 units short.
        const int extra = (style.width - lines[i].getSize().x) / spaces;
        // Kept in 8 bits: a gap too wide for that is filled as far as it goes instead of wrapping
        // around to a negative spacing.
        lines[i].setExtraSpace(std::clamp(extra, -128, 127));
    }
}

void TText::ReplaceStyle(const TextStyle& from, const TextStyle& to)
{
    for (TLine& line : lines)
        line.ReplaceStyle(from, to);
    TElement::ReplaceStyle(from, to);
    // Rebuild does nothing on a clean text, so the flag is needed to get a layout with the new
    // style.
    dirty = true;
    Rebuild();
}

IPoint TText::getSize()
{
    Rebuild();
    int width = 0;
    // Summed in 64 bits and clamped on return, so very many lines cannot overflow int.
    long long height = 0;
    for (TLine& line : lines) {
        const IPoint size = line.getSize();
        width = std::max(width, size.x);
        height += size.y;
    }
    return IPoint(width, int(std::clamp<long long>(height, INT32_MIN, INT32_MAX)));
}

std::string TText::getText()
{
    Rebuild();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i].getText();
    }
    return text;
}

void TText::Draw(float x, float y)
{
    Rebuild();
    const IPoint size = getSize();
    // y grows upwards and each line is drawn at its lower edge. Two lines of 20 centred on y = 100
    // start from top = 120 and are drawn at 100 and 80, filling 80 to 120.
    float top = y;
    if (style.valign == TEXT_VALIGN_CENTER)
        top = y + float(size.y / 2);
    else if (style.valign == TEXT_VALIGN_BOTTOM)
        top = y + float(size.y);
    for (TLine& line : lines) {
        const IPoint lineSize = line.getSize();
        float left = x;
        if (style.align == TEXT_ALIGN_RIGHT)
            left = x - float(lineSize.x);
        else if (style.align == TEXT_ALIGN_CENTER)
            left = x - float(lineSize.x / 2);
        top -= float(lineSize.y);
        line.Draw(left, top);
    }
}
