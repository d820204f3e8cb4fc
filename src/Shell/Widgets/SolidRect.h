#pragma once
// The game's filled rectangle ("SolidRect" in layer files): the widget colour over the widget
// rectangle, read from the element's children "color" and "rectangle". On a display wider than the
// logical screen it also fills the side areas, so a black one frames a screen in black bars.
#include "GUI/Widget.h"

class SolidRect : public GUI::Widget
{
public:
    SolidRect(const std::string& name, const TiXmlElement* element);

    void Draw() override;

    // How far the side rectangles reach beyond the logical screen.
    static constexpr int kSideWidth = 208;
};
