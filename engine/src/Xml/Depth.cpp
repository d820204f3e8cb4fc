#include "Xml/Depth.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace Xml {

namespace {

constexpr std::size_t npos = DepthScan::npos;

// The text as both readers see it: it ends at its first zero byte, and every byte past the end
// reads as zero (Xml::TiXmlDocument pads what it parses with zeros, and a reader stops at one).
class Bytes
{
public:
    Bytes(const char* text, std::size_t length)
        : data(reinterpret_cast<const unsigned char*>(text)),
          size(text ? static_cast<std::size_t>(std::find(text, text + length, '\0') - text) : 0)
    {
    }
    unsigned char operator[](std::size_t at) const { return at < size ? data[at] : 0; }

private:
    const unsigned char* data;
    std::size_t size;
};

// Records the nesting as it changes and remembers the first element past the limit.
struct Nesting
{
    explicit Nesting(int limit) : limit(limit) {}

    // False once the element that starts at offset goes past the limit.
    bool enter(std::size_t offset)
    {
        ++level;
        result.depth = std::max(result.depth, level);
        if (level > limit) {
            result.tooDeepAt = offset;
            return false;
        }
        return true;
    }

    int limit;
    int level = 0;
    DepthScan result;
};

// --- TinyXML 2.6.2 ----------------------------------------------------------------------------------
// Each function mirrors the TinyXML function of the same purpose, position for position; npos
// stands for TinyXML's null pointer (an error, after which TinyXML parses nothing more). The fuzz
// target xml_depth checks the walk against the library itself.

class TinyXmlWalk
{
public:
    TinyXmlWalk(const Bytes& text, int encoding) : t(text), encoding(encoding) {}

    DepthScan run(int limit);

private:
    enum class Node { Declaration, Comment, CData, Unknown, Element };

