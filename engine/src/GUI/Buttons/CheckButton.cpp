/*
 * Keeps one flag, isOn, which presses and script commands change and which drawing and queries
 * read. The constructor loads the label and the two pictures, and the "off" picture gives the box
 * its size. A press is tested against a slightly smaller rectangle, flips the flag and then
 * announces the new state.
 */
#include "GUI/Buttons/CheckButton.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/Parse.h"
#include "GUI/Buttons/ButtonXml.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

CheckButton::CheckButton(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    inset = 16;
    if (!element)
        return;
    isOn = Xml::getBoolAttribute(element, "startupState");
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "text")
            text = readLabel(child, true);
        else if (tag == "textPosition")
        {
            // The offset sits in the first child element, not in attributes of "textPosition"
            // itself; without a child the default offset stays.
            if (const TiXmlElement* point = child->FirstChildElement())
                textOffset = IPoint(point);
        }
        else if (tag == "state")
        {
            if (Xml::hasAttribute(child, "on"))
                onTexture = resources.getTexture(Xml::getStringAttribute(child, "on"), true);
            if (Xml::hasAttribute(child, "off"))
            {
                offTexture = resources.getTexture(Xml::getStringAttribute(child, "off"), true);
                const IRect size = offTexture->getBitmapRect();
                setRect(IRect(position.x, position.y, size.width, size.height));
            }
        }
    }
}

bool CheckButton::MouseDown(const IPoint& point)
{
    // From the first press on, hovering too uses the small inset.
    inset = 2;
    // The border of 2 units on each side does not react: a box 32 wide at x = 100 gives an inner
    // part 28 wide from x = 102.
    const IRect inner(rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4);
    if (!inner.Contains(point))
        return false;
    if (getCursor())
        getCursor()->SetPressed();
    // A further press while the first is still held is taken but does not flip the box again.
    if (!pressed)
    {
        // The flip comes before the messages, because the second one names the new state.
        isOn = !isOn;
        Core::MessageManagerImpl::putMessage(Message(name, "Change"));
        Core::MessageManagerImpl::putMessage(Message(name, isOn ? "On" : "Off"));
    }
    pressed = true;
    return true;
}

void CheckButton::Draw()
{
    if (offTexture)
        offTexture->DrawAtPoint(position);
    // The "on" picture is laid over the "off" one, which stays visible wherever the upper picture
    // is transparent.
    if (isOn && onTexture)
        onTexture->DrawAtPoint(position);
    text.Draw(static_cast<float>(position.x + textOffset.x), static_cast<float>(position.y + textOffset.y));
}

void CheckButton::AcceptMessage(const Message& message)
{
    if (message.is("SetState"))
        isOn = StringToInt(message.getData()) > 0;
    else if (message.is("Switch"))
        isOn = !isOn;
}

Message CheckButton::QueryState(const Message& message)
{
    if (message.is("GetState"))
        return Message(name, isOn ? "1" : "0");
    return Message();
}

} // namespace GUI
