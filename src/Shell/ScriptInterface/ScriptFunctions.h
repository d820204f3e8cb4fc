#pragma once
// The game's global script functions, by area. GameLuaApi registers them in two groups around the
// game's classes; the registration order matters for "StartDialog", whose two-argument form
// (the hall's dialogue) comes before the three-argument one (the shop's).
#include <string>

#include "Lua/Binding.h"

namespace ScriptInterface {

// The butler ("LP_", "RunIdle", talk), the dog ("Dog_"), "SelectGarden", "SelectHall", "GetPers",
// "IsHall", "SetTalkActivePerson", the hall's "StartDialog" and "StartDialogWithPerson".
Lua::Scope CharacterFunctions();
// Rain, the fireplace and lanterns, purchases, prices and the sale talk.
Lua::Scope EstateFunctions();
// The log, timing, arithmetic, texts, layers, the texture switch and the banner link.
Lua::Scope UtilityFunctions();
// The second group: the quest functions, the shop's "StartDialog" and "LuaCallFunction".
Lua::Scope QuestFunctions();

// The layer name quest items are drawn and updated with (besides "Shop"); "Hall" until set.
const std::string& questItemLayer();

// Work a script asked for that must wait for the end of the frame (the deletion of the layers that
// "ClearLayer" asked for while the main loop runs). Called after each frame's drawing.
void RunDeferredWork();

} // namespace ScriptInterface
