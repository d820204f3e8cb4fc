/*
 * Replaces one set of screens with another behind a black iris, moving on by at most one state per
 * Update. The constructor claims two slots, the static running pointer and the shared black
 * screen, and starts the first fade; Update then waits for the fader or the loader, and IsFinished
 * gives the slots back and calls the end handler. The layer pointers are borrowed from the
 * registry, so hold tells whether they may still be used after a script has run. The atomic state
 * passes control to the loader thread and back.
 */
#include "Shell/Transitions/TarnelCrossFade.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "Lua/LuaHost.h"
#include "Shell/Transitions/MyFader.h"

std::atomic<TarnelCrossFade*> TarnelCrossFade::running {nullptr};

TarnelCrossFade::TarnelCrossFade(VariableSet& parameters)
{
    for (int i = 0; i < 3; ++i)
        layers[i] = Transitions::findLayer(Transitions::optionalString(parameters, "Layer" + std::to_string(i + 1)));
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    crossHandler = Transitions::optionalString(parameters, "CrossHandler");
    pushedHandler = Transitions::optionalString(parameters, "OnPushLayers");

    TarnelCrossFade* none = nullptr;
    // The exchange succeeds only while the slot is null, which makes test and claim one step. A
    // loser goes straight to state 6, where Update does nothing and IsFinished can report the end.
    if (!running.compare_exchange_strong(none, this))
    {
        Core::Log::instance().error("ERROR", "TarnelCrossFade: an album transition is already running; this one is refused");
        refused = true;
        state = 6;
        return;
    }
    if (!Transitions::claimBlackScreen(this, "TarnelCrossFade"))
    {
        // The album slot was won just above and must go back here, because releaseSlots skips
        // refused transitions.
        running.store(nullptr);
        refused = true;
        state = 6;
        return;
    }
    albumLayer = Transitions::findLayer(kAlbumLayer);
    blackScreen = Transitions::findBlackScreen("TarnelCrossFade");
    // State stays 0 with both slots held; Update then finds no black screen and leaves the change
    // to finishPlainly.
    if (!blackScreen)
        return;
    Core::screen->pushLayer(Transitions::kCrossLayer);
    blackScreen->AcceptMessage(Message("Fade_In"));
}

TarnelCrossFade::~TarnelCrossFade()
{
    // Destroying a joinable std::thread terminates the program, and the loader uses this object's
    // members, so the join comes first.
    if (loader.joinable())
        loader.join();
    releaseAlbumGroup();
    releaseSlots();
}

void TarnelCrossFade::releaseSlots()
{
    if (refused)
        return;
    Transitions::releaseBlackScreen(this);
    TarnelCrossFade* self = this;
    // IsFinished and the destructor both come here. By the second call a successor may own the
    // slot, so it is cleared only while it still points to this object.
    running.compare_exchange_strong(self, nullptr);
}

void TarnelCrossFade::tellAlbum(const Message& message)
{
    if (albumLayer)
        albumLayer->ProcessMessage(message);
}

void TarnelCrossFade::releaseAlbumGroup()
{
    // Several endings call this, some after state 4 already has; the flag keeps the group from
    // being released twice.
    if (!albumUploaded)
        return;
    albumUploaded = false;
    Core::ResourceManagerImpl::instance().ReleaseResourceGroup(kAlbumLayer);
}

bool TarnelCrossFade::letGoIfCleared()
{
    if (!hold.lost())
        return false;
    for (Layer*& layer : layers)
        layer = nullptr;
    albumLayer = nullptr;
    blackScreen = nullptr;
    return true;
}

void TarnelCrossFade::endCleared()
{
    Transitions::reportLostLayers("TarnelCrossFade");
    if (loader.joinable())
        loader.join();
    releaseAlbumGroup();
    state = 6;
}

void TarnelCrossFade::pushTargets()
{
    Core::screen->Clear();
    Transitions::callHandler(Transitions::kResetFadeScreens);
    // The loader normally has run the cross handler by now; only a change cut short before loading
    // still needs it.
    if (!crossHandlerCalled)
    {
        crossHandlerCalled = true;
        Transitions::callHandler(crossHandler);
    }
    // Either handler above may have cleared the registry. The null blackScreen left by this check
    // is how state 4 learns of it.
    if (letGoIfCleared())
        return;
    for (Layer* layer : layers)
        if (layer)
            Core::screen->pushLayer(layer);
    Transitions::callHandler(pushedHandler);
}

