#include "Platform/GLContext.h"

#include "Platform/NativeWindow.h"
#include "Platform/SdlVideo.h"

#include <SDL.h>

namespace Platform {

namespace {

SDL_Window* sdlWindowOf(NativeWindow* window)
{
    return window ? static_cast<SDL_Window*>(window->sdlWindow()) : nullptr;
}

} // namespace

void GLContext::prepareAttributes()
{
    if (!ensureVideo())
        return;
    // SDL unloads the GL driver with the last GL window; a driver unloaded and reloaded with every
    // window (tests, mode switches that re-create windows) costs time and leaves its allocations
    // unattributable. One load held for the process keeps it.
    static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverHeld;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Worker contexts share textures and buffers with the main one (see createShared).
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
}

bool GLContext::coreContextAvailable()
{
    prepareAttributes();
    if (!ensureVideo())
        return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe)
        return false;
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_CreateContext(probe);
    bool available = false;
    if (context) {
        // The attributes ask for 3.3 core: the driver refuses the context when it cannot give it.
        available = true;
        SDL_GL_MakeCurrent(previousWindow, previous);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return available;
}

std::unique_ptr<GLContext> GLContext::create(NativeWindow& window)
{
    SDL_Window* sdlWindow = sdlWindowOf(&window);
    if (!sdlWindow)
    {
        SDL_SetError("no window to create the OpenGL context on");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context)
        return nullptr;
    return std::unique_ptr<GLContext>(new GLContext(&window, context));
}

GLContext::~GLContext()
{
    if (!context)
        return;
    // SDL's own record of the window: ours may be gone already (SDL then released the context).
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (ownSurface)
        SDL_DestroyWindow(static_cast<SDL_Window*>(ownSurface));
}

void* GLContext::surface() const
{
    if (ownSurface)
        return ownSurface;
    return sdlWindowOf(window);
}

std::unique_ptr<GLContext> GLContext::createShared()
{
    // SDL shares with the context current on this thread, and makes the new one current.
    if (!makeCurrent())
        return nullptr;
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext sharedContext = hidden ? SDL_GL_CreateContext(hidden) : nullptr;
    const std::string reason = sharedContext ? "" : SDL_GetError();
    makeCurrent();
    if (!sharedContext)
    {
        if (hidden)
            SDL_DestroyWindow(hidden);
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    std::unique_ptr<GLContext> shared(new GLContext(window, sharedContext));
    shared->ownSurface = hidden;
    return shared;
}

bool GLContext::makeCurrent()
{
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(surface()), static_cast<SDL_GLContext>(context)) != 0)
        return false;
    // Only SDL's record: a driver can still have made nothing current (the render device checks
    // that a GL object can be made).
    return SDL_GL_GetCurrentContext() == context;
}

void GLContext::releaseCurrent()
{
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void GLContext::swapBuffers()
{
    if (SDL_Window* sdlWindow = sdlWindowOf(window))
        SDL_GL_SwapWindow(sdlWindow);
}

bool GLContext::setSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

std::string GLContext::lastError()
{
    return SDL_GetError();
}

} // namespace Platform
