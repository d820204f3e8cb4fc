#pragma once
// The effects' part of the engine's script interface: the class "Effect" (a handle without members,
// returned by a widget's "AddEffect") and the functions "LoadEffectsGroup" and "LoadEffects".
#include "Lua/Binding.h"

namespace Effects {

Lua::Scope effectClasses();
Lua::Scope effectFunctions();

} // namespace Effects