    static bool isWhite(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
    static bool isAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool isAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    static int utf8Length(unsigned char c)
    {
        if (c < 0xC2)
            return 1;
        if (c < 0xE0)
            return 2;
        if (c < 0xF0)
            return 3;
        return c < 0xF5 ? 4 : 1;
    }
    // TinyXML's case-blind comparison: only ever of English words, so only ASCII letters matter.
    static int lower(unsigned char c) { return c < 128 ? std::tolower(c) : c; }

    std::size_t skipWhiteSpace(std::size_t p) const;
    bool equal(std::size_t p, const char* tag, bool ignoreCase) const;
    std::size_t readName(std::size_t p) const;
    std::size_t getEntity(std::size_t p) const;
    std::size_t getChar(std::size_t p) const;
    std::size_t readText(std::size_t p, const char* endTag) const;
    Node identify(std::size_t p) const;
    std::size_t parseAttribute(std::size_t p, std::string* value) const;
    std::size_t parseDeclaration(std::size_t p, std::string& encodingName) const;
    std::size_t skipComment(std::size_t p) const;
    std::size_t skipCData(std::size_t p) const;
    std::size_t skipUnknown(std::size_t p) const;
    // The start tag at p: npos on an error; opened says whether content follows (">", not "/>").
    std::size_t parseStartTag(std::size_t p, std::size_t& nameStart, std::size_t& nameEnd, bool& opened) const;
    std::string decodeUnknown(std::size_t from, std::size_t to) const;

    const Bytes& t;
    int encoding;
};

std::size_t TinyXmlWalk::skipWhiteSpace(std::size_t p) const
{
    if (p == npos || !t[p])
        return npos;
    if (encoding == TIXML_ENCODING_UTF8) {
        while (t[p]) {
            if (t[p] == 0xEF
                && ((t[p + 1] == 0xBB && t[p + 2] == 0xBF) || (t[p + 1] == 0xBF && (t[p + 2] == 0xBE || t[p + 2] == 0xBF)))) {
                p += 3;
                continue;
            }
            if (isWhite(t[p]))
                ++p;
            else
                break;
        }
    } else {
        while (t[p] && isWhite(t[p]))
            ++p;
    }
    return p;
}

bool TinyXmlWalk::equal(std::size_t p, const char* tag, bool ignoreCase) const
{
    if (p == npos || !t[p])
        return false;
    for (; *tag; ++tag, ++p) {
        const unsigned char c = t[p];
        if (!c)
            return false;
        const unsigned char wanted = static_cast<unsigned char>(*tag);
        if (ignoreCase ? lower(c) != lower(wanted) : c != wanted)
            return false;
    }
    return true;
}

std::size_t TinyXmlWalk::readName(std::size_t p) const
{
    if (p == npos || !t[p] || !(isAlpha(t[p]) || t[p] == '_'))
        return npos;
    while (t[p] && (isAlphaNum(t[p]) || t[p] == '_' || t[p] == '-' || t[p] == '.' || t[p] == ':'))
        ++p;
    return p;
}

std::size_t TinyXmlWalk::getEntity(std::size_t p) const
{
    if (t[p + 1] == '#' && t[p + 2]) {
        const bool hex = t[p + 2] == 'x';
        if (hex && !t[p + 3])
            return npos;
        // strchr: the first ';' before the end of the text.
        std::size_t semicolon = p + (hex ? 3 : 2);
        while (t[semicolon] && t[semicolon] != ';')
            ++semicolon;
        if (!t[semicolon])
            return npos;
        // Back from the ';' to the nearest 'x' (or '#'): only digits may lie between.
        for (std::size_t q = semicolon - 1; t[q] != (hex ? 'x' : '#'); --q) {
            const unsigned char c = t[q];
            const bool digit = hex ? std::isxdigit(c) != 0 : (c >= '0' && c <= '9');
            if (!digit)
                return npos;
        }
        return semicolon + 1;
    }
    static const char* const kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* entity : kEntities)
        if (equal(p, entity, false))
            return p + std::strlen(entity);
    return p + 1;
}

std::size_t TinyXmlWalk::getChar(std::size_t p) const
{
    const int length = encoding == TIXML_ENCODING_UTF8 ? utf8Length(t[p]) : 1;
    if (length == 1)
        return t[p] == '&' ? getEntity(p) : p + 1;
    return p + static_cast<std::size_t>(length); // over the end too: the padding stops it
}

// ReadText: the position after endTag, or npos on an error and at the end of the text (where
// every caller of ReadText stops).
std::size_t TinyXmlWalk::readText(std::size_t p, const char* endTag) const
{
    while (p != npos && t[p] && !equal(p, endTag, false))
        p = getChar(p);
    if (p == npos || !t[p])
        return npos;
    return p + std::strlen(endTag);
}

TinyXmlWalk::Node TinyXmlWalk::identify(std::size_t p) const
{
    if (equal(p, "<?xml", true))
        return Node::Declaration;
    if (equal(p, "<!--", false))
        return Node::Comment;
    if (equal(p, "<![CDATA[", false))
        return Node::CData;
    if (equal(p, "<!", false))
        return Node::Unknown;
    if (isAlpha(t[p + 1]) || t[p + 1] == '_')
        return Node::Element;
    return Node::Unknown;
}

// TiXmlAttribute::Parse; value (when given) receives the raw bytes of a quoted value.
std::size_t TinyXmlWalk::parseAttribute(std::size_t p, std::string* value) const
{
    p = skipWhiteSpace(p);
    if (p == npos || !t[p])
        return npos;
    p = readName(p);
    if (p == npos || !t[p])
        return npos;
    p = skipWhiteSpace(p);
    if (p == npos || t[p] != '=')
        return npos;
    p = skipWhiteSpace(p + 1);
    if (p == npos || !t[p])
        return npos;
    if (t[p] == '\'' || t[p] == '"') {
        const char quote[2] = {static_cast<char>(t[p]), '\0'};
        const std::size_t start = p + 1;
        const std::size_t end = readText(start, quote);
        if (end != npos && value)
            *value = decodeUnknown(start, end - 1);
        return end;
    }
    const std::size_t start = p;
    while (t[p] && !isWhite(t[p]) && t[p] != '/' && t[p] != '>') {
        if (t[p] == '\'' || t[p] == '"')
            return npos;
        ++p;
    }
    if (value)
        *value = decodeUnknown(start, p);
    return p;
}

// The value as TinyXML decodes it byte by byte (the encoding is not known yet when the
// declaration that names it is read): entities become their character.
std::string TinyXmlWalk::decodeUnknown(std::size_t from, std::size_t to) const
{
    std::string value;
    for (std::size_t p = from; p < to;) {
        if (t[p] != '&') {
            value += static_cast<char>(t[p++]);
            continue;
        }
        const std::size_t next = getEntity(p);
        if (next == npos)
            break;
        if (t[p + 1] == '#' && t[p + 2]) { // a character reference, as getEntity read it
            unsigned long code = 0;
            unsigned multiplier = 1;
            const bool hex = t[p + 2] == 'x';
            for (std::size_t q = next - 2; t[q] != (hex ? 'x' : '#'); --q) {
                const unsigned char c = t[q];
                const unsigned digit = c <= '9' ? c - '0' : (std::tolower(c) - 'a' + 10);
                code += multiplier * digit;
                multiplier *= hex ? 16 : 10;
            }
            value += static_cast<char>(code);
        } else if (next - p > 1) {
            static const struct { const char* text; char c; } kNamed[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            for (const auto& named : kNamed)
                if (equal(p, named.text, false))
                    value += named.c;
        }
        // An '&' that starts no entity is dropped (GetEntity gives it no length).
        p = next;
    }
    return value;
}

// TiXmlDeclaration::Parse; encodingName receives its "encoding".
std::size_t TinyXmlWalk::parseDeclaration(std::size_t p, std::string& encodingName) const
{
    p += 5; // "<?xml"
    while (t[p]) {
        if (t[p] == '>')
            return p + 1;
        p = skipWhiteSpace(p);
        if (p == npos || !t[p])
            return npos;
        if (equal(p, "version", true) || equal(p, "standalone", true)) {
            p = parseAttribute(p, nullptr);
        } else if (equal(p, "encoding", true)) {
            p = parseAttribute(p, &encodingName);
        } else {
            while (t[p] && t[p] != '>' && !isWhite(t[p]))
                ++p;
        }
        if (p == npos)
            return npos;
    }
    return npos;
}

// Byte by byte (TinyXML 2.6 reads comments without entities or multi-byte characters).
std::size_t TinyXmlWalk::skipComment(std::size_t p) const
{
    p += 4; // "<!--"
    while (t[p] && !equal(p, "-->", false))
        ++p;
    return t[p] ? p + 3 : npos;
}

std::size_t TinyXmlWalk::skipCData(std::size_t p) const
{
    p += 9; // "<![CDATA["
    while (t[p] && !equal(p, "]]>", false))
        ++p;
    return t[p] ? p + 3 : npos;
}

std::size_t TinyXmlWalk::skipUnknown(std::size_t p) const
{
    ++p;
    while (t[p] && t[p] != '>')
        ++p;
    return t[p] == '>' ? p + 1 : npos;
}

std::size_t TinyXmlWalk::parseStartTag(std::size_t p, std::size_t& nameStart, std::size_t& nameEnd, bool& opened) const
{
    p = skipWhiteSpace(p + 1);
    nameStart = p;
    p = readName(p);
    if (p == npos || !t[p])
        return npos;
    nameEnd = p;
    while (t[p]) {
        p = skipWhiteSpace(p);
        if (p == npos || !t[p])
            return npos;
        if (t[p] == '/') {
            if (t[p + 1] != '>')
                return npos;
            opened = false;
            return p + 2;
        }
        if (t[p] == '>') {
            opened = true;
            return p + 1;
        }
        p = parseAttribute(p, nullptr);
        if (p == npos || !t[p])
            return npos;
    }
    return npos;
}

DepthScan TinyXmlWalk::run(int limit)
{
    Nesting nesting(limit);
    if (encoding == TIXML_ENCODING_UNKNOWN && t[0] == 0xEF && t[1] == 0xBB && t[2] == 0xBF)
        encoding = TIXML_ENCODING_UTF8;
    // The names of the open elements: each must be closed by exactly "</name>".
    std::vector<std::pair<std::size_t, std::size_t>> open;
    std::size_t p = skipWhiteSpace(0);
    while (p != npos && t[p]) {
        if (t[p] != '<') {
            if (open.empty())
                break; // the document ends at anything but a tag
            // Text up to the next '<' (TiXmlText::Parse hands back the '<' itself).
            p = readText(p, "<");
            if (p == npos)
                break;
            --p;
            continue;
        }
        if (!open.empty() && equal(p, "</", false)) {
            // "</name", white space, then '>'.
            const auto [start, end] = open.back();
            std::string endTag = "</";
            for (std::size_t i = start; i < end; ++i)
                endTag += static_cast<char>(t[i]);
            if (!equal(p, endTag.c_str(), false))
                break;
            p = skipWhiteSpace(p + endTag.size());
            if (p == npos || t[p] != '>')
                break;
            open.pop_back();
            --nesting.level;
            p = skipWhiteSpace(p + 1);
            continue;
        }
        switch (identify(p)) {
        case Node::Element: {
            // TinyXML is one level deeper from the moment it reads the start tag (an element whose
            // tag it cannot read stays in its tree too); an empty element leaves that level again.
            if (!nesting.enter(p))
                return nesting.result;
            std::size_t nameStart = 0, nameEnd = 0;
            bool opened = false;
            const std::size_t next = parseStartTag(p, nameStart, nameEnd, opened);
            if (next == npos)
                return nesting.result;
            if (opened)
                open.emplace_back(nameStart, nameEnd);
            else
                --nesting.level;
            p = next;
            break;
        }
        case Node::Declaration: {
            std::string encodingName;
            p = parseDeclaration(p, encodingName);
            if (p != npos && open.empty() && encoding == TIXML_ENCODING_UNKNOWN) {
                const auto startsWith = [&](const char* prefix) {
                    std::size_t i = 0;
                    for (; prefix[i] && i < encodingName.size(); ++i)
                        if (std::tolower(encodingName[i]) != std::tolower(prefix[i]))
                            return false;
                    return prefix[i] == '\0';
                };
                encoding = encodingName.empty() || startsWith("UTF-8") || startsWith("UTF8") ? TIXML_ENCODING_UTF8
                                                                                              : TIXML_ENCODING_LEGACY;
            }
            break;
        }
        case Node::Comment: p = skipComment(p); break;
        case Node::CData: p = skipCData(p); break;
        case Node::Unknown: p = skipUnknown(p); break;
        }
        p = skipWhiteSpace(p);
    }
    return nesting.result;
}

// --- rapidxml 1.13, flags 0 --------------------------------------------------------------------------

bool rapidWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool rapidNodeName(unsigned char c) { return c && !rapidWhite(c) && c != '/' && c != '>' && c != '?'; }
bool rapidAttributeName(unsigned char c)
{
    return rapidNodeName(c) && c != '<' && c != '=' && c != '!';
}

DepthScan walkRapidXml(const Bytes& t, int limit)
{
    Nesting nesting(limit);
    std::size_t p = 0;
    if (t[0] == 0xEF && t[1] == 0xBB && t[2] == 0xBF)
        p = 3;
    // Skips to just past the two- or three-character end; false at the end of the text.
    const auto skipPast = [&](const char* end) {
        const std::size_t length = std::strlen(end);
        for (;; ++p) {
            std::size_t i = 0;
            while (i < length && t[p + i] == static_cast<unsigned char>(end[i]))
                ++i;
            if (i == length) {
                p += length;
                return true;
            }
            if (!t[p])
                return false;
        }
    };
    const auto skipWhite = [&] {
        while (rapidWhite(t[p]))
            ++p;
    };
    const auto matches = [&](std::size_t at, const char* text) {
        for (; *text; ++text, ++at)
            if (t[at] != static_cast<unsigned char>(*text))
                return false;
        return true;
    };
    for (;;) {
        skipWhite();
        if (!t[p] || t[p] != '<') {
            // The end of the document, text in an element, or an error: only text goes on.
            if (nesting.level == 0 || !t[p])
                return nesting.result;
            while (t[p] && t[p] != '<')
                ++p;
            continue;
        }
        const std::size_t tag = p++;
        if (nesting.level > 0 && t[p] == '/') {
            ++p;
            while (rapidNodeName(t[p]))
                ++p;
            skipWhite();
            if (t[p] != '>')
                return nesting.result;
            ++p;
            --nesting.level;
            continue;
        }
        if (t[p] == '?') {
            // Declarations and processing instructions alike run to a "?>" after this '?'.
            ++p;
            if (!skipPast("?>"))
                return nesting.result;
            continue;
        }
        if (t[p] == '!') {
            bool known = true;
            if (matches(p + 1, "--")) {
                p += 3;
                known = skipPast("-->");
            } else if (matches(p + 1, "[CDATA[")) {
                p += 8;
                known = skipPast("]]>");
            } else if (matches(p + 1, "DOCTYPE") && rapidWhite(t[p + 8])) {
                p += 9;
                while (t[p] != '>') {
                    if (!t[p])
                        return nesting.result;
                    if (t[p] != '[') {
                        ++p;
                        continue;
                    }
                    ++p;
                    for (int brackets = 1; brackets > 0; ++p) {
                        if (t[p] == '[')
                            ++brackets;
                        else if (t[p] == ']')
                            --brackets;
                        else if (!t[p])
                            return nesting.result;
                    }
                }
                ++p;
            } else {
                ++p;
                while (t[p] != '>') {
                    if (!t[p])
                        return nesting.result;
                    ++p;
                }
                ++p;
            }
            if (!known)
                return nesting.result;
            continue;
        }
        // An element, a level deeper from its '<' on: its name, its attributes, then "/>" (the
        // level is left again) or ">" and its content.
        if (!nesting.enter(tag))
            return nesting.result;
        const std::size_t name = p;
        while (rapidNodeName(t[p]))
            ++p;
        if (p == name)
            return nesting.result;
        skipWhite();
        while (rapidAttributeName(t[p])) {
            while (rapidAttributeName(t[p]))
                ++p;
            skipWhite();
            if (t[p] != '=')
                return nesting.result;
            ++p;
            skipWhite();
            const unsigned char quote = t[p];
            if (quote != '\'' && quote != '"')
                return nesting.result;
            ++p;
            while (t[p] && t[p] != quote)
                ++p;
            if (t[p] != quote)
                return nesting.result;
            ++p;
            skipWhite();
        }
        if (t[p] == '>') {
            ++p;
        } else if (t[p] == '/' && t[p + 1] == '>') {
            p += 2;
            --nesting.level;
        } else {
            return nesting.result;
        }
    }
}

} // namespace

DepthScan scanDepth(Reader reader, const char* text, std::size_t length, int tinyXmlEncoding, int limit)
{
    const Bytes bytes(text, length);
    if (reader == Reader::RapidXml)
        return walkRapidXml(bytes, limit);
    return TinyXmlWalk(bytes, tinyXmlEncoding).run(limit);
}

std::string tooDeepText(const char* text, std::size_t offset, int limit)
{
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text, text + offset, '\n'));
    return "elements nested deeper than " + std::to_string(limit) + " levels (line " + std::to_string(line) + ")";
}

