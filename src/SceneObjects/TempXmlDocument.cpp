/*
 * Prints an element to text and parses that text again, leaving root() null if the parser throws.
 */
#include "SceneObjects/TempXmlDocument.h"

#include "Core/Util/Log.h"

#include <tinyxml.h>

#include <cstring>

TempXmlDocument::TempXmlDocument(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    const std::string text = printer.CStr();
    // parse<0> writes terminators into the text and needs its closing zero, hence a writable copy
    // with one extra byte.
    buffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    try
    {
        document.parse<0>(buffer.get());
        parsed = true;
    }
    catch (const rapidxml::parse_error& error)
    {
        logError("TempXmlDocument", std::string("The edited object could not be read back: ") + error.what());
    }
}

rapidxml::xml_node<char>* TempXmlDocument::root() const
{
    return parsed ? document.first_node() : nullptr;
}
