#pragma once
// A titled, collapsible list of editor buttons, one per name, for picking one name of a set (the
// field's level list, the attribute panel's type list). A click on the title opens or closes it;
// any release outside the title closes it, answering the chosen button's "Command" if there was
// one. Names fill columns of at most 24 rows downwards from the title, left to right.
#include "Editors/EditorCell.h"

#include <string>
#include <vector>

class EditorCellList
{
public:
    EditorCellList(const std::string& title, const IRect& titleRect, int buttonWidth);

    void setItems(const std::string& currentValue, const std::vector<std::string>& names);
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    Message MouseUp(const IPoint& point);
    // "SetCurrentValue": the button of that name becomes the chosen one.
    void AcceptMessage(const Message& message);
    void Draw() const;

    bool isOpen() const { return open; }
    const std::string& getCurrentValue() const { return currentValue; }
    const std::vector<EditorCell>& getButtons() const { return buttons; }

private:
    void markCurrent(const std::string& value);

    std::string currentValue;
    IRect titleRect;
    std::vector<EditorCell> buttons;
    bool open = false;
    std::string title;
    int buttonWidth;
};
