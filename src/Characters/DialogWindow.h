#pragma once
// The speech window of the scripted dialogues (layer files' widget type "DialogWindow"): a nine-slice
// bubble with a text, optionally a round avatar frame with an animated portrait beside it, a pulsing
// continue hint and invisible buttons. The dialogue container finds it by layer name and drives it
// with messages ("SetParam" shows a phrase, "SetNoActive" folds the bubble away, "Hide" closes it),
// updates and draws it. Main thread only.
//
// The element: "continue" (Enter or Space continue; default on), "continueWithoutButton" (a click
// outside the window continues), "textId" (default "TrainSkip"), a child "pos" ("x", "y"; the bottom-left
// corner), an optional child "Avatar" ("name" in TrainPeople.xml, "Left", "Phone", "use_speak",
// "speechPause") and any number of "Button" children (name, "state" textures, "position").
//
// States: 0 Activating, 1 Deactivating, 2 Active, 3 Inactive, 4 Closing, 5 Opening, 6 Closed.
// Opening pops the frame and the portrait in 0.3 s and the bubble from 0.25 s to 0.65 s; closing
// plays it backwards at 0.7 speed (0.93 s). Activating and deactivating move only the bubble.
#include "GUI/Widget.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "math/SplinePath.h"

#include <memory>
#include <string>

class TiXmlElement;
class TrainPortrait;
namespace Render {
class Texture;
}

class DialogWindow : public GUI::Widget
{
public:
    enum State { Activating = 0, Deactivating = 1, Active = 2, Inactive = 3, Closing = 4, Opening = 5, Closed = 6 };

    static constexpr const char* kContinuePublisher = "Train-OK";
    static constexpr const char* kFirstShowsVariable = "FirstDialogWindowShow";

    DialogWindow(const std::string& name, const TiXmlElement* element);
    ~DialogWindow() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // Shows the window for a phrase of talkTime seconds: opens a closed window, re-pops the bubble of
    // a shown one, restarts the portrait and sets when the continue hint appears.
    void Init(float talkTime);
    void Layout();

    State getState() const { return state; }
    float getStateTimer() const { return stateTimer; }
    float getAppear() const { return appear; }
    float getFrameScale() const { return frameScale; }
    float getBubbleScale() const { return bubbleScale; }
    float getPortraitScale() const { return portraitScale; }
    float getAvatarAlpha() const { return avatarAlpha; }
    float getNextClickTimer() const { return nextClickTimer; }
    bool isUseSpeak() const { return useSpeak; }
    float getSpeechPause() const { return speechPause; }
    bool isAvatarLeft() const { return avatarLeft; }
    const IPoint& getButtonOrigin() const { return buttonOrigin; }
    // Null without an avatar.
    TrainPortrait* getPortrait() const { return portrait.get(); }
    HandButtonList& getButtons() { return buttons; }

private:
    void readAvatar(const TiXmlElement* avatar);
    void readButtons(const TiXmlElement* element);
    void showText(const std::string& textId);
    void wrapTextInsideTheScreen();
    void startClosing();
    void stopPortraitTalking();
    void updateOpeningOrClosing(float d);
    bool insideWindow(const IPoint& point) const;
    void postContinue();
    // Mirrors what follows about the position when the avatar sits on the right.
    void mirrorForRightAvatar();
    void drawAvatarFrame(float lift);
    void drawPortrait(float lift);
    void drawBubble(float lift);
    void drawContinueHint();

    State state = Closed;
    float stateTimer = 0.0f;
    float appear = 1.0f;
    float frameScale = 0.0f;
    float bubbleScale = 0.0f;
    float portraitScale = 0.0f;
    float avatarAlpha = 0.0f;
    IPoint buttonOrigin;
    float talkTime = 0.0f;
    float speechPause = 0.5f;
    bool useSpeak = false;
    bool continueOn = true;
    bool continueWithoutButton = false;
    int buttonArea = 0;
    bool hasAvatar = false;
    bool avatarLeft = true;
    std::unique_ptr<TrainPortrait> portrait;
    float nextClickTimer = -20.0f;
    bool updated = false;
    HandButtonList buttons;

    Render::Texture* circleFrame = nullptr;
    Render::Texture* nextClick = nullptr;
    Render::Texture* nextClickButton = nullptr;
    Render::Texture* bubble = nullptr;
    Render::Texture* bubbleShade = nullptr;

    SplinePath<float> pop;
    SplinePath<float> bubblePop;
    SplinePath<float> activate;
    SplinePath<float> deactivate;
};

// The widget named "DialogWindow" of the named layer, whatever its type (the container talks to it
// through the widget base); null when there is none (the layer registry logs a missing layer).
GUI::Widget* FindDialogWindow(const std::string& layerName);
// Sends that window "Hide"; nothing when it does not exist.
void HideDialogWindow(const std::string& layerName);
