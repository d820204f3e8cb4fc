#pragma once
// "Fader": fades one widget (and its direct children) from its colour to a target colour in
// 1 / timeScale seconds; optionally zooms the top layer while it does ("FaderType" "Scaled": in
// from 1.2, or out to 1.2 when popping) and takes a layer off the stack at the end ("PopLayer":
// the topmost layer named by "Layer", else the top one). The end handler runs once, in the frame
// after the fade reached its target. When a script clears the layers meanwhile ("ClearLayer") the
// stack it would zoom or pop is no longer its own: it leaves the stack alone from then on.
#include "Core/App/IController.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"
#include "math/Color.h"

#include <memory>
#include <string>

namespace GUI {
class Widget;
}

class Fader : public IController
{
public:
    // Required: "Widget", "To". Optional: "PopLayer", "EndHandler", "FaderType", "Layer", "timeScale".
    explicit Fader(VariableSet& parameters);

    void Update(float dt) override;
    bool IsFinished() override;

    float getProgress() const { return elapsed; }

private:
    void paint(const Color& colour);
    void scaleTopLayer(float scale);

    Color startColor;
    Color targetColor;
    GUI::Widget* widget = nullptr;
    std::weak_ptr<void> widgetLife; // the widget may go with its layer before the fade ends
    bool hasLayer = false;
    std::string layerName;
    bool popLayer = false;
    bool hasEndHandler = false;
    std::string endHandler;
    bool scaled = false;
    float timeScale = 3.0f;
    Transitions::LayerHold hold;
};
