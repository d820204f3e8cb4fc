#include "Shell/Transitions/FadeBlock.h"

#include "Core/App/InputState.h"
#include "Core/App/VariableSet.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Lua/CallLuaFunction.h"

FadeBlock::FadeBlock(VariableSet& parameters) : IController("Fader varset")
{
    hasEndHandler = parameters.findName("EndHandler");
    if (hasEndHandler)
        endHandler = parameters.getString("EndHandler");
    if (parameters.findName("timeScale"))
        timeScale = parameters.getFloat("timeScale");
    // The registry reports a name that no layer has; there is then nothing to show or to pop.
    layer = Core::GUIManager::getLayer(parameters.getString("Layer"));
    if (layer)
        Core::screen->pushLayer(layer);
}

void FadeBlock::Update(float dt) { elapsed += timeScale * dt; }

bool FadeBlock::IsFinished()
{
    if (elapsed < 1.0f)
        return false;
    if (layer)
        Core::screen->popLayer();
    if (hasEndHandler)
        CallLuaFunction(endHandler.c_str());
    Core::screen->MouseMove(Core::InputState::getMousePos());
    return true;
}
