/*
 * Draws a percentage as a partly revealed picture and slides it toward new values. A message sets
 * the target fraction, the update moves the drawn fraction toward it, and drawing turns the drawn
 * fraction into two reveals of the same front picture. With a speed of zero a new value is shown
 * at once and the update has nothing to do.
 */
#include "GUI/Controls/ProgressBar.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <algorithm>

namespace GUI {

ProgressBar::ProgressBar(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    if (!element)
        return;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (const TiXmlElement* textures = element->FirstChildElement("texture"))
    {
        if (Xml::hasAttribute(textures, "back"))
            backTexture = resources.getTexture(Xml::getStringAttribute(textures, "back"), true);
        if (Xml::hasAttribute(textures, "front"))
            frontTexture = resources.getTexture(Xml::getStringAttribute(textures, "front"), true);
    }
    if (const TiXmlElement* scale = element->FirstChildElement("scale"))
    {
        from = ParseInt(Xml::getStringAttribute(scale, "from").c_str());
        to = ParseInt(Xml::getStringAttribute(scale, "to").c_str());
        // Percent to fraction: a position of 40 starts both values at 0.4, so no slide runs after
        // loading.
        if (Xml::hasAttribute(scale, "position"))
            shown = target = static_cast<float>(ParseInt(Xml::getStringAttribute(scale, "position").c_str())) * 0.01f;
        if (Xml::hasAttribute(scale, "speed"))
            speed = ParseFloat(Xml::getStringAttribute(scale, "speed").c_str());
    }
}

void ProgressBar::AcceptMessage(const Message& message)
{
    if (!message.is("SetProgress"))
        return;
    // A change still running is completed at once.
    shown = target;
    target = std::min(1.0f, static_cast<float>(StringToInt(message.getData())) * 0.01f);
    if (speed == 0.0f)
        shown = target;
}

void ProgressBar::Update(float dt)
{
    if (speed == 0.0f || shown == target)
        return;
    const float move = speed * dt;
    // The min and max make the move end exactly on the target; the equality test above relies on
    // that to stop.
    if (shown < target)
        shown = std::min(target, shown + move);
    else
        shown = std::max(target, shown - move);
}

void ProgressBar::Draw()
{
    if (backTexture)
        backTexture->DrawAtPoint(position);
    // The width is a divisor below, so a picture without one must not get that far.
    if (!frontTexture || frontTexture->width <= 0)
        return;
    const float s = math::clamp(0.0f, 1.0f, shown);
    const float W = static_cast<float>(frontTexture->width);
    // With from 10, to 90, a width of 100 and half progress, body is 40: the left reveal covers 50
    // columns, and the cap shifts by -40, so its column 90 lands on column 50.
    const float body = static_cast<float>(to - from) * s;
    const FPoint at(static_cast<float>(position.x), static_cast<float>(position.y));
    ::Render::DrawTextureRevealLeftToRight(frontTexture, at, (body + static_cast<float>(from)) / W, 2.0f);
    // The right cap, moved left so that it closes the filled part.
    const int capShift = static_cast<int>(body + static_cast<float>(from - to));
    ::Render::DrawTextureRevealRightToLeft(frontTexture, FPoint(at.x + static_cast<float>(capShift), at.y),
                                           (W - static_cast<float>(to)) / W, 2.0f);
}

} // namespace GUI
