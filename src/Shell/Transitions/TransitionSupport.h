#pragma once
// What the screen transitions share: reading their parameter sets, calling the scripts' handlers,
// finding their layers and the black screen, and the mouse move that lets hover states follow the
// new screen at once.
#include "Core/App/VariableSet.h"
#include "Core/Screens/GUIManager.h"

#include <string>

class Layer;
class MyFader;

namespace Transitions {

// The layer that carries the black screen of the cross-fades, and the widget on it.
constexpr const char* kCrossLayer = "MyCross";
constexpr const char* kBlackScreen = "MyBlackScreen";
// The scripts' function that puts the screens a cross-fade leaves back in their first state.
constexpr const char* kResetFadeScreens = "ResetFadeScreens";

// A key the transition cannot do without: a missing one throws (the script's "Create" fails).
void requireKey(const VariableSet& parameters, const std::string& key, const std::string& who);
// An optional text (empty when absent); a key of another kind throws.
std::string optionalString(VariableSet& parameters, const std::string& key);
// An optional time scale: absent gives 3; one outside 0.001..1000 (or not a number) is logged and
// replaced by 3, so a fade can neither stand still nor run backwards.
float optionalTimeScale(VariableSet& parameters, const std::string& who);

// Calls the global Lua function when the name is not empty (a failing one is logged).
void callHandler(const std::string& name);
// The registry's layer of that name, null for an empty name (an unknown one is logged there).
Layer* findLayer(const std::string& name);
// The black screen on the cross layer; null, with a log line naming what is missing, when the
// layer or the widget does not exist.
MyFader* findBlackScreen(const std::string& who);
// One black screen serves every cross-fade (and the house zoom, which replaces the stack as they do):
// one that starts while another owns it is refused (logged) and ends at once without touching the
// screen; its end handler still runs, so a script chained on it goes on. Claim is false when refused.
bool claimBlackScreen(const void* owner, const std::string& who);
void releaseBlackScreen(const void* owner);
// The cross layer is on the stack: a cross-fade waiting for its black screen while it is not has
// been interrupted (a script changed the stack), as the black screen gets no updates there.
bool crossLayerOnScreen();

// The layers (and their widgets) a transition took from the registry are deleted when a script
// clears it ("ClearLayer"): the transition notes the registry's clear count when it takes them and,
// once lost() says the count moved on, lets go of every one and ends without touching the screen.
class LayerHold
{
public:
    LayerHold() : seen(Core::GUIManager::getClearCount()) {}
    bool lost() const { return Core::GUIManager::getClearCount() != seen; }

private:
    unsigned seen;
};
// The log line of a transition whose layers were cleared under it.
void reportLostLayers(const std::string& who);

// The screen gets a mouse move at the current mouse position.
void moveMouseToCurrent();
// The game cursor's fade mode, when the game has its cursor.
void setCursorFadeMode(int mode);

} // namespace Transitions
