#include "Shell/Transitions/CrossFade.h"

#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/Transitions/MyFader.h"

CrossFade::CrossFade(VariableSet& parameters)
{
    for (int i = 0; i < 3; ++i)
        layers[i] = Transitions::findLayer(Transitions::optionalString(parameters, "Layer" + std::to_string(i + 1)));
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    crossHandler = Transitions::optionalString(parameters, "CrossHandler");
    pushedHandler = Transitions::optionalString(parameters, "OnPushLayers");
    if (!Transitions::claimBlackScreen(this, "CrossFade"))
    {
        finished = true;
        return;
    }
    blackScreen = Transitions::findBlackScreen("CrossFade");
    if (!blackScreen)
        return;
    Core::screen->pushLayer(Transitions::kCrossLayer);
    blackScreen->AcceptMessage(Message("Fade_In"));
    Transitions::setCursorFadeMode(1);
}

CrossFade::~CrossFade() { Transitions::releaseBlackScreen(this); }

bool CrossFade::letGoIfCleared()
{
    if (!hold.lost())
        return false;
    if (!finished)
    {
        Transitions::reportLostLayers("CrossFade");
        Transitions::setCursorFadeMode(0);
    }
    for (Layer*& layer : layers)
        layer = nullptr;
    blackScreen = nullptr;
    finished = true;
    return true;
}

void CrossFade::swapStack()
{
    crossed = true;
    Core::screen->Clear();
    Transitions::callHandler(Transitions::kResetFadeScreens);
    Transitions::callHandler(crossHandler);
    if (letGoIfCleared())
        return;
    for (Layer* layer : layers)
        if (layer)
            Core::screen->pushLayer(layer);
    Transitions::callHandler(pushedHandler);
}

void CrossFade::Update(float dt)
{
    if (finished || letGoIfCleared())
        return;
    if (blackScreen && !Transitions::crossLayerOnScreen())
    {
        Core::Log::instance().error("ERROR", "CrossFade: the black screen left the stack; the change completes at once");
        blackScreen = nullptr;
        Transitions::setCursorFadeMode(0);
    }
    if (!blackScreen)
    {
        // Nothing to fade with: a plain change.
        if (!crossed)
            swapStack();
        finished = true;
        return;
    }
    // The cursor fades at twice its own pace while the screens change.
    if (gameCursor)
        gameCursor->Update(dt);
    if (!crossed && blackScreen->IsDone())
    {
        if (!blackSet)
        {
            // One frame fully black before the change.
            blackSet = true;
            blackScreen->setColor(Color(0, 0, 0, 255));
            return;
        }
        swapStack();
        if (letGoIfCleared()) // by the pushed handler, or before
            return;
        Core::screen->pushLayer(Transitions::kCrossLayer);
        blackScreen->AcceptMessage(Message("Fade_Out"));
        return;
    }
    if (crossed && blackScreen->IsDone() && !finished)
    {
        Transitions::setCursorFadeMode(0);
        finished = true;
        Core::screen->popLayer();
    }
}

bool CrossFade::IsFinished()
{
    if (!finished)
        return false;
    // The black screen is free before the end handler runs: it may start the next cross-fade. A
    // refused one calls it too: a script chained on it goes on.
    Transitions::releaseBlackScreen(this);
    Transitions::callHandler(endHandler);
    return true;
}
