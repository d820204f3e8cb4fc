/*
 * Fills a texture's path and filter from a description element; one template body serves both the
 * TinyXML and the RapidXML overload, and createFromDescription picks the overload by the element's
 * type.
 */
#include "Render/FileTexture.h"

#include "Xml/Attributes.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

namespace Render {

namespace {

template <class Node>
bool readFileTextureDescription(FileTexture& texture, const Node* element)
{
    // Tested before any write, so a refused element leaves the texture's fields untouched.
    if (!Xml::hasAttribute(element, "path"))
        return false;
    texture.path = Xml::getStringAttribute(element, "path");
    texture.filter = Xml::getStringAttribute(element, "filter", "BILINEAR") == "NEAREST" ? 0 : 1;
    return true;
}

} // namespace

bool FileTexture::readDescription(const TiXmlElement* element)
{
    return readFileTextureDescription(*this, element);
}

bool FileTexture::readDescription(const rapidxml::xml_node<char>* element)
{
    return readFileTextureDescription(*this, element);
}

} // namespace Render
