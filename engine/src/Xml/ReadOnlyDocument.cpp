#include "Xml/ReadOnlyDocument.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"

#include <cstring>

namespace Xml {

bool ReadOnlyDocument::load(const std::string& path)
{
    xml.clear();
    buffer = Core::readWholeFile(path, nullptr, 1);
    return buffer && parseBuffer(path);
}

bool ReadOnlyDocument::parse(const std::string& text, const std::string& name)
{
    xml.clear();
    buffer.reset(new char[text.size() + 1]);
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    return parseBuffer(name);
}

bool ReadOnlyDocument::parseBuffer(const std::string& name)
{
    try {
        xml.parse<0>(buffer.get());
        return true;
    } catch (const rapidxml::parse_error& error) {
        const std::ptrdiff_t offset = error.where<char>() ? error.where<char>() - buffer.get() : -1;
        logError("XML", name + ": " + error.what() + " at byte " + std::to_string(offset));
        xml.clear();
        return false;
    }
}

rapidxml::xml_node<char>* ReadOnlyDocument::root(const char* name)
{
    return xml.first_node(name);
}

} // namespace Xml
