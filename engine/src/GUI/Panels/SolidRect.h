#pragma once
// A rectangle filled with the widget colour ("SolidRect" in layer files). It reads only "visible",
// "color" and "rectangle" (not the common "position" or "input_mask") and never takes input.
#include "GUI/Widget.h"

namespace GUI {

class SolidRect : public Widget
{
public:
    SolidRect(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint&) override { return false; }
    void Draw() override;
};

} // namespace GUI
