#include "Platform/SdlVideo.h"

#include <SDL.h>
#include <cstdio>
#include <mutex>

namespace Platform {

bool ensureVideo()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Stop requests come through our own signal handlers (StopSignals.h); SDL must not install
        // handlers of its own that would turn SIGINT and SIGTERM into a quit event behind our back.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!ok)
            std::fprintf(stderr, "SDL video could not be started: %s\n", SDL_GetError());
    });
    return ok;
}

} // namespace Platform
