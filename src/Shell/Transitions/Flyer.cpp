#include "Shell/Transitions/Flyer.h"

#include "Auvo/Manager.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"

#include <algorithm>
#include <cmath>

Flyer::Flyer(VariableSet& parameters) : IController("Fader varset")
{
    Transitions::requireKey(parameters, "Layer", "Flyer");
    const std::string layerName = parameters.getString("Layer");
    popLayer = parameters.findName("PopLayer") && parameters.getBool("PopLayer");
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    hasEndHandler = !endHandler.empty();
    timeScale = Transitions::optionalTimeScale(parameters, "Flyer");
    layer = Transitions::findLayer(layerName);
    // It overshoots by 50 units on the way in and lifts 50 before it sinks on the way out.
    const float out[] = {0.0f, -50.0f, -kDistance};
    const float in[] = {kDistance, 50.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        height.addKey(popLayer ? out[i] : in[i]);
        angle.addKey(0.0f);
    }
    height.CalculateGradient(false);
    angle.CalculateGradient(false);
    Auvo::Manager::Instance().PlaySample(popLayer ? "WindowMovingOut" : "WindowMovingIn", false);
    // Placed before its first frame, so it never shows at its resting place first.
    place(0.0f);
}

void Flyer::place(float u)
{
    if (!layer)
        return;
    const float x = layer->getPositionVector().x;
    layer->setPosition(IPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(height.getGlobalFrame(u)))));
    layer->setAngle(angle.getGlobalFrame(u));
}

bool Flyer::letGoIfCleared()
{
    if (!hold.lost())
        return false;
    if (layer || coverOnStack)
        Transitions::reportLostLayers("Flyer");
    layer = nullptr;
    coverOnStack = false;
    pushedCover = true;
    elapsed = 1.0f;
    return true;
}

void Flyer::Update(float dt)
{
    if (letGoIfCleared())
        return;
    if (!pushedCover)
    {
        pushedCover = true;
        // Without the cover layer the flight runs uncovered; nothing must be popped for it later.
        coverOnStack = Core::GUIManager::hasLayer(kCoverLayer);
        if (coverOnStack)
            Core::screen->pushLayer(kCoverLayer);
        else
            Core::Log::instance().error("ERROR", std::string("Flyer: no layer \"") + kCoverLayer + "\" to cover the flight");
    }
    elapsed += timeScale * dt;
    place(std::min(elapsed, 1.0f));
}

bool Flyer::IsFinished()
{
    letGoIfCleared();
    if (elapsed < 1.0f)
        return false;
    if (coverOnStack)
        Core::screen->popLayer(); // the cover
    if (popLayer && layer)
        Core::screen->popLayer(); // the layer that flew out, when nothing went above it meanwhile
    if (hasEndHandler)
        Transitions::callHandler(endHandler);
    place(1.0f);
    Transitions::moveMouseToCurrent();
    return true;
}
