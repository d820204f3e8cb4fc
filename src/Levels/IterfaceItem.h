#pragma once
// One panel of the level's interface (a "layer" of type "panel" in the "Interface" element of
// "ISpySettings.xml"): a picture with hand buttons that slides in from shiftY below (or above) its
// place when a level starts, and out and in again on the messages "Out" and "In". Its buttons post
// their own "down", "press" and "up" messages for the script of the layer on top.
//
// Presses and releases reach the buttons while the panel still slides, taken relative to its
// place (not to where it is drawn); hover waits until it is fully in. An "up" panel is never drawn
// but its buttons still take the mouse.
#include "Core/App/Message.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

#include <string>

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

class IterfaceItem
{
public:
    static constexpr int kIn = 0;
    static constexpr int kOut = 1;

    IterfaceItem() = default;
    // From a "layer" element; the buttons get parent as their owner.
    IterfaceItem(rapidxml::xml_node<char>* layer, GUI::Widget* parent);
    virtual ~IterfaceItem() = default;
    IterfaceItem(const IterfaceItem&) = delete;
    IterfaceItem& operator=(const IterfaceItem&) = delete;

    virtual void Draw();
    virtual void Update(float dt);
    // How far the panel is from its place now: (0, shiftY) fully out, (0, 0) fully in.
    virtual FPoint GetOffset() const;
    virtual void MouseMove(const IPoint& point);
    virtual bool MouseDown(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    // "In" slides the panel in, "Out" out; nothing else concerns it.
    virtual void AcceptMessage(const Message& message);
    virtual std::string GetTypeName() const { return "IterfaceItem"; }
    virtual int GetState() const { return state; }

    bool isUp() const { return up; }
    const IPoint& getPosition() const { return position; }
    Render::Texture* getTexture() const { return texture; }
    float getDeltaTime() const { return deltaTime; }
    float getShiftY() const { return shiftY; }
    float getSlide() const { return slide; }
    bool isDrawnOnlyInWideScreen() const { return drawOnlyInWideScreen; }
    HandButtonList& getButtons() { return buttons; }

private:
    void readButtons(rapidxml::xml_node<char>* list);
    // The point relative to the panel's place.
    IPoint relative(const IPoint& point) const;

    bool up = false;
    IPoint position;
    Render::Texture* texture = nullptr;
    float deltaTime = 0.0f; // slide-in speed, slides per second
    float shiftY = 0.0f;
    GUI::Widget* parent = nullptr;
    float slide = 0.0f;
    bool drawOnlyInWideScreen = false;
    HandButtonList buttons;
    int state = kOut;
};
