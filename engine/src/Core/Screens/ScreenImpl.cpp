#include "Core/Screens/ScreenImpl.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Log.h"
#include "Lua/LuaHost.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Core {

namespace {

// Calls a global Lua function of the game's scripts with at most one integer argument and at most
// one integer result. A failure is reported and gives false.
bool callScriptNumberFunction(const char* name, const int* argument, int* result)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L)
        return false;
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    if (argument)
        lua_pushinteger(L, *argument);
    const bool called = Lua::ProtectedCall(L, argument ? 1 : 0, result ? 1 : 0);
    if (!called)
        Lua::ReportError(L, std::string("LUA: Error in call ") + name + ": " + Lua::kRuntimeErrorText);
    else if (result)
        *result = static_cast<int>(lua_tointeger(L, -1));
    lua_settop(L, top);
    return called;
}

float logicalWidth() { return static_cast<float>(Render::device ? Render::device->GetScreenWidth() : Render::logicalScreenWidth()); }
float logicalHeight() { return static_cast<float>(Render::device ? Render::device->GetScreenHeight() : Render::logicalScreenHeight()); }

} // namespace

ScreenImpl* screen = nullptr;

ScreenImpl& processScreen()
{
    // Built on the first call, in the program's order of objects; whatever is torn down after it
    // finds no screen rather than a destroyed one.
    struct OwnScreen
    {
        ScreenImpl screen;
        ~OwnScreen()
        {
            if (Core::screen == &screen)
                Core::screen = nullptr;
        }
    };
    static OwnScreen own;
    return own.screen;
}

ScreenImpl::ScreenImpl()
{
    easing.addKey(0.0f, 0.0f);
    easing.addKey(0.5f, 1.0f);
    easing.addKey(1.0f, 1.0f);
    easing.CalculateGradient(false);
}

ScreenImpl::ScriptAndScreenLock ScreenImpl::lockForScripts()
{
    ScriptAndScreenLock locks;
    locks.script = Lock(Lua::scriptLock);
    locks.screen = Lock(screenLock);
    return locks;
}

// --- Stack changes ----------------------------------------------------------------------------------

void ScreenImpl::deinitIfAllowed(Layer* layer)
{
    if (layer && layer->IsAllowDeinit())
        layer->Deinit();
}

void ScreenImpl::pushLayer(Layer* layer)
{
    if (!layer)
        return;
    auto locks = lockForScripts();
    if (!roomOnStack(*layer))
        return;
    layer->Init();
    stack.push_back(layer);
    MessageManagerImpl::clearImmediate();
}

bool ScreenImpl::roomOnStack(const Layer& layer)
{
    if (stack.size() < kMostStackedLayers) {
        stackFullLogged = false;
        return true;
    }
    if (!stackFullLogged)
        logError("Screen", "the layer stack holds " + std::to_string(kMostStackedLayers) + " layers; \"" +
                               layer.getName() + "\" is not stacked");
    stackFullLogged = true;
    return false;
}

void ScreenImpl::pushLayer(const std::string& name) { pushLayer(GUIManager::getLayer(name)); }

void ScreenImpl::popLayer()
{
    auto locks = lockForScripts();
    popTopLayer();
}

void ScreenImpl::popTopLayer()
{
    if (stack.empty())
        return;
    removeAt(stack.size() - 1);
}

void ScreenImpl::removeAt(std::size_t index)
{
    Layer* layer = stack[index];
    deinitIfAllowed(layer);
    // Deinit's handler may have changed the stack itself: find the layer again.
    const auto at = std::find(stack.rbegin(), stack.rend(), layer);
    if (at != stack.rend())
        stack.erase(std::next(at).base());
    MessageManagerImpl::clearImmediate();
}

void ScreenImpl::RemoveLayer(const std::string& name)
{
    auto locks = lockForScripts();
    for (std::size_t i = stack.size(); i-- > 0;)
    {
        if (stack[i]->getName() == name)
        {
            removeAt(i);
            return;
        }
    }
}

