/*
 * Reads a colour and a rectangle from child elements and fills that rectangle without a texture.
 */
#include "GUI/Panels/SolidRect.h"

#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

namespace {

std::uint8_t channel(const TiXmlElement* element, const char* name)
{
    // A missing channel counts as 255, so a colour without "a" is opaque. The cast keeps the low
    // eight bits: 256 becomes 0.
    return static_cast<std::uint8_t>(Xml::getIntAttribute(element, name, 255));
}

} // namespace

SolidRect::SolidRect(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    freeze = true;
    isStatic = true;
    if (!element)
        return;
    if (Xml::hasAttribute(element, "visible"))
        visible = Xml::getBoolAttribute(element, "visible");
    // Children may come in any order; when a tag is repeated, the last one wins.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "color")
            color = Color(channel(child, "r"), channel(child, "g"), channel(child, "b"), channel(child, "a"));
        else if (tag == "rectangle")
            setRect(IRect(Xml::getIntAttribute(child, "x"), Xml::getIntAttribute(child, "y"),
                          Xml::getIntAttribute(child, "width"), Xml::getIntAttribute(child, "height")));
    }
}

void SolidRect::Draw()
{
    // With texturing left on, the bound texture would show in the fill. It is switched back on
    // afterwards because textured drawing elsewhere relies on it.
    if (::Render::device)
        ::Render::device->EnableTexturing(false);
    ::Render::DrawRect(rect);
    if (::Render::device)
        ::Render::device->EnableTexturing(true);
}

} // namespace GUI
