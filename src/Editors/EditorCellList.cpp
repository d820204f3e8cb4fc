/*
 * Shows one toggle button per name below a title that opens and closes the list. A press arms a
 * button, the release collects its "Command", and markCurrent then sets every button anew from the
 * chosen name, so buttons of other names go off. setItems rebuilds the buttons but leaves the list
 * open or closed as it was.
 */
#include "Editors/EditorCellList.h"

#include "Editors/EditorDrawing.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

namespace {

constexpr int kButtonHeight = 18;
constexpr int kRowsPerColumn = 25;
const char* const kButtonTexture = "#cell_button_type";

} // namespace

EditorCellList::EditorCellList(const std::string& title, const IRect& titleRect, int buttonWidth)
    : titleRect(titleRect), title(title), buttonWidth(buttonWidth)
{
}

void EditorCellList::setItems(const std::string& value, const std::vector<std::string>& names)
{
    buttons.clear();
    // 30 names give 30 / 25 + 1 = 2 columns; names run across a row first, so index 3 lands in
    // column 1 of row 1.
    const int columns = static_cast<int>(names.size()) / kRowsPerColumn + 1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
    {
        const int column = i % columns;
        const int row = i / columns;
        const IRect area(titleRect.x + column * buttonWidth, titleRect.y - kButtonHeight * (row + 1), buttonWidth,
                         kButtonHeight);
        buttons.emplace_back(names[i], area, kButtonTexture, value);
    }
    currentValue = value;
}

bool EditorCellList::MouseDown(const IPoint& point)
{
    if (titleRect.Contains(point))
    {
        open = !open;
        return true;
    }
    if (!open)
        return false;
    for (EditorCell& button : buttons)
        if (button.MouseDown(point))
            return true;
    return false;
}

void EditorCellList::MouseMove(const IPoint& point)
{
    for (EditorCell& button : buttons)
        button.hover = button.rect.Contains(point);
}

Message EditorCellList::MouseUp(const IPoint& point)
{
    Message answer;
    // The click that opens the list also ends with a release on the title, which must not close it
    // again.
    if (!titleRect.Contains(point) && open)
    {
        for (EditorCell& button : buttons)
        {
            answer = button.MouseUp(point);
            if (isCommand(answer))
                break;
        }
        if (isCommand(answer))
        {
            currentValue = answer.getData();
            // The click has flipped the button's own state, so picking the name already chosen
            // would switch it off; marking by name turns it on again.
            markCurrent(currentValue);
        }
        open = false;
    }
    return answer;
}

void EditorCellList::AcceptMessage(const Message& message)
{
    if (message.is("SetCurrentValue"))
        markCurrent(message.getData());
}

void EditorCellList::markCurrent(const std::string& value)
{
    for (EditorCell& button : buttons)
        button.setCurrent(value);
}

void EditorCellList::Draw() const
{
    fillRect(titleRect, Color(0, 200, 0, 155));
    Render::BindFont("arial");
    Render::PrintStringXY(titleRect.x + 2, titleRect.y + titleRect.height / 2, title, 1.0f, 0, true);
    if (!open)
        return;
    for (const EditorCell& button : buttons)
        button.Draw();
}