void ScreenImpl::Clear()
{
    // The layers stacked now leave, top first, each once: a Deinit that stacks a layer again (itself
    // or another) would otherwise keep the stack from ever emptying. What the Deinits stack stays.
    auto locks = lockForScripts();
    const std::vector<Layer*> stacked = stack;
    for (auto layer = stacked.rbegin(); layer != stacked.rend(); ++layer)
    {
        // An earlier Deinit may have taken it off already.
        const auto at = std::find(stack.rbegin(), stack.rend(), *layer);
        if (at != stack.rend())
            removeAt(static_cast<std::size_t>(std::distance(at, stack.rend()) - 1));
    }
}

void ScreenImpl::queueTransition(Layer* layer, const std::string& chunk, int flags, int kind)
{
    if (!layer)
        return;
    auto locks = lockForScripts();
    layer->Init();
    ScreenFade fade;
    fade.flags = flags;
    fade.chunk = chunk;
    fade.kind = kind;
    fade.layers.push_back(layer);
    transitions.push_back(std::move(fade));
    MessageManagerImpl::clearImmediate();
}

void ScreenImpl::fadeToLayer(Layer* layer, const std::string& chunk, int flags)
{
    queueTransition(layer, chunk, flags, ScreenFade::Replace);
}

void ScreenImpl::fadeToLayer(const std::string& name, const std::string& chunk, int flags)
{
    fadeToLayer(GUIManager::getLayer(name), chunk, flags);
}

void ScreenImpl::appendLayer(Layer* layer, const std::string& chunk, int flags)
{
    queueTransition(layer, chunk, flags, ScreenFade::Append);
}

void ScreenImpl::appendLayer(const std::string& name, const std::string& chunk, int flags)
{
    appendLayer(GUIManager::getLayer(name), chunk, flags);
}

void ScreenImpl::eliminateLayers(int count, const std::string& chunk, int flags)
{
    auto locks = lockForScripts();
    ScreenFade fade;
    fade.flags = flags;
    fade.chunk = chunk;
    fade.kind = ScreenFade::Remove;
    for (int taken = 0; taken < count && !stack.empty(); ++taken)
    {
        fade.layers.push_back(stack.back());
        stack.pop_back();
        MessageManagerImpl::clearImmediate();
    }
    if (!fade.layers.empty()) // nothing taken: nothing to fade out, and the chunk does not run
        transitions.push_back(std::move(fade));
}

void ScreenImpl::eliminateLayer(const std::string& chunk, int flags) { eliminateLayers(1, chunk, flags); }

void ScreenImpl::eliminateLayer(const std::string& name, const std::string& chunk, int flags)
{
    auto locks = lockForScripts();
    for (std::size_t i = stack.size(); i-- > 0;)
    {
        if (stack[i]->getName() != name)
            continue;
        ScreenFade fade;
        fade.flags = flags;
        fade.chunk = chunk;
        fade.kind = ScreenFade::Remove;
        fade.layers.push_back(stack[i]);
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
        transitions.push_back(std::move(fade));
        MessageManagerImpl::clearImmediate();
        return;
    }
}

void ScreenImpl::forgetLayers(const std::vector<Layer*>& layers)
{
    auto locks = lockForScripts();
    const auto gone = [&](Layer* layer) { return std::find(layers.begin(), layers.end(), layer) != layers.end(); };
    const auto dropFrom = [&](std::vector<Layer*>& list) { list.erase(std::remove_if(list.begin(), list.end(), gone), list.end()); };
    dropFrom(stack);
    dropFrom(snapshot);
    // Transitions stay where they are (an update may be stepping through them): only their layers go.
    for (ScreenFade& fade : transitions)
    {
        dropFrom(fade.layers);
        if (fade.layers.empty())
            fade.kind = ScreenFade::Remove;
    }
    if (gone(debugLayer))
        debugLayer = nullptr;
    MessageManagerImpl::clearImmediate();
}

// --- Queries ------------------------------------------------------------------------------------------

