#pragma once
// One screen of the user interface as a layer file describes it: a tree of widgets, an optional
// background, a transform (position, rotation and scale about the screen's centre), the resource
// groups that must be on the device while it is shown, and a message handler. The layer registry
// (GUIManager) owns every layer; the screen stacks them and feeds them input, messages, updates
// and drawing. Mouse operations take logical screen points and map them into the layer first.
#include "Core/App/Message.h"
#include "Lua/Binding.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <map>
#include <string>
#include <vector>

class MessageFunc;
class TiXmlElement;

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class Layer : public Lua::WeakLinked
{
public:
    // A layer from a "Layer" element; null gives an empty layer.
    explicit Layer(const TiXmlElement* element);
    // Deletes the root widgets, last first, and the handler.
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Uploads the resource groups, then tells the handler "Init".
    void Init();
    // Tells the handler "Deinit", then releases the resource groups.
    void Deinit();
    void ProcessMessage(const Message& message);
    // Every widget, children included, in load order.
    void BroadcastMessage(const Message& message);
    // Every widget gets Message("KeyPress", code as decimal text).
    void KeyPress(int code);
    void Update(float dt);
    // The screen draws stacked layers with factor 1 and no extra angle; transitions pass others.
    void Draw(float scaleFactor, float extraAngle);

    // Screen points in logical units.
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseWheel(int steps);
    void MouseDoubleClick(const IPoint& point);

    GUI::Widget* getWidget(const std::string& widgetName) const;
    bool hasWidget(const std::string& widgetName) const;
    bool isInputTransparent() const { return inputTransparent; }
    void SetAllowDeinit(bool allow) { allowDeinit = allow; }
    bool IsAllowDeinit() const { return allowDeinit; }
    void setActiveWidget(GUI::Widget* widget) { activeWidget = widget; }
    GUI::Widget* getActiveWidget() const { return activeWidget; }

    // A screen point in the layer's own coordinates: the rotation is undone, the scale is not.
    IPoint screenToLayer(const IPoint& point) const;

    const std::string& getName() const { return name; }
    bool isAlternative() const { return alternative; }
    const std::vector<GUI::Widget*>& getWidgets() const { return widgets; }
    const std::vector<std::string>& getResourceGroups() const { return resourceGroups; }
    MessageFunc* getHandler() const { return handler; }
    const math::Vector3& getPositionVector() const { return position; }
    float getAngle() const { return angle; }
    void setAngle(float degrees) { angle = degrees; }
    void setScale(float value) { scale = value; }
    void setPosition(const IPoint& point);
    // Takes ownership; the handler is told which layer it serves. Null removes the handler.
    void setHandler(MessageFunc* newHandler);

    // The resource manager's counted group upload and release (tests put their own here).
    static void (*uploadGroup)(const std::string& group);
    static void (*releaseGroup)(const std::string& group);

private:
    void read(const TiXmlElement* element);
    void readResourceGroups(const TiXmlElement* element);
    // A "position" element; a coordinate beyond the coordinate range is logged and refused.
    void readPosition(const TiXmlElement* element);
    void loadControls(const TiXmlElement* controls, const std::string& parentName, GUI::Widget* parentWidget);
    void addWidget(GUI::Widget* widget);
    std::vector<GUI::Widget*> rootWidgets() const;

    GUI::Widget* activeWidget = nullptr;
    Render::Texture* background = nullptr;
    std::map<std::string, GUI::Widget*> widgetsByName;
    std::vector<GUI::Widget*> widgets;
    std::vector<GUI::Widget*> roots; // owned
    std::vector<std::string> resourceGroups;
    bool inputTransparent = false;
    MessageFunc* handler = nullptr;
    std::string name;
    bool alternative = false;
    math::Vector3 position;
    math::Vector3 centre;
    float angle = 0.0f;
    float scale = 1.0f;
    bool allowDeinit = true;
};
