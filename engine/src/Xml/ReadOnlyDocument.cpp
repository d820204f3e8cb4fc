/*
 * Builds a rapidxml tree whose nodes point into a buffer the document owns. Loading and parsing
 * both empty the old tree, refill the buffer and share one last step, which finds the text's end
 * by its zero byte, checks the nesting and only then parses.
 */
#include "Xml/ReadOnlyDocument.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Xml/Depth.h"

#include <cstring>

namespace Xml {

bool ReadOnlyDocument::load(const std::string& path)
{
    // The old nodes point into the buffer, so the tree goes before the buffer is replaced.
    xml.clear();
    error.clear();
    buffer = Core::readWholeFile(path, nullptr, 1);
    return buffer && parseBuffer(path);
}

bool ReadOnlyDocument::parse(const std::string& text, const std::string& name)
{
    xml.clear();
    error.clear();
    buffer.reset(new char[text.size() + 1]);
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    return parseBuffer(name);
}

bool ReadOnlyDocument::parseBuffer(const std::string& name)
{
    const DepthScan scan = scanDepth(Reader::RapidXml, buffer.get(), std::strlen(buffer.get()));
    if (scan.tooDeep()) {
        error = tooDeepText(buffer.get(), scan.tooDeepAt);
        logError("XML", name + ": " + error);
        return false;
    }
    try {
        xml.parse<0>(buffer.get());
        return true;
    } catch (const rapidxml::parse_error& failure) {
        // The offset is -1 when the error carries no position.
        const std::ptrdiff_t offset = failure.where<char>() ? failure.where<char>() - buffer.get() : -1;
        error = std::string(failure.what()) + " at byte " + std::to_string(offset);
        logError("XML", name + ": " + error);
        // Drops the nodes built before the error, so root() finds none of a half-read file.
        xml.clear();
        return false;
    }
}

rapidxml::xml_node<char>* ReadOnlyDocument::root(const char* name)
{
    return xml.first_node(name);
}

} // namespace Xml
