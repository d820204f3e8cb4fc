#pragma once
// "FadeBlock": shows a layer for a moment. The layer is pushed at once and popped after
// 1 / timeScale seconds; the end handler runs after the pop. When a script clears the layers
// meanwhile ("ClearLayer") the layer has gone with them: nothing is popped, the moment passes and
// the end handler runs.
#include "Core/App/IController.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"

#include <string>

class Layer;

class FadeBlock : public IController
{
public:
    // Required: "Layer" (a layer name). Optional: "EndHandler", "timeScale".
    explicit FadeBlock(VariableSet& parameters);

    void Update(float dt) override;
    bool IsFinished() override;

private:
    bool hasEndHandler = false;
    std::string endHandler;
    float timeScale = 3.0f;
    Layer* layer = nullptr;
    Transitions::LayerHold hold;
};
