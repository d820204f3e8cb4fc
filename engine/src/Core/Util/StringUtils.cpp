/*
 * Cuts, joins, matches and converts byte strings without any state of its own, so each result
 * depends on the arguments alone. The two splitters differ on purpose: splitString works with one
 * whole separator and keeps empty pieces, while SplitString treats its delimiters as a set of
 * characters and swallows runs of them. The number readers do not report bad input, so callers
 * must check the text first where that matters.
 */
#include "Core/Util/StringUtils.h"

bool stripPrefix(std::string& text, const std::string& prefix)
{
    // compare clamps the range to the text's size, so a text shorter than the prefix just compares
    // unequal. An empty prefix matches and removes nothing.
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    text.erase(0, prefix.size());
    return true;
}

std::string normalizePath(const std::string& path)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        // Tested after the backslash has been turned, so mixed runs collapse as well: "a\/b" gives
        // "a/b".
        if (c == '/' && !result.empty() && result.back() == '/')
            continue;
        result += c;
    }
    return result;
}

std::string removeExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name: "v1.2/readme" stays whole, while
    // "a.tar.gz" gives "a.tar".
    if (slash != std::string::npos && slash > dot)
        return path;
    return path.substr(0, dot);
}

bool wildcardMatch(const std::string& pattern, const std::string& text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    while (true) {
        // The pattern's end is tested before the text's end, so both running out together is a
        // match. Past these two tests t is a valid index, and a closing star has its one
        // character.
        if (p == pattern.size())
            return t == text.size();
        if (t == text.size())
            return false;
        const char c = pattern[p];
        if (c == '?') {
            ++p;
            ++t;
        } else if (c != '*') {
            if (c != text[t])
                return false;
            ++p;
            ++t;
        } else {
            if (p + 1 == pattern.size())
                return true;
            // The star takes at least one character: look for the literal from t + 1 on.
            const std::size_t literalEnd = pattern.find_first_of("?*", p + 1);
            const std::string literal = pattern.substr(p + 1, literalEnd == std::string::npos
                                                                 ? std::string::npos
                                                                 : literalEnd - (p + 1));
            // For "a*b" on "axb" the star stands at t = 1, so "b" is sought from 2 and found
            // there; "ab" fails because the search starts past its "b". A star followed by another
            // wildcard has an empty literal, which is found at t + 1.
            const std::size_t found = text.find(literal, t + 1);
            if (found == std::string::npos)
                return false;
            t = found;
            ++p;
        }
    }
}

std::string trimChar(const std::string& text, char c)
{
    const std::size_t first = text.find_first_not_of(c);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(c);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitString(const std::string& text, const std::string& separator, bool trim)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // An empty separator would be found at position itself and never advance the loop below, so
    // the text is returned as one piece.
    if (separator.empty()) {
        pieces.push_back(trim ? trimChar(text, ' ') : text);
        return pieces;
    }
    std::size_t position = 0;
    // After a trailing separator position equals the size and the loop ends without an empty
    // piece: "a,,b," gives "a", "" and "b".
    while (position < text.size()) {
        const std::size_t found = text.find(separator, position);
        std::string piece = text.substr(position, found == std::string::npos ? std::string::npos : found - position);
        pieces.push_back(trim ? trimChar(piece, ' ') : piece);
        if (found == std::string::npos)
            break;
        position = found + separator.size();
    }
    return pieces;
}

std::vector<std::string> splitString(const std::string& text, char separator, bool trim)
{
    return splitString(text, std::string(1, separator), trim);
}

std::string indentLines(const std::string& text, const std::string& indent, bool skipFirst)
{
    std::string result = skipFirst ? std::string() : indent;
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        // An empty text still yields the indent alone unless skipFirst is set.
        if (text[i] == '\n' && i + 1 < text.size())
            result += indent;
    }
    return result;
}

std::string intToString(int n)
{
    return std::to_string(n);
}

// Unsigned arithmetic gives the 32-bit wrap-around without undefined behaviour.
int stringToInt(const std::string& text)
{
    if (text.empty())
        return 0;
    std::uint32_t value = 0;
    if (text[0] == '-') {
        // Digits are subtracted, not added and negated at the end: "-12" goes 0, -1, -12, and the
        // lowest int is reached directly. The leading-zero rule is not applied here, so "-007"
        // gives -7.
        for (std::size_t i = 1; i < text.size(); ++i)
            value = value * 10u - static_cast<std::uint32_t>(text[i] - '0');
        return static_cast<int>(value);
    }
    if (text[0] == '0')
        return 0;
    for (char c : text)
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    return static_cast<int>(value);
}

std::int64_t parseOctal(const std::string& text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] != '\0'; ++i) {
        // Leading blanks add nothing to the value: "  644" gives 420.
        const char c = text[i] == ' ' ? '0' : text[i];
        value = value * 8u + static_cast<std::uint64_t>(static_cast<std::int64_t>(c - '0'));
    }
    if (negative)
        value = 0u - value;
    return static_cast<std::int64_t>(value);
}

unsigned int parseHex(const std::string& text)
{
    unsigned int value = 0;
    for (char c : text) {
        unsigned int digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned int>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned int>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned int>(c - 'A' + 10);
        // Only the last eight digits remain in a 32-bit value, as earlier ones are shifted out.
        // "1F" gives 31.
        value = (value << 4) | digit;
    }
    return value;
}

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    std::size_t start = text.find_first_not_of(delimiters);
    if (start == std::string::npos)
        return;
    std::string rest = text.substr(start);
    for (;;) {
        const std::size_t delimiter = rest.find_first_of(delimiters);
        if (delimiter == std::string::npos)
            break;
        out.push_back(rest.substr(0, delimiter));
        // Removes the piece and one delimiter; the rest of the run goes below. When only
        // delimiters remain the loop stops with them still in rest, which keeps the final piece
        // from being added.
        rest.erase(0, delimiter + 1);
        const std::size_t next = rest.find_first_not_of(delimiters);
        if (next == std::string::npos)
            break;
        rest.erase(0, next);
    }
    // A lone trailing delimiter leaves an empty rest, which still counts as a piece.
    if (rest.find_first_of(delimiters) == std::string::npos)
        out.push_back(rest);
}
