#pragma once
// One sliding panel of the estate HUD: pictures, buttons and an optional caption that move together
// along a short path between the "in" end (on screen, path time 0) and the "out" end (off screen,
// path time 1), with eased speed while the opacity follows the progress linearly. When a move ends
// the panel delivers its end message to its receiver at once (a direct AcceptMessage), or to the
// global message queue when no receiver was given.
//
// Read from a panel element of "Shop_Settings.xml":
//   <Panel time="0.5" state="in|out">
//     <Textures><Texture texture="id" x="0" y="0" drawOnlyIfWideScreen="true"/></Textures>
//     <path><key time="0" x="0" y="600"/><key time="1" x="0" y="700"/></path>
//     <button type="simple|withblick|eye" name="..."><position x= y=/>
//       <texture normal= active= pressed= disable=/></button>
//     <Text name="textId"><position x= y=/></Text>
//   </Panel>
// A panel whose "time" is below 0.0001 has no movement: it switches at once and sits at the path's
// ends.
#include "Core/App/Message.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/TimedSpline.h"

#include <memory>
#include <string>
#include <vector>

class TText;
class TiXmlElement;
namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class ShopPanelSet
{
public:
    enum State { Out = 0, GoingIn = 1, In = 2, GoingOut = 3 };

    // element may be null: the panel is then empty and out (logged with panelName). registry
    // (may be null) receives the panel's "withblick" buttons by name.
    ShopPanelSet(GUI::Widget* parent, const TiXmlElement* element, HandButtonWithBlick::Registry* registry,
                 const std::string& panelName = "");
    ~ShopPanelSet();
    ShopPanelSet(const ShopPanelSet&) = delete;
    ShopPanelSet& operator=(const ShopPanelSet&) = delete;

    // "in" or "out" at once, without a message; anything else does nothing.
    void SetState(const std::string& direction);
    // Starts a move "in" (always from the out end), "out" or "inIfNeed" (from where the panel is).
    // endMessage (may be null) goes to receiver (null: the global queue) when the move ends; a
    // move that does not start keeps it for the end of the next completed move, unless a later
    // move brings a message of its own. True when a move started.
    bool Move(const std::string& direction, const Message* endMessage = nullptr, GUI::Widget* receiver = nullptr);

    // "in": the path's start; "out": its end; anything else: where the panel is now.
    FPoint GetPosition(const std::string& direction) const;
    // 0 at the in end, 1 at the out end.
    float GetProgress() const;
    std::string GetStateName() const;
    State GetState() const { return state; }
    HandButton* FindButton(const std::string& name) const;
    const std::vector<HandButton*>& GetButtons() const { return buttons; }
    bool IsHovered() const { return hover; }
    float GetDuration() const { return duration; }

    void Update(float dt);
    void Draw();
    // The pictures alone, at the panel's position, without fade or the wide-screen projection.
    void DrawTextures();
    // The buttons alone, at the panel's position, without fade.
    void DrawButtons();
    // handled (may be null) becomes true when the mouse is over the panel or one of its buttons.
    void MouseMove(const IPoint& point, bool* handled);
    // True when a button took the press, or (outside that) while the mouse is over the panel.
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);

private:
    struct Picture {
        Render::Texture* texture = nullptr;
        IPoint offset;
        bool wideOnly = false;
    };

    void readPictures(const TiXmlElement* element);
    void readPath(const TiXmlElement* element);
    void readButtons(const TiXmlElement* element, HandButtonWithBlick::Registry* registry);
    void readCaption(const TiXmlElement* element);
    bool switchesAtOnce() const;
    bool moveAtOnce(const std::string& direction, const Message* endMessage, GUI::Widget* receiver);
    void takeEndMessage(const Message* endMessage, GUI::Widget* receiver);
    void finishMove(State reached);
    // The path's point at path time t (0 in, 1 out).
    FPoint pathAt(float t) const;
    float alpha() const;
    void drawPictures(bool wideAware);
    void drawCaption();

    GUI::Widget* parent = nullptr;
    std::string name;
    State state = Out;
    FPoint position;
    std::vector<HandButton*> buttons;
    TimedSpline pathX;
    TimedSpline pathY;
    float duration = 1.0f;
    float elapsed = 0.0f;
    std::vector<Picture> pictures;
    std::unique_ptr<Message> pendingMessage;
    // The pending message came from a move that did not start: a later move without a message of
    // its own keeps it.
    bool pendingFromRefusedMove = false;
    GUI::Widget* owner = nullptr;
    TText* text = nullptr;
    IPoint textPos;
    bool hover = false;
};
