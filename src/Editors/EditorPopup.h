#pragma once
// The editors' modal yes/cancel box. While visible it takes every press; "Yes" hides it and sends
// its command to the level screen (the widget "ISpyField"), "Cancel" only hides it.
#include "Editors/EditorCell.h"
#include "math/Color.h"

#include <string>
#include <vector>

class EditorPopup
{
public:
    EditorPopup() = default;

    void open(const std::string& command, const std::string& caption, const IPoint& position, const Color& colour);
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void Draw() const;

    bool isVisible() const { return visible; }
    const IRect& getRect() const { return rect; }
    const std::vector<EditorCell>& getButtons() const { return buttons; }

private:
    Color colour;
    bool visible = false;
    IRect rect {10, 10, 200, 100};
    std::string caption;
    std::string command;
    std::vector<EditorCell> buttons;
};
