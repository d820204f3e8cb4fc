#pragma once
// The demo screen's push button: a picture from the resources that sends Message(name, "press") to
// its layer when it is pressed and released over it. It stands in until the engine's own buttons
// exist; its layer-file element is "DemoButton", with the picture's texture id in "texture":
//
//     <DemoButton name="play" texture="demo_button"><position x="300" y="100"/></DemoButton>
//
// Without "width" and "height" in "position" the button takes the picture's size.
#include "GUI/Widget.h"

namespace Demo {

class DemoButton : public GUI::Widget
{
public:
    DemoButton(const std::string& name, const TiXmlElement* element);

    void MouseUp(const IPoint& point) override;
    void Draw() override;

private:
    ::Render::Texture* picture = nullptr;
};

} // namespace Demo
