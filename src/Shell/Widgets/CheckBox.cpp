/*
 * Keeps a ticked state and shows it with two smooth sprites, one for the box and one for the tick.
 * MouseMove decides hovered by the opaque pixels of the picture, and the press and release
 * handlers rely on that flag instead of testing their point, so a move must come before a click. A
 * click counts when press and release both happen while hovered.
 */
#include "Shell/Widgets/CheckBox.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "GUI/WidgetSound.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/TinyXml.h"

using namespace ShellWidgets;

CheckBox::CheckBox(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    if (!element)
        return;
    std::string state;
    // Without a "default" attribute the box starts unchecked.
    checked = ReadXmlStringAttribute(element, "default", state) && IsTrueString(state);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        readElement(child);
    // A box without its pictures is a content error: it stays, drawn as nothing and never hit.
    if (!tickNormal || !tickActive || !boxNormal || !boxActive)
        contentError("CheckBoxGrendow " + name, "needs a \"texture\" element with all four pictures");
    // Made even when pictures are missing, so a null sprite means only that the box was built
    // without an element; Update and Draw test for that.
    tickSprite = std::make_unique<GUI::SmoothTexture>(tickNormal, 10.0f);
    boxSprite = std::make_unique<GUI::SmoothTexture>(boxNormal, 5.0f);
}

void CheckBox::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "text")
    {
        std::string id;
        if (ReadXmlStringAttribute(child, "id", id))
            setText(id);
        else
            contentError("CheckBoxGrendow " + name, "the \"text\" element has no \"id\"");
        textPosition = IPoint(child);
    }
    else if (tag == "texture")
    {
        tickNormal = textureAttribute(child, "tickNormal");
        tickActive = textureAttribute(child, "tickActive");
        boxNormal = textureAttribute(child, "boxNormal");
        boxActive = textureAttribute(child, "boxActive");
    }
}

bool CheckBox::HitTest(const IPoint& point)
{
    const IPoint local = point - position;
    return opaqueAt(tickNormal, local.x, local.y);
}

bool CheckBox::MouseDown(const IPoint& point)
{
    // Assigned on every press, so one outside the box also forgets an earlier unfinished one.
    pressed = hovered;
    if (!hovered)
        return false;
    cursorPressed();
    Core::MessageManagerImpl::putMessage(Message(name, "down"));
    GUI::playSample("ButtonClick");
    return true;
}

void CheckBox::MouseDoubleClick(const IPoint& point)
{
    // The second press of a pair comes only as the double click: it is a whole click of its own.
    MouseDown(point);
    MouseUp(point);
}

void CheckBox::MouseUp(const IPoint& point)
{
    // Leaving the box with the button held does not clear pressed: dragging out and back before
    // the release still flips the tick, while releasing outside does not.
    if (pressed && hovered)
    {
        checked = !checked;
        // Sent after the flip, so the number is the new state.
        Core::MessageManagerImpl::putMessage(Message(name, "press", checked ? 1 : 0));
    }
    pressed = false;
    if (hovered)
        ShellWidgets::cursorActive();
}

void CheckBox::MouseMove(const IPoint& point)
{
    const IPoint local = point - position;
    if (opaqueAt(boxNormal, local.x, local.y))
    {
        // Sound and pictures change only on entering; further moves within the box just set the
        // cursor.
        if (!hovered)
        {
            // Silent when the pointer returns with the button still held, as that continues a
            // press.
            if (!pressed)
                GUI::playSample("ButtonOnMouse");
            boxSprite->SetTexture(boxActive);
            tickSprite->SetTexture(tickActive);
        }
        hovered = true;
        if (pressed)
            cursorPressed();
        else
            ShellWidgets::cursorActive();
    }
    else
    {
        if (hovered)
        {
            boxSprite->SetTexture(boxNormal);
            tickSprite->SetTexture(tickNormal);
        }
        hovered = false;
    }
}

void CheckBox::Update(float dt)
{
    if (!boxSprite)
        return;
    boxSprite->Update(dt);
    tickSprite->Update(dt);
}

void CheckBox::Draw()
{
    if (!boxSprite)
        return;
    boxSprite->Draw(position);
    if (checked)
        tickSprite->Draw(position);
    text.Draw(static_cast<float>(position.x + textPosition.x), static_cast<float>(position.y + textPosition.y));
}

void CheckBox::AcceptMessage(const Message& message)
{
    if (message.is("SetState"))
        checked = StringToInt(message.getData()) > 0;
    else if (message.is("Switch"))
        checked = !checked;
}

Message CheckBox::QueryState(const Message& message)
{
    // The answer is text, "1" or "0", unlike the number in the "press" message.
    if (message.is("GetState"))
        return Message(name, checked ? "1" : "0");
    return Message();
}
