#include "Shell/Transitions/FadeBlock.h"

#include "Core/Screens/ScreenImpl.h"

FadeBlock::FadeBlock(VariableSet& parameters) : IController("Fader varset")
{
    Transitions::requireKey(parameters, "Layer", "FadeBlock");
    const std::string layerName = parameters.getString("Layer");
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    hasEndHandler = !endHandler.empty();
    timeScale = Transitions::optionalTimeScale(parameters, "FadeBlock");
    layer = Transitions::findLayer(layerName);
    // An unknown layer (logged by the registry) shows nothing: the moment passes all the same and
    // the end handler runs, so the script's sequence goes on.
    if (layer)
        Core::screen->pushLayer(layer);
}

void FadeBlock::Update(float dt) { elapsed += timeScale * dt; }

bool FadeBlock::IsFinished()
{
    if (elapsed < 1.0f)
        return false;
    if (layer && hold.lost())
    {
        Transitions::reportLostLayers("FadeBlock");
        layer = nullptr;
    }
    if (layer)
        Core::screen->popLayer();
    if (hasEndHandler)
        Transitions::callHandler(endHandler);
    Transitions::moveMouseToCurrent();
    return true;
}