Layer* ScreenImpl::getTopLayer()
{
    auto lock = lockScreen();
    return stack.empty() ? nullptr : stack.back();
}

Layer* ScreenImpl::getPreviousLayer()
{
    auto lock = lockScreen();
    return stack.size() < 2 ? nullptr : stack[stack.size() - 2];
}

std::string ScreenImpl::getMainLayerName()
{
    auto lock = lockScreen();
    return stack.empty() ? std::string() : stack.back()->getName();
}

bool ScreenImpl::isLayerOnScreen(const std::string& name)
{
    auto lock = lockScreen();
    return std::any_of(stack.begin(), stack.end(), [&](Layer* layer) { return layer->getName() == name; });
}

bool ScreenImpl::isFading()
{
    auto lock = lockScreen();
    return !transitions.empty();
}

std::vector<Layer*> ScreenImpl::getStack()
{
    auto lock = lockScreen();
    return stack;
}

std::vector<ScreenFade> ScreenImpl::getTransitions()
{
    auto lock = lockScreen();
    return std::vector<ScreenFade>(transitions.begin(), transitions.end());
}

void ScreenImpl::setDebugLayer(Layer* layer)
{
    auto lock = lockScreen();
    debugLayer = layer;
}

void ScreenImpl::setDebugLayer(const std::string& name) { setDebugLayer(GUIManager::getLayer(name)); }

Layer* ScreenImpl::getDebugLayer()
{
    auto lock = lockScreen();
    return debugLayer;
}

// --- Snapshot -----------------------------------------------------------------------------------------

bool ScreenImpl::StoreSnapShot()
{
    auto locks = lockForScripts();
    snapshot = stack;
    return callScriptNumberFunction("GetFadeScreensNumber", nullptr, &snapshotFadeNumber);
}

bool ScreenImpl::LoadSnapShot()
{
    auto locks = lockForScripts();
    stack = snapshot;
    const int number = snapshotFadeNumber;
    const bool called = callScriptNumberFunction("SetFadeScreensNumber", &number, nullptr);
    MessageManagerImpl::clearImmediate();
    return called;
}

// --- Input --------------------------------------------------------------------------------------------

std::vector<Layer*> ScreenImpl::inputLayers()
{
    std::vector<Layer*> layers;
    for (auto layer = stack.rbegin(); layer != stack.rend(); ++layer)
    {
        layers.push_back(*layer);
        if (!(*layer)->isInputTransparent())
            break;
    }
    return layers;
}

void ScreenImpl::MouseMove(const IPoint& point) { routeInput({InputEvent::Move, point, 0}); }
void ScreenImpl::MouseDown(const IPoint& point) { routeInput({InputEvent::Down, point, 0}); }
void ScreenImpl::MouseUp(const IPoint& point) { routeInput({InputEvent::Up, point, 0}); }
void ScreenImpl::MouseDoubleClick(const IPoint& point) { routeInput({InputEvent::DoubleClick, point, 0}); }
void ScreenImpl::MouseWheel(int steps) { routeInput({InputEvent::Wheel, IPoint(), steps}); }
void ScreenImpl::KeyPress(int code) { routeInput({InputEvent::Key, IPoint(), code}); }

void ScreenImpl::routeInput(const InputEvent& event)
{
    // Input reaches handlers that may call into Lua. While another thread's script holds the Lua
    // lock it waits in the queue for a frame that can have the lock, behind what came before it.
    Lock script(Lua::scriptLock, std::try_to_lock);
    {
        std::lock_guard<std::mutex> queueGuard(inputQueueLock);
        // Moves in a row while waiting: only the last position matters.
        if (event.kind == InputEvent::Move && !queuedInput.empty() && queuedInput.back().kind == InputEvent::Move)
            queuedInput.back() = event;
        else
            queuedInput.push_back(event);
    }
    if (script.owns_lock())
        deliverQueuedInput();
}

