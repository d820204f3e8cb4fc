/*
 * Asks for confirmation of a command: open stores the command and builds the two buttons, and a
 * click on "Yes" sends it to the level screen. While visible it takes every press, wherever it
 * falls, and a release that completes no button click leaves it up. Points are shifted to the
 * popup's corner before they reach the buttons, whose rectangles are relative to it.
 */
#include "Editors/EditorPopup.h"

#include "Levels/LevelScreenLink.h"
#include "Editors/EditorDrawing.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

namespace {

const char* const kCaptionFont = "EditorFont2";
// Built with a value no button has, so that neither is drawn as chosen.
const char* const kNoChoice = "abracadabra";

} // namespace

void EditorPopup::open(const std::string& commandName, const std::string& text, const IPoint& position,
                       const Color& background)
{
    colour = background;
    command = commandName;
    caption = text;
    rect = IRect(position.x, position.y, Render::getStringWidthInFont(caption, kCaptionFont) + 10, rect.height);
    visible = true;
    buttons.clear();
    // The buttons centre on a quarter and three quarters of the width: at a width of 200 they
    // start at 25 and 125.
    buttons.emplace_back("Yes", IRect(rect.width / 4 - 25, 10, 50, 20), "#cell_button_type", kNoChoice);
    buttons.emplace_back("Cancel", IRect(rect.width * 3 / 4 - 25, 10, 50, 20), "#cell_button_type", kNoChoice);
}

bool EditorPopup::MouseDown(const IPoint& point)
{
    if (!visible)
        return false;
    const IPoint local(point.x - rect.x, point.y - rect.y);
    for (EditorCell& button : buttons)
        button.MouseDown(local);
    return true;
}

void EditorPopup::MouseUp(const IPoint& point)
{
    if (!visible)
        return;
    const IPoint local(point.x - rect.x, point.y - rect.y);
    for (EditorCell& button : buttons)
    {
        const Message answer = button.MouseUp(local);
        if (!isCommand(answer))
            continue;
        // Hidden before the order goes out, so that a receiver which opens the popup again does
        // not have it closed by this call.
        visible = false;
        if (answer.getData() == "Yes")
        {
            Message order("Command", command);
            order.getVariables().setBool("press", true);
            sendToLevelScreen(order);
        }
        return;
    }
}

void EditorPopup::Draw() const
{
    if (!visible)
        return;
    fillRect(rect, colour);
    Translated toCorner(IPoint(rect.x, rect.y));
    Render::BindFont(kCaptionFont);
    Render::PrintStringXY(rect.width / 2, rect.height / 2, caption, 1.0f, 2, false);
    for (const EditorCell& button : buttons)
        button.Draw();
}
