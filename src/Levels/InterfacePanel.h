#pragma once
// The level's interface around the painted scene: the frame pictures "ISpyFrame" and
// "ISpyFrameCoin" and the panels of buttons (hint, menu, help) of the "Interface" element of
// "ISpySettings.xml". The level screen passes it its update, drawing, mouse and every message it
// receives. The panels take part only from the first level start on (Reset); the frame is drawn
// and pointer moves are passed on before that too.
#include "Levels/IterfaceItem.h"

#include <memory>
#include <vector>

class InterfacePanel
{
public:
    static constexpr const char* kPanelType = "panel";

    // Builds a panel from every "layer" of "Layers" whose "type" is exactly "panel"; the panels of
    // an earlier reading go. A missing element leaves no panels.
    void Load(rapidxml::xml_node<char>* element, GUI::Widget* parent);
    // A level starts: every panel slides in.
    void Reset();
    void AcceptMessage(const Message& message);
    void Update(float dt);
    void DrawFrame();
    void Draw();
    // True when a panel's button took the press.
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);

    bool isEnabled() const { return enabled; }
    const std::vector<std::unique_ptr<IterfaceItem>>& getItems() const { return items; }
    const IPoint& getLastMouse() const { return lastMouse; }

private:
    bool enabled = false;
    std::vector<std::unique_ptr<IterfaceItem>> items;
    GUI::Widget* parent = nullptr;
    IPoint lastMouse {-1, -1};
    Render::Texture* frameTexture = nullptr;
    Render::Texture* coinFrameTexture = nullptr;
};
