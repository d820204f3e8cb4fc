#include "Render/Text/TextMarkup.h"

#include "Core/GameData/IGameInfo.h"
#include "Core/Util/Log.h"
#include "Render/Text/TText.h"

const char* const punctuationAttributes = "punctuation";

namespace {

const char* const punctuationCharacters = ",:;-.?!";
const char* const whiteSpace = " \t\n\v\f\r";

// The next brace at or after `from` that has no backslash right before it.
std::size_t findUnescaped(const std::string& line, char brace, std::size_t from)
{
    for (std::size_t at = from; at < line.size(); ++at) {
        if (line[at] == brace && (at == 0 || line[at - 1] != '\\'))
            return at;
    }
    return std::string::npos;
}

bool isBrace(char c)
{
    return c == '{' || c == '}';
}

// "\{" and "\}" lose their backslash. The first backslash that escapes no brace ends the scan.
void removeBraceEscapes(std::string& text)
{
    std::size_t at = text.find('\\');
    while (at != std::string::npos) {
        if (at + 1 >= text.size() || !isBrace(text[at + 1]))
            return;
        text.erase(at, 1);
        at = text.find('\\', at + 1);
    }
}

// Text outside style runs: every punctuation character becomes its own marked run. Done by
// splitting rather than by marking the text with braces and parsing it again: stray braces of an
// unclosed run (shown as plain text) would otherwise pair up with the markers, and a backslash
// before a punctuation mark would escape the marker's brace.
void addPlainText(const std::string& text, std::vector<StyleRun>& runs)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t mark = text.find_first_of(punctuationCharacters, start);
        const std::size_t end = mark == std::string::npos ? text.size() : mark;
        if (end > start)
            runs.push_back({"", text.substr(start, end - start)});
        if (mark == std::string::npos)
            break;
        runs.push_back({punctuationAttributes, std::string(1, text[mark])});
        start = mark + 1;
    }
}

std::string gameVariable(const std::string& name)
{
    IGameInfo* info = IGameInfo::instance();
    return info ? info->getString(name, "") : std::string();
}

// One marker pass: `marker`name`marker` replaced by what valueOf gives; a doubled marker stands
// for itself. Scanning goes on after an inserted value, so values are never read as markers.
template <class ValueOf>
bool replaceMarkers(std::string& text, char marker, ValueOf valueOf)
{
    bool replaced = false;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find(marker, from);
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find(marker, open + 1);
        if (close == std::string::npos)
            break;
        if (close == open + 1) {
            text.erase(close, 1);
            from = close;
            continue;
        }
        const std::string value = valueOf(text.substr(open + 1, close - open - 1), replaced);
        text.replace(open, close - open + 1, value);
        from = open + value.size() + 1;
    }
    return replaced;
}

} // namespace

bool findStyleRun(const std::string& line, std::size_t from, StyleRunBounds& bounds)
{
    bounds.open1 = findUnescaped(line, '{', from);
    if (bounds.open1 == std::string::npos)
        return false;
    bounds.close1 = findUnescaped(line, '}', bounds.open1 + 1);
    if (bounds.close1 != std::string::npos) {
        bounds.open2 = findUnescaped(line, '{', bounds.close1 + 1);
        if (bounds.open2 != std::string::npos) {
            bounds.close2 = findUnescaped(line, '}', bounds.open2 + 1);
            if (bounds.close2 != std::string::npos)
                return true;
        }
    }
    logError("ERROR", "syntax error in \"" + line + "\"");
    return false;
}

std::vector<StyleRun> parseStyleRuns(const std::string& line)
{
    std::vector<StyleRun> runs;
    std::size_t at = 0;
    StyleRunBounds bounds;
    while (findStyleRun(line, at, bounds)) {
        addPlainText(line.substr(at, bounds.open1 - at), runs);
        runs.push_back({line.substr(bounds.open1 + 1, bounds.close1 - bounds.open1 - 1),
                        line.substr(bounds.close1 + 1, bounds.open2 - bounds.close1 - 1)});
        at = bounds.close2 + 1;
    }
    addPlainText(line.substr(at), runs);
    for (StyleRun& run : runs)
        removeBraceEscapes(run.text);
    return runs;
}

bool substituteMarkers(std::string& text, std::map<std::string, std::string>& localVars)
{
    const bool variables = replaceMarkers(text, '#', [&localVars](const std::string& name, bool& used) {
        used = true;
        auto known = localVars.find(name);
        if (known != localVars.end())
            return known->second;
        const std::string value = gameVariable(name);
        localVars[name] = value;
        return value;
    });
    const bool textsWithVariables = replaceMarkers(text, '%', [](const std::string& id, bool& used) {
        const TText* inserted = TextDirectory::findText(id);
        if (!inserted)
            return std::string();
        if (inserted->usesGameVariables())
            used = true;
        return inserted->getSource();
    });
    return variables || textsWithVariables;
}

std::string trimWhiteSpace(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(whiteSpace);
    return text.substr(first, last - first + 1);
}
