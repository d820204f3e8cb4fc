/*
 * Runs a change of screens off one clock, elapsed, with flags for the steps already taken: crossed
 * for the swap, zoomSent for the zoom, finished for the end. The constructor claims the turn and
 * puts the plan up, Update drives swapStack and the zoom, and IsFinished cleans up and calls the
 * end handler. swapStack can break off halfway, so Update must look at finished as soon as it
 * returns.
 */
#include "Shell/Transitions/HouseCrossFade.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Platform/StopSignals.h"

HouseCrossFade::HouseCrossFade(VariableSet& parameters)
{
    for (int i = 0; i < 3; ++i)
    {
        layerNames[i] = Transitions::optionalString(parameters, "Layer" + std::to_string(i + 1));
        layers[i] = Transitions::findLayer(layerNames[i]);
    }
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    crossHandler = Transitions::optionalString(parameters, "CrossHandler");
    if (!Transitions::claimBlackScreen(this, "HouseCrossFade"))
    {
        // A refused change has pushed and uploaded nothing; Update skips it and the next
        // IsFinished ends it.
        finished = true;
        return;
    }
    Layer* plan = Core::GUIManager::hasLayer(kHouseLayer) ? Core::GUIManager::getLayer(kHouseLayer) : nullptr;
    house = plan ? plan->getWidget(kHouseLayer) : nullptr;
    if (!house)
    {
        Core::Log::instance().error("ERROR", std::string("HouseCrossFade: no layer \"") + kHouseLayer + "\" with its widget; "
                                           "the screens change without the zoom");
        // Not finished yet: the first Update finds no house and swaps without waiting for
        // kSwapTime.
        return;
    }
    Core::screen->pushLayer(plan);
    Core::ResourceManagerImpl::instance().UploadResourceGroup(kIconGroup);
    iconsUploaded = true;
    tellHouse("Init");
}

// Gives the turn back also when the controller is destroyed before IsFinished could do it.
HouseCrossFade::~HouseCrossFade() { Transitions::releaseBlackScreen(this); }

bool HouseCrossFade::letGoIfCleared()
{
    if (!hold.lost())
        return false;
    if (!finished)
        Transitions::reportLostLayers("HouseCrossFade");
    for (Layer*& layer : layers)
        layer = nullptr;
    house = nullptr;
    finished = true;
    return true;
}

void HouseCrossFade::tellHouse(const char* command)
{
    if (house)
        house->AcceptMessage(Message(command));
}

bool HouseCrossFade::leftForStop()
{
    if (!Platform::isStopRequested())
        return false;
    Core::Log::instance().write("HouseCrossFade: the game is asked to stop; the change of screens is left unfinished");
    abandoned = true;
    finished = true;
    return true;
}

void HouseCrossFade::swapStack()
{
    crossed = true;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    Core::screen->Clear();
    if (leftForStop())
        return;
    if (layers[0])
        resources.UploadResourceGroup(layerNames[0]);
    if (leftForStop())
        return;
    Transitions::callHandler(crossHandler);
    // The script may have cleared the layers, so this check comes before the pushes below, which
    // use the stored pointers.
    if (letGoIfCleared() || leftForStop())
        return;
    if (layers[0])
        Core::screen->pushLayer(layers[0]);
    for (int i = 1; i < 3; ++i)
    {
        if (!layers[i])
            continue;
        if (leftForStop())
            return;
        resources.UploadResourceGroup(layerNames[i]);
        if (leftForStop())
            return;
        Core::screen->pushLayer(layers[i]);
    }
}

void HouseCrossFade::Update(float dt)
{
    if (finished || letGoIfCleared())
        return;
    if (!house)
    {
        // Nothing to zoom with: a plain change.
        swapStack();
        finished = true;
        return;
    }
    elapsed += dt;
    // The clock may be set back below kSwapTime further down; crossed keeps the swap from running
    // a second time.
    if (!crossed && elapsed >= kSwapTime)
    {
        tellHouse("UPLOADING");
        loadTimer.restart();
        swapStack();
        if (finished)
            return;
        // The zoom waits out the rest of a second of loading, or starts at once after a longer one.
        const float loading = loadTimer.elapsed();
        // Loading for 0.3 s sets the clock to 0.3, so the zoom follows 0.7 s later. After 1.4 s
        // the clock stays as it is, already past kSwapTime, and the zoom is sent in this same
        // call.
        if (loading < 1.0f)
            elapsed = loading;
        // swapStack emptied the stack, plan included, so the plan goes back on top of the new
        // layers.
        Core::screen->pushLayer(kHouseLayer);
    }
    if (elapsed >= kSwapTime && !zoomSent)
    {
        tellHouse("ToScale");
        zoomSent = true;
    }
    if (elapsed >= kEndTime)
    {
        finished = true;
        // Pops whatever is on top, so this relies on nothing having been pushed above the plan.
        Core::screen->popLayer();
    }
}

bool HouseCrossFade::IsFinished()
{
    if (!finished)
        return false;
    // Only a group this object uploaded is released; the flag stays false for a refused change or
    // one without the plan.
    if (iconsUploaded)
        Core::ResourceManagerImpl::instance().ReleaseResourceGroup(kIconGroup);
    iconsUploaded = false;
    // Free before the end handler, which may start the next change. A refused one calls it too: a
    // script chained on it goes on. One left for a stop does not: the game goes no further.
    Transitions::releaseBlackScreen(this);
    if (!abandoned)
        Transitions::callHandler(endHandler);
    return true;
}
