#pragma once
// "FadeBlock": shows a layer for a moment. Made by scripts through the controller factory from a
// parameter set: "Layer" (the layer's name, required), "EndHandler" (a global Lua function called
// without arguments when it is over) and "timeScale" (3: a third of a second).
//   local p = VariableSet(); p:setString("Layer", "Hint"); p:setFloat("timeScale", 1)
//   kernel:addController(controlFactory:Create("FadeBlock", p))
// The layer is pushed at once; the frame after its time has run out it is popped, the end handler
// runs and the hover states follow the mouse over what is now on screen.
#include "Core/App/IController.h"

#include <string>

class Layer;
class VariableSet;

class FadeBlock : public IController
{
public:
    explicit FadeBlock(VariableSet& parameters);

    void Update(float dt) override;
    bool IsFinished() override;

    float getTime() const { return elapsed; }
    Layer* getLayer() const { return layer; }

private:
    bool hasEndHandler = false;
    std::string endHandler;
    float timeScale = 3.0f;
    Layer* layer = nullptr;
};
