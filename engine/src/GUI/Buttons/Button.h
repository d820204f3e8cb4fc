#pragma once
// The engine's older push button ("OldButton" in layer files). It keeps an explicit state (0
// normal, 1 active, 2 pressed, 3 disabled), sends "down" and "up" as it enters and leaves the
// pressed state, and a click message ("press" unless a script changed it with
// "SetCustomMessage") to its own layer. The "signal" attribute decides what presses it: "input"
// (the mouse button, the default), "output" (hovering) or "both" (hovering while the button is held,
// the click needing the release over it). Plays the samples named in its "sample" element.
#include "GUI/Buttons/ButtonXml.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"

#include <memory>

namespace GUI {

class Button : public Widget
{
public:
    enum Signal { SignalInput = 0, SignalOutput = 1, SignalBoth = 2 };

    Button(const std::string& name, const TiXmlElement* element);

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int getState() const { return state; }
    int getSignal() const { return signal; }
    const std::string& getCustomMessage() const { return customMessage; }
    const SmoothTexture& getSmooth() const { return *smooth; }

private:
    void readElement(const TiXmlElement* child);
    bool changeState(int to);
    void showState();
    void goDown();
    void goUp();
    void click();

    std::string overSample;
    std::string pressSample;
    IPoint textPosition;
    TText textPressed;
    int signal = SignalInput;
    int orientation = 0;
    ButtonPictures pictures;
    std::unique_ptr<SmoothTexture> smooth;
    bool hasClientRect = false;
    std::string customMessage = "press";
    int state = 0;
};

} // namespace GUI
