#pragma once
// The engine's process-wide objects are built in one fixed order, not in whatever order the linker
// gives static initialisation: colour stack, render device, controller manager, input state, message
// manager, resource manager, screen, effect observer, log, locale settings, game-speed factor,
// script-thread list, effects library, sound manager, layer registry, the controller and widget
// factory maps, image-information map, the particle systems' shared quad buffer, delayed-job
// scheduler. The program calls this first thing.
// Each is built on its first use (a function's static), so objects are destroyed at exit in the
// reverse order: the log writes its closing lines after the layer registry, the sound manager and
// the locale settings have gone and while the screen, the resource manager, the render device and
// everything before them still exist. (The shared quad buffer is never destroyed: it is built here
// so that its place is fixed.) The render device and the screen are the process's own (Render::processDevice,
// Core::processScreen); Render::device and Core::screen point at them from here on. (The controller
// manager, the effect observer and the delayed-job scheduler hold no resources and are constant
// from before main; the pack index is built on the first file access.)
namespace Core {

// Called with each object's name right after it is built, in the order of building
// (tests use it to watch the order of tear-down).
using EngineObjectBuilt = void (*)(const char* name);

void createEngineObjects(EngineObjectBuilt builtHook = nullptr);

} // namespace Core