void TarnelCrossFade::finishPlainly()
{
    if (loader.joinable())
        loader.join();
    // From state 5 on the new layers are already on the stack, and pushing them again would repeat
    // the handlers.
    if (state.load() < 5)
        pushTargets();
    releaseAlbumGroup();
    state = 6;
}

void TarnelCrossFade::startLoader()
{
    // The loader may load pictures: the device makes a context for it ahead, on this thread.
    if (Render::device)
        Render::device->PrepareWorkerContext();
    loader = std::thread(&TarnelCrossFade::ThreadAlbum, this);
}

void TarnelCrossFade::ThreadAlbum()
{
    {
        // Held throughout: the layers cannot be cleared between the check and their use (clearing
        // takes this lock, and the main thread deletes them only with it).
        std::lock_guard<std::recursive_mutex> script(Lua::scriptLock);
        crossHandlerCalled = true;
        Transitions::callHandler(crossHandler);
        if (!hold.lost())
            tellAlbum(Message("OnEndUpload"));
        // State 1 popped the cross layer. It has to be back before state 4, which treats its
        // absence as an interruption.
        if (!hold.lost() && Core::GUIManager::hasLayer(Transitions::kCrossLayer))
            Core::screen->pushLayer(Transitions::kCrossLayer);
    }
    // This store comes last: once the main thread reads 3 it joins and takes over the layers and
    // flags.
    state = 3;
}

void TarnelCrossFade::Update(float dt)
{
    // One snapshot serves the whole call; a loader that finishes meanwhile is noticed on the next
    // Update.
    const int now = state.load();
    if (now == 6)
        return;
    // While the loader runs (state 2) it alone may touch the layers; it checks for itself.
    if (now != 2 && hold.lost())
    {
        letGoIfCleared();
        endCleared();
        return;
    }
    if (!blackScreen)
    {
        finishPlainly();
        return;
    }
    const bool waitingForBlackScreen = now == 0 || now == 1 || now == 4 || now == 5;
    if (waitingForBlackScreen && !Transitions::crossLayerOnScreen())
    {
        Core::Log::instance().error("ERROR", "TarnelCrossFade: the black screen left the stack; the change completes at once");
        finishPlainly();
        return;
    }
    switch (now)
    {
    case 0:
        if (!blackScreen->IsDone())
            return;
        elapsed = 0.0f;
        state = 1;
        Core::ResourceManagerImpl::instance().UploadResourceGroup(kAlbumLayer);
        albumUploaded = true;
        // This takes the cross layer off too, hence the second push below, on top of the album.
        Core::screen->Clear();
        if (albumLayer)
        {
            Core::screen->pushLayer(albumLayer);
            tellAlbum(Message("OnPushLayer", crossHandler));
            if (letGoIfCleared())
                return endCleared();
        }
        Core::screen->pushLayer(Transitions::kCrossLayer);
        blackScreen->AcceptMessage(Message("Fade_Out"));
        return;
    case 1:
        if (!blackScreen->IsDone())
            return;
        Core::screen->popLayer();
        tellAlbum(Message("OnBeginUpload"));
        if (letGoIfCleared())
            return endCleared();
        // State 2 is set before the thread starts. The other way round, a quick loader's 3 could
        // be overwritten by 2 and the transition would wait forever.
        state = 2;
        startLoader();
        return;
    case 2:
        holdTime -= dt;
        return;
    case 3:
        // The loader has done its work; its thread ends at once.
        if (loader.joinable())
            loader.join();
        holdTime -= dt;
        // The hold runs through states 2 and 3 together. After a load of 0.5 s about 1.5 s remain
        // to wait here; after one of 3 s the value is already negative and the iris closes at
        // once.
        if (holdTime > 0.0f)
            return;
        state = 4;
        blackScreen->AcceptMessage(Message("Fade_In"));
        return;
    case 4:
        if (!blackScreen->IsDone())
            return;
        releaseAlbumGroup();
        state = 5;
        pushTargets();
        if (!blackScreen)
            return endCleared();
        Core::screen->pushLayer(Transitions::kCrossLayer);
        blackScreen->AcceptMessage(Message("Fade_Out"));
        return;
    case 5:
        if (!blackScreen->IsDone())
            return;
        Core::screen->popLayer();
        state = 6;
        return;
    default:
        return;
    }
}

// The end handler runs on each call that returns true, so the owner must stop asking after the
// first.
bool TarnelCrossFade::IsFinished()
{
    if (state.load() != 6)
        return false;
    // The loader has ended (it was joined); the end handler may start the next album transition. A
    // refused one calls it too: a script chained on it goes on.
    releaseSlots();
    Transitions::callHandler(endHandler);
    return true;
}
