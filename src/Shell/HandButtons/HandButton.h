#pragma once
// Light textured buttons that are not widgets. Dialogue windows, letters, the shop, the level's
// panels, the tutorial and the bonus screens keep them in a HandButtonList and forward their mouse,
// update and draw calls to it. A hand button shows a normal, an active (under the mouse) or a
// pressed picture, turns the game cursor into the pointing hand, plays the button sounds
// ("ButtonOnMouse" on entering, "ButtonClick" on a press) and reports its clicks as messages with
// its name as publisher: "down" when a press starts on it, "press" then "up" when the press ends on
// it. The messages reach the top layer's handler at the next delivery.
#include "Core/App/Message.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <string>

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class HandButton
{
public:
    // x, y: the centre in the owner's drawing coordinates.
    HandButton(const std::string& name, GUI::Widget* owner, int x, int y);
    virtual ~HandButton();
    HandButton(const HandButton&) = delete;
    HandButton& operator=(const HandButton&) = delete;

    virtual void setPosition(int newX, int newY);
    // True when the button takes the press.
    virtual bool MouseDown(const IPoint& point) = 0;
    // handled: shared by the buttons of one pass (may be null); an earlier button that took the
    // mouse sets it, and later ones then do not show hover.
    virtual void MouseMove(const IPoint& point, bool* handled) = 0;
    virtual void MouseUp(const IPoint& point) = 0;
    virtual void Update(float dt) = 0;
    // origin and scale: the transform the owner has already applied, for the hit rectangle.
    virtual void Draw(const IPoint& origin, float scale) = 0;
    // The hit rectangle as Draw would set it, without drawing: for buttons of a panel that is
    // never shown but still takes the mouse.
    virtual void placeHitRect(const IPoint& origin, float scale) {}
    virtual void SpareHook(int) {}
    virtual Message SpareQuery(const std::string&) { return Message(); }
    virtual void SpareHook2(const std::string&, const std::string&) {}
    virtual void setTextures(Render::Texture*, Render::Texture*, Render::Texture*) {}
    virtual IPoint getPosition() { return IPoint(x, y); }
    // A blinking button hides for 1 / speed seconds in every (pause + 2) / speed.
    virtual void setBlink(bool on, float speed, float pause, float startPhase) {}

    std::string name;
    float alpha = 1.0f;
    GUI::Widget* owner = nullptr; // kept for the owner
    int x = 0;
    int y = 0;
    bool hovered = false;
    bool pressed = false;
    IRect hitRect;    // screen units, from the last Draw; empty while invisible
    bool visible = true;
};
