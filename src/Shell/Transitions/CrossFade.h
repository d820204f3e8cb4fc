#pragma once
// "CrossFade": the iris closes to black (0.8 s), the stack is held black for one frame, then the
// whole stack is replaced by up to three layers ("Layer1".."Layer3") and the iris opens again
// (0.8 s). Handlers: "CrossHandler" while the screen is black, before the new layers are pushed;
// "OnPushLayers" after they are pushed; "EndHandler" when the iris is open. The game cursor fades
// out for the change and in again afterwards. Without the cross layer or its black screen the
// change happens at once, with the same handlers, and the transition ends; so it does when a script
// takes the cross layer off the stack meanwhile. A cross-fade started while another one (or a house
// zoom) runs is refused: it logs it, changes nothing and ends, calling its end handler. When a script
// clears the layers meanwhile ("ClearLayer", in a handler or elsewhere) it lets go of them and ends
// at once, end handler included.
#include "Core/App/IController.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"

#include <string>

class Layer;
class MyFader;

class CrossFade : public IController
{
public:
    explicit CrossFade(VariableSet& parameters);
    ~CrossFade() override;

    void Update(float dt) override;
    bool IsFinished() override;

    bool isCrossed() const { return crossed; }

private:
    // Clear, reset, the cross handler, the new layers, the pushed handler.
    void swapStack();
    // True (and everything let go, the transition finished) once the layers were cleared.
    bool letGoIfCleared();

    Layer* layers[3] = {nullptr, nullptr, nullptr};
    bool crossed = false;
    bool blackSet = false;
    bool finished = false;
    MyFader* blackScreen = nullptr;
    std::string endHandler;
    std::string crossHandler;
    std::string pushedHandler;
    Transitions::LayerHold hold;
};
