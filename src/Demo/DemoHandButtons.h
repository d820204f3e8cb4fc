#pragma once
// A row of hand buttons on the demo's menu: the widget holds their list and hands them its mouse,
// update and draw calls. Each "Button" child makes one button from its element (name, position of
// its centre in the widget, the three pictures):
//
//     <DemoHandButtons name="hands"><position x="200" y="80"/>
//       <Button name="hand1"><position x="32" y="32"/>
//         <texture normal="textures/hand_normal.png" active="..." pressed="..."/></Button>
//     </DemoHandButtons>
//
// The buttons' messages ("hand1 down", "hand1 press", "hand1 up") reach the layer's handler.
#include "GUI/Widget.h"
#include "Shell/HandButtons/HandButtonList.h"

namespace Demo {

class DemoHandButtons : public GUI::Widget
{
public:
    DemoHandButtons(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;

    HandButtonList& getButtons() { return buttons; }

private:
    HandButtonList buttons;
};

} // namespace Demo
