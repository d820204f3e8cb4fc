#pragma once
// The engine's process-wide objects are built in one fixed order, not in whatever order the linker
// gives static initialisation: colour stack, render device, controller manager, input state, message
// manager, resource manager, screen, effect observer, log, locale settings, game-speed factor,
// script-thread list, layer registry, delayed-job scheduler. The program calls this first thing.
// Objects are destroyed at exit in the reverse order, so the log writes its closing lines after the
// layer registry and the locale settings have gone and while the screen, the resource manager and
// everything before them still exist. (The render device, the screen, the controller manager, the
// effect observer and the delayed-job scheduler are plain statics or are never destroyed: they
// exist before main and outlive the log either way. The pack index is built on the first file
// access.)
namespace Core {

void createEngineObjects();

} // namespace Core