namespace {

// Depth-first over the element children, with the depth of each pending node.
template <class Node, class FirstChild, class Next, class IsElement>
int deepestElement(const Node& root, FirstChild first, Next next, IsElement isElement)
{
    int deepest = 0;
    std::vector<std::pair<const Node*, int>> pending {{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const Node* child = first(node); child; child = next(child))
            if (isElement(child))
                pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

} // namespace

int treeDepth(const TiXmlNode& root)
{
    return deepestElement(
        root, [](const TiXmlNode* n) { return n->FirstChild(); }, [](const TiXmlNode* n) { return n->NextSibling(); },
        [](const TiXmlNode* n) { return n->ToElement() != nullptr; });
}

int treeDepth(const rapidxml::xml_node<char>& root)
{
    using Node = rapidxml::xml_node<char>;
    return deepestElement(
        root, [](const Node* n) { return n->first_node(); }, [](const Node* n) { return n->next_sibling(); },
        [](const Node* n) { return n->type() == rapidxml::node_element; });
}

void throwIfTooDeepForRapidXml(char* text)
{
    if (!text)
        return;
    const DepthScan scan = scanDepth(Reader::RapidXml, text, std::strlen(text));
    if (scan.tooDeep())
        throw rapidxml::parse_error("elements nested too deep", text + scan.tooDeepAt);
}

} // namespace Xml