bool ScreenImpl::hasQueuedInput()
{
    std::lock_guard<std::mutex> queueGuard(inputQueueLock);
    return !queuedInput.empty();
}

void ScreenImpl::deliverQueuedInput()
{
    // The caller holds the Lua lock. One at a time: a handler may route more input meanwhile.
    auto screenGuard = lockScreen();
    for (;;)
    {
        InputEvent event;
        {
            std::lock_guard<std::mutex> queueGuard(inputQueueLock);
            if (queuedInput.empty())
                return;
            event = queuedInput.front();
            queuedInput.pop_front();
        }
        deliver(event);
    }
}

void ScreenImpl::deliver(const InputEvent& event)
{
    // Presses, double clicks, the wheel and keys are ignored while a transition runs.
    const bool transitionRuns = !transitions.empty();
    const IPoint& point = event.point;
    switch (event.kind)
    {
    case InputEvent::Move:
        for (Layer* layer : inputLayers())
            layer->MouseMove(point);
        if (debugLayer)
            debugLayer->MouseMove(point);
        return;
    case InputEvent::Up:
        for (Layer* layer : inputLayers())
            layer->MouseUp(point);
        if (debugLayer)
            debugLayer->MouseUp(point);
        return;
    case InputEvent::Down:
        if (transitionRuns)
            return;
        for (Layer* layer : inputLayers())
            if (layer->MouseDown(point))
                break;
        if (debugLayer)
            debugLayer->MouseDown(point);
        return;
    case InputEvent::DoubleClick:
        if (transitionRuns)
            return;
        for (Layer* layer : inputLayers())
            layer->MouseDoubleClick(point);
        if (debugLayer)
            debugLayer->MouseDoubleClick(point);
        return;
    case InputEvent::Wheel:
        if (transitionRuns)
            return;
        for (Layer* layer : inputLayers())
            layer->MouseWheel(event.value);
        if (debugLayer)
            debugLayer->MouseWheel(event.value);
        return;
    case InputEvent::Key:
        if (transitionRuns)
            return;
        for (Layer* layer : inputLayers())
            layer->KeyPress(event.value);
        if (debugLayer)
            debugLayer->KeyPress(event.value);
        return;
    }
}

// --- Messages -----------------------------------------------------------------------------------------

void ScreenImpl::ProcessMessage(const Message& message)
{
    auto locks = lockForScripts();
    const std::string target = message.getTargetLayer();
    if (!target.empty())
    {
        if (Layer* layer = GUIManager::getLayer(target))
            layer->ProcessMessage(message);
    }
    else if (!stack.empty())
        stack.back()->ProcessMessage(message);
    if (debugLayer)
        debugLayer->ProcessMessage(message);
}

void ScreenImpl::ProcessMessages()
{
    // A loader thread's script may hold the Lua lock for a long time: an empty queue must not wait
    // for it, and a full one waits for a later frame (in order) rather than stalling this one.
    // Input that waited goes first: it came before what its handlers put.
    if (!MessageManagerImpl::hasMessages() && !hasQueuedInput())
        return;
    Lock script(Lua::scriptLock, std::try_to_lock);
    if (!script.owns_lock())
        return;
    deliverQueuedInput();
    auto screenGuard = lockScreen();
    // What the handlers put meanwhile waits for the next pass: one pass, one frame's worth.
    const std::uint64_t end = MessageManagerImpl::immediateMark();
    Message message;
    while (MessageManagerImpl::popMessageBefore(end, message))
        ProcessMessage(message);
}

// --- Frame --------------------------------------------------------------------------------------------

