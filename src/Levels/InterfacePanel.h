#pragma once
// The level's interface panel (hint buttons, menu, money). A stand-in until the panel arrives: it
// takes no mouse event and draws nothing.
#include "Core/App/Message.h"
#include "math/IPoint.h"

class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace GUI {
class Widget;
}

class InterfacePanel
{
public:
    void Load(rapidxml::xml_node<char>* element, GUI::Widget* parent) {}
    void Reset() {}
    void Update(float dt) {}
    bool MouseDown(const IPoint& point) { return false; }
    void MouseUp(const IPoint& point) {}
    void MouseMove(const IPoint& point) {}
    void AcceptMessage(const Message& message) {}
    void DrawFrame() {}
    void DrawItems() {}
};
