/*
 * Registers a selection of the manager's operations as a Lua class and publishes the one manager
 * as a global, so scripts and engine share its state. Declaring samples and setting finish
 * callbacks are not registered.
 */
#include "Auvo/ManagerBindings.h"

#include "Auvo/Manager.h"

namespace Auvo {

Lua::Scope soundClasses()
{
    using M = Manager;
    return Lua::class_<M>("SoundSystem")
        .def("PlaySample", &M::PlaySample)
        .def("PlayTrack", &M::PlayTrack)
        .def("SetSoundVolume", &M::SetSoundVolume)
        .def("SetMusicVolume", &M::SetMusicVolume)
        .def("SetAmbienceVolume", &M::SetAmbienceVolume)
        .def("Stop", &M::Stop)
        .def("StopSample", &M::StopSample)
        .def("SetPause", &M::SetPause)
        .def("SetPauseSample", &M::SetPauseSample)
        .def("Fade", &M::Fade)
        .def("FadeSample", &M::FadeSample)
        .def("FadeOutTrack", &M::FadeOutTrack)
        .def("FadeInTrack", &M::FadeInTrack)
        .def("FadeOutAllSample", &M::FadeOutAllSample)
        .def("ChangeTrack", &M::ChangeTrack);
}

void setSoundGlobals(lua_State* L)
{
    // Passes a reference because Manager cannot be copied; Instance creates it here if nothing has
    // used it before.
    Lua::pushReference(L, Manager::Instance());
    lua_setglobal(L, "Sound");
}

} // namespace Auvo