void ScreenImpl::Update(float dt)
{
    // While another thread's script holds the Lua lock, the frame goes on without what may call
    // into Lua: a transition that reaches its end is applied by a later update, and messages wait.
    // Layer updates never call into Lua themselves (widgets put messages), so the screen lock
    // alone is safe for them.
    Lock script(Lua::scriptLock, std::try_to_lock);
    auto screenGuard = lockScreen();
    const bool scriptsFree = script.owns_lock();
    if (scriptsFree)
        deliverQueuedInput();
    advanceTransitions(dt, scriptsFree);
    for (Layer* layer : std::vector<Layer*>(stack))
        layer->Update(dt);
    // Copies: an update may queue or finish transitions.
    std::vector<Layer*> moving;
    for (const ScreenFade& fade : transitions)
        moving.insert(moving.end(), fade.layers.begin(), fade.layers.end());
    for (Layer* layer : moving)
        layer->Update(dt);
    if (debugLayer)
        debugLayer->Update(dt);
    if (scriptsFree && !stack.empty())
        ProcessMessages();
}

void ScreenImpl::advanceTransitions(float dt, bool mayFinish)
{
    // One step advances the transitions running when it began. A finishing transition's chunk may
    // queue more (at the end): they wait for the next step, or a chunk queueing one that finishes
    // at once would hold the frame for ever.
    std::size_t index = 0;
    for (std::size_t left = transitions.size(); left > 0 && index < transitions.size(); --left)
    {
        ScreenFade& fade = transitions[index];
        if (!fade.isFinished())
            fade.advance(dt, transitionTime);
        if (fade.isFinished() && mayFinish)
            finishTransition(index); // removes it: the next one moves into its place
        else
            ++index;
    }
}

void ScreenImpl::finishTransition(std::size_t index)
{
    std::vector<Layer*> layers = transitions[index].layers;
    const int kind = transitions[index].kind;
    const std::string chunk = transitions[index].chunk;
    if (kind == ScreenFade::Replace)
    {
        while (!stack.empty())
            popTopLayer();
        stack = layers;
    }
    else if (kind == ScreenFade::Append)
    {
        for (Layer* layer : layers)
            if (roomOnStack(*layer))
                stack.push_back(layer);
    }
    else
        for (Layer* layer : layers)
            deinitIfAllowed(layer);
    transitions[index].layers.clear();
    MessageManagerImpl::clearImmediate();
    if (!chunk.empty())
        Lua::DoString(chunk);
    // Only finishing removes transitions, and the chunk can only append: the index still holds.
    transitions.erase(transitions.begin() + static_cast<std::ptrdiff_t>(index));
}

void ScreenImpl::Draw()
{
    auto lock = lockScreen();
    for (Layer* layer : stack)
        layer->Draw(1.0f, 0.0f);
    for (const ScreenFade& fade : transitions)
    {
        // One that has ended but waits for the Lua lock to be applied shows its end: incoming
        // layers in place, leaving ones gone.
        if (!fade.isFinished() || fade.kind != ScreenFade::Remove)
            drawTransition(fade);
    }
    if (debugLayer)
        debugLayer->Draw(1.0f, 0.0f);
}

void ScreenImpl::drawTransition(const ScreenFade& fade)
{
    float p = std::min(fade.drawnPosition(), 1.0f);
    const bool alpha = fade.flags & ScreenFade::kAlpha;
    if (alpha)
        Render::BeginAlpha(p); // the alpha follows the progress; easing shapes only the motion
    if (fade.flags & ScreenFade::kEased)
        p = easing.getValue(p);
    float scale = 1.0f;
    float angle = 0.0f;
    if (fade.flags & ScreenFade::kZoom)
    {
        scale = fadeZoomFactor(fade.flags, p);
        if (fade.flags & ScreenFade::kSpin)
            angle = p * 360.0f;
    }
    Render::RenderDeviceInterface* device = Render::device;
    const bool slide = (fade.flags & ScreenFade::kSlide) && device;
    if (slide)
    {
        const FPoint offset = fadeSlideOffset(fade.flags, p, logicalWidth(), logicalHeight());
        device->PushMatrix();
        device->Translate(math::Vector3(offset.x, offset.y, 0.0f));
    }
    for (Layer* layer : fade.layers)
        layer->Draw(scale, angle);
    if (slide)
        device->PopMatrix();
    if (alpha)
        Render::EndAlpha();
}

} // namespace Core
