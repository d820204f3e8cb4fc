/*
 * Gives the screen transitions their common lookups, with one policy for bad input: a missing
 * required key throws, while other gaps fall back to a default, a null or a plain change. It also
 * keeps the one shared state, the black screen's owner, which a transition claims before it fades
 * and releases when it ends.
 */
#include "Shell/Transitions/TransitionSupport.h"

#include "Core/App/InputState.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/Transitions/MyFader.h"

#include <cmath>
#include <stdexcept>

namespace Transitions {

namespace {
constexpr float kDefaultTimeScale = 3.0f;
constexpr float kMinTimeScale = 0.001f;
constexpr float kMaxTimeScale = 1000.0f;
}

void requireKey(const VariableSet& parameters, const std::string& key, const std::string& who)
{
    if (!parameters.findName(key))
        throw std::invalid_argument(who + ": the key \"" + key + "\" is missing");
}

std::string optionalString(VariableSet& parameters, const std::string& key)
{
    // Asking for the name first keeps an absent key from reaching getString.
    return parameters.findName(key) ? parameters.getString(key) : std::string();
}

float optionalTimeScale(VariableSet& parameters, const std::string& who)
{
    if (!parameters.findName("timeScale"))
        return kDefaultTimeScale;
    const float value = parameters.getFloat("timeScale");
    // A value out of range is replaced, not clamped: 5000 gives 3, not 1000.
    return Core::checkRange(who + " timeScale", value, kMinTimeScale, kMaxTimeScale) ? value : kDefaultTimeScale;
}

void callHandler(const std::string& name)
{
    if (!name.empty())
        CallLuaFunction(name.c_str());
}

// An optional layer that was not named arrives here as an empty string; it gives null without
// asking the registry, so no error is logged for it.
Layer* findLayer(const std::string& name) { return name.empty() ? nullptr : Core::GUIManager::getLayer(name); }

MyFader* findBlackScreen(const std::string& who)
{
    // Checked before getLayer so that the log line can name the transition, and so that the result
    // below can be dereferenced.
    if (!Core::GUIManager::hasLayer(kCrossLayer))
    {
        Core::Log::instance().error("ERROR", who + ": no layer \"" + kCrossLayer + "\"; the screens change without a fade");
        return nullptr;
    }
    // The cast gives null both for a missing widget and for one of another class, so one message
    // covers both.
    auto* fader = dynamic_cast<MyFader*>(Core::GUIManager::getLayer(kCrossLayer)->getWidget(kBlackScreen));
    if (!fader)
        Core::Log::instance().error("ERROR", who + ": the layer \"" + kCrossLayer + "\" has no MyFader \"" + kBlackScreen
                                           + "\"; the screens change without a fade");
    return fader;
}

namespace {
// Only compared, never dereferenced, so any kind of transition can be an owner. It is a plain
// pointer without a lock: claim and release belong on one thread.
const void* blackScreenOwner = nullptr;
}

bool claimBlackScreen(const void* owner, const std::string& who)
{
    // A second claim by the present owner succeeds and changes nothing.
    if (blackScreenOwner && blackScreenOwner != owner)
    {
        Core::Log::instance().error("ERROR", who + ": another cross-fade is running; this one is refused");
        return false;
    }
    blackScreenOwner = owner;
    return true;
}

void releaseBlackScreen(const void* owner)
{
    // A release by anyone but the owner is ignored, so a late or repeated one cannot free a
    // successor's claim.
    if (blackScreenOwner == owner)
        blackScreenOwner = nullptr;
}

bool crossLayerOnScreen() { return Core::screen->isLayerOnScreen(kCrossLayer); }

void reportLostLayers(const std::string& who)
{
    Core::Log::instance().error("ERROR", who + ": its layers were cleared while it ran; it ends here");
}

void moveMouseToCurrent() { Core::screen->MouseMove(Core::InputState::getMousePos()); }

void setCursorFadeMode(int mode)
{
    if (gameCursor)
        gameCursor->setFadeMode(mode);
}

} // namespace Transitions
