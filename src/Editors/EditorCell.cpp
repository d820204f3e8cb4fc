/*
 * Turns presses, releases and key messages into "Command" answers and draws the button in the
 * resulting state. A press is remembered in pressed, and a release counts only when it follows a
 * press inside the same rectangle. A click and the hot key both end as "SendCommand" in
 * AcceptMessage, where current flips and the answer is built.
 */
#include "Editors/EditorCell.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Editors/EditorDrawing.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>

namespace {

Render::Texture* cellTexture(const std::string& id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

} // namespace

EditorCell::EditorCell(rapidxml::xml_node<char>* element)
{
    rect = IRect(Xml::getIntAttribute(element, "x"), Xml::getIntAttribute(element, "y"),
                 Xml::getIntAttribute(element, "width"), Xml::getIntAttribute(element, "height"));
    // A cell without "texID", "command", "bool" or "state" reads them as empty.
    const std::string textureId = Xml::getStringAttribute(element, "texID");
    if (!textureId.empty())
        texture = cellTexture(textureId);
    command = Xml::getStringAttribute(element, "command");
    toggle = Xml::getStringAttribute(element, "bool") == "true";
    const bool defaultState = Xml::getStringAttribute(element, "state") == "true";
    // With a command, the game variable of that name gives the starting state and "state" is only
    // its fallback; without one, "state" decides alone.
    current = command.empty() ? defaultState : gameInfo.getGlobalBool(command, defaultState);
    caption = Xml::getStringAttribute(element, "text");
    hotKey = Xml::getIntAttribute(element, "key", kNoKey);
}

EditorCell::EditorCell(const std::string& caption, const IRect& rect, const std::string& textureId,
                       const std::string& currentValue)
    : caption(caption), toggle(true), current(currentValue == caption), rect(rect),
      texture(cellTexture(textureId)), command(caption)
{
}

bool EditorCell::MouseDown(const IPoint& point)
{
    // A press elsewhere clears the flag, so a later release over this cell does nothing.
    pressed = rect.Contains(point);
    return pressed;
}

Message EditorCell::MouseUp(const IPoint& point)
{
    if (pressed && rect.Contains(point))
        return AcceptMessage(Message("SendCommand"));
    pressed = false;
    return Message("No");
}

Message EditorCell::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress") && StringToInt(message.getData()) == hotKey)
        return AcceptMessage(Message("SendCommand"));
    if (!message.is("SendCommand"))
        return Message();
    pressed = false;
    // Flips for plain buttons too, so their "press" alternates between true and false from click
    // to click.
    current = !current;
    Message answer("Command", command);
    answer.getVariables().setBool("press", current);
    return answer;
}

void EditorCell::Draw() const
{
    if (texture)
    {
        texture->Bind();
        texture->DrawRectUVRect(rect, FRect(0.0f, 1.0f, 0.0f, 1.0f));
    }
    // A toggle is shaded while it is off and ignores pressed; a plain button is shaded only while
    // it is held down.
    if ((toggle && !current) || (!toggle && pressed))
    {
        fillRect(rect, hover ? Color(100, 100, 100, 255) : Color(50, 50, 50, 200));
    }
    if (!caption.empty())
    {
        Render::BindFont("arial");
        Render::PrintStringXY(rect.x + 3, rect.y, caption, 1.0f, 0, false);
    }
}
