#pragma once
// The base of every on-screen element: a rectangle in its parent's coordinates (logical units,
// origin bottom-left, y up) with children, a colour, an optional input mask, live effects and the
// common mouse behaviour: hit testing, pressing, dragging within the screen and hover feedback
// through the drawn cursor. Layers own the root widgets and feed them input through the Dispatch
// operations; scripts and the program talk to widgets with AcceptMessage and QueryState.
//
// Children are shared between a widget and its copies (value lists of the editors copy widgets):
// the last owner deletes them, so a copy never deletes a child twice. The effects container is
// shared the same way.
#include "Core/App/Message.h"
#include "Lua/Binding.h"
#include "math/Color.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "Render/Text/TText.h"

#include <memory>
#include <string>
#include <vector>

class EffectsContainer;
class ParticleEffect;
class TiXmlElement;

namespace Core {
class Cursor;
}
namespace Render {
class Texture;
}

namespace GUI {

class Widget : public Lua::WeakLinked
{
public:
    explicit Widget(const std::string& name);
    // Reads the common attributes ("freeze", "static", "visible") and the elements "position" and
    // "input_mask"; derived widgets read their own elements afterwards.
    Widget(const std::string& name, const TiXmlElement* element);
    // Copies every field; the copy refers to the same children and the same effects.
    Widget(const Widget& other);
    Widget& operator=(const Widget&) = delete;
    // Deletes the children no copy still refers to.
    virtual ~Widget();

    // --- Behaviour that derived widgets replace (points in the parent's coordinates) --------------
    virtual bool HitTest(const IPoint& point);
    virtual bool MouseDown(const IPoint& point);
    virtual void MouseDoubleClick(const IPoint& point) {}
    virtual void MouseUp(const IPoint& point);
    virtual void MouseMove(const IPoint& point);
    virtual void MouseWheel(int steps) {}
    virtual void Draw() {}
    virtual void SpareHook() {}
    virtual void Update(float dt) {}
    // Commands take the command from the publisher and the argument from the data or the number;
    // unknown commands are ignored.
    virtual void AcceptMessage(const Message& message) {}
    // The answer's publisher is the widget's name; unknown queries answer an empty message.
    virtual Message QueryState(const Message& message) { return Message(); }
    // Own drawing, then the children and the effects in the widget's own coordinates.
    virtual void Render();

    // --- Called by layers on their root widgets -----------------------------------------------------
    bool DispatchMouseDown(const IPoint& point);
    void DispatchMouseDoubleClick(const IPoint& point);
    void DispatchMouseUp(const IPoint& point);
    void DispatchMouseMove(const IPoint& point);
    void DispatchMouseWheel(int steps);
    void UpdateAll(float dt);

    // --- Tree and state ----------------------------------------------------------------------------
    // Takes ownership of the child.
    void AddChild(Widget* child);
    // The first direct child of that name; grandchildren are not searched.
    Widget* getChild(const std::string& childName) const;
    const std::vector<std::shared_ptr<Widget>>& getChildren() const { return children; }
    Widget* getParent() const { return parent; }

    void setRect(const IRect& rectangle);
    void setPosition(const IPoint& point);
    const IRect& getRect() const { return rect; }
    const IPoint& getPosition() const { return position; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void setColor(const Color& value) { color = value; }
    const Color& getColor() const { return color; }
    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    void setUpdate(bool value) { updateFlag = value; }
    // The resource manager's text of that id (one leading "#" is dropped); unknown ids give the
    // empty text.
    void setText(const std::string& textId);
    const TText& getText() const { return text; }
    void setInputMask(::Render::Texture* mask) { inputMask = mask; }
    void setInset(int value) { inset = value; }
    void setFreeze(bool value) { freeze = value; }
    void setStatic(bool value) { isStatic = value; }
    void setMouseActive(bool value) { mouseActive = value; }
    bool isPressed() const { return pressed; }
    bool isMouseOver() const { return mouseOver; }

    // Starts an effect on the widget; it then draws with the widget. Null for an unknown effect.
    ParticleEffect* AddEffect(const std::string& effectName);
    EffectsContainer& getEffects() { return *effects; }

    // Where the parent space lies in the layer: the sum of the ancestors' positions.
    IPoint getParentOffset() const;
    // Makes this widget the active widget of its layer.
    void Activate();

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    const std::string& getParentName() const { return parentName; }
    void setParentName(const std::string& value) { parentName = value; }
    const std::string& getLayerName() const { return layerName; }
    void setLayerName(const std::string& value) { layerName = value; }

    // The application's cursor, given to every widget for hover and press feedback (null: none).
    static void setCursor(Core::Cursor* cursor);
    static Core::Cursor* getCursor();

protected:
    // Moves the widget with the mouse, keeping at most half of it off the screen on any side.
    void dragTo(const IPoint& point);
    void cursorActive();

    std::vector<std::shared_ptr<Widget>> children;
    Widget* parent = nullptr;
    bool freeze = false;
    bool visible = true;
    bool mouseActive = true;
    bool pressed = false;
    bool mouseOver = false;
    bool isStatic = false;
    bool updateFlag = false;
    IPoint pressPoint;
    IPoint pressPosition;
    TText text;
    Color color;
    ::Render::Texture* inputMask = nullptr;
    int inset = 0;
    std::shared_ptr<EffectsContainer> effects;
    std::string name;
    std::string parentName;
    std::string layerName;
    int width = 0;
    int height = 0;
    IPoint position;
    IRect rect;

private:
    void readXml(const TiXmlElement* element);
    void readPositionElement(const TiXmlElement* element);
    void readInputMask(const TiXmlElement* element);
};

} // namespace GUI
