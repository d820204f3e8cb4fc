#pragma once
// The script side of the sound manager: the class "SoundSystem" and the global "Sound".
#include "Lua/Binding.h"

namespace Auvo {

Lua::Scope soundClasses();
// Sets "Sound" to the program's sound manager.
void setSoundGlobals(lua_State* L);

} // namespace Auvo
