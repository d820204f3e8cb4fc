#pragma once
// "Flyer": a layer falls into place from 768 units above ("flying in") or sinks 768 units below its
// place and leaves ("PopLayer": flying out), in 1 / timeScale seconds along a smooth path. While it
// moves, the input-blocking cover "MyTransperentLayer" lies on top. The script pushes a layer that
// flies in before it starts the Flyer; a layer flying out is already on the stack and is popped
// when it has gone, together with the cover. When a script clears the layers meanwhile
// ("ClearLayer") the flight stops there: nothing is moved or popped any more, the end handler runs.
#include "Core/App/IController.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"
#include "math/SplinePath.h"

#include <string>

class Layer;

class Flyer : public IController
{
public:
    // Required: "Layer" (a layer name). Optional: "PopLayer", "EndHandler", "timeScale".
    explicit Flyer(VariableSet& parameters);

    void Update(float dt) override;
    bool IsFinished() override;

    static constexpr const char* kCoverLayer = "MyTransperentLayer";
    static constexpr float kDistance = 768.0f;

private:
    void place(float u);
    // True (the layer and the cover let go) once the layers were cleared.
    bool letGoIfCleared();

    bool popLayer = false;
    bool hasEndHandler = false;
    std::string endHandler;
    float timeScale = 3.0f;
    Layer* layer = nullptr;
    SplinePath<float> height;
    SplinePath<float> angle;
    bool pushedCover = false;
    bool coverOnStack = false;
    Transitions::LayerHold hold;
};
