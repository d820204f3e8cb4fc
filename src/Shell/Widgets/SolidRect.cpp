/*
 * Fills a rectangle with plain colour, and on a wide screen two side areas as well, whatever the
 * size of the rectangle itself. The base gets only the name, so the constructor reads the children
 * it needs.
 */
#include "Shell/Widgets/SolidRect.h"

#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/Drawing/WideScreen.h"
#include "Xml/TinyXml.h"

SolidRect::SolidRect(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    freeze = true;
    isStatic = true;
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "color")
            color = Color(child);
        else if (tag == "rectangle")
            setRect(IRect(child));
    }
}

void SolidRect::Draw()
{
    if (!::Render::device)
        return;
    BeginWideScreenDraw();
    // The widget colour is already on the colour stack (the base's Render puts it there).
    ::Render::device->EnableTexturing(false);
    if (IsWideScreen())
    {
        // The left area runs from -208 to 0 and the right one from the screen width to 208 beyond
        // it.
        const int width = ::Render::device->GetScreenWidth();
        const int height = ::Render::device->GetScreenHeight();
        ::Render::DrawRect(IRect(-kSideWidth, 0, kSideWidth, height));
        ::Render::DrawRect(IRect(width, 0, kSideWidth, height));
    }
    ::Render::DrawRect(rect);
    ::Render::device->EnableTexturing(true);
    // Texturing is back on by now, and this call closes the wide-screen drawing begun above.
    EndWideScreenDraw();
}
