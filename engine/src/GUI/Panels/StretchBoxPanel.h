#pragma once
// A widget that draws a stretch box over its rectangle ("StretchBoxPanel" in layer files), its
// element "box" describing the box. With the attribute "mouse_active" it reacts to the mouse:
// Message(name, "down") when pressed, Message(name, "click") to its layer on the release.
#include "GUI/Panels/StretchBox.h"
#include "GUI/Widget.h"

namespace GUI {

class StretchBoxPanel : public Widget
{
public:
    StretchBoxPanel(const std::string& name, const TiXmlElement* element);

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Draw() override;

    StretchBox& getBox() { return box; }

private:
    StretchBox box;
};

} // namespace GUI
