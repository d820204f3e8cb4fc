#include "Shell/Transitions/HouseCrossFade.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Shell/Transitions/TransitionSupport.h"

HouseCrossFade::HouseCrossFade(VariableSet& parameters)
{
    for (int i = 0; i < 3; ++i)
    {
        layerNames[i] = Transitions::optionalString(parameters, "Layer" + std::to_string(i + 1));
        layers[i] = Transitions::findLayer(layerNames[i]);
    }
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    crossHandler = Transitions::optionalString(parameters, "CrossHandler");
    Layer* plan = Core::GUIManager::hasLayer(kHouseLayer) ? Core::GUIManager::getLayer(kHouseLayer) : nullptr;
    house = plan ? plan->getWidget(kHouseLayer) : nullptr;
    if (!house)
    {
        Core::Log::instance().error("ERROR", std::string("HouseCrossFade: no layer \"") + kHouseLayer + "\" with its widget; "
                                           "the screens change without the zoom");
        return;
    }
    Core::screen->pushLayer(plan);
    Core::ResourceManagerImpl::instance().UploadResourceGroup(kIconGroup);
    tellHouse("Init");
}

void HouseCrossFade::tellHouse(const char* command)
{
    if (house)
        house->AcceptMessage(Message(command));
}

void HouseCrossFade::swapStack()
{
    crossed = true;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    Core::screen->Clear();
    if (layers[0])
        resources.UploadResourceGroup(layerNames[0]);
    Transitions::callHandler(crossHandler);
    if (layers[0])
        Core::screen->pushLayer(layers[0]);
    for (int i = 1; i < 3; ++i)
    {
        if (!layers[i])
            continue;
        resources.UploadResourceGroup(layerNames[i]);
        Core::screen->pushLayer(layers[i]);
    }
}

void HouseCrossFade::Update(float dt)
{
    if (finished)
        return;
    if (!house)
    {
        // Nothing to zoom with: a plain change.
        swapStack();
        finished = true;
        return;
    }
    elapsed += dt;
    if (!crossed && elapsed >= kSwapTime)
    {
        tellHouse("UPLOADING");
        loadTimer.restart();
        swapStack();
        // The zoom waits out the rest of a second of loading, or starts at once after a longer one.
        const float loading = loadTimer.elapsed();
        if (loading < 1.0f)
            elapsed = loading;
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
        Core::screen->popLayer();
    }
}

bool HouseCrossFade::IsFinished()
{
    if (!finished)
        return false;
    if (house)
        Core::ResourceManagerImpl::instance().ReleaseResourceGroup(kIconGroup);
    Transitions::callHandler(endHandler);
    return true;
}
