/*
 * Wraps one SDL window and answers questions about the main display. The display queries and the
 * constructor bring SDL's video up on demand, and report zeros or an empty list when that fails. A
 * window that could not be created stays a null handle: the methods check for it and do nothing or
 * return neutral values, so callers can test validity once after construction. The object owns the
 * SDL window and destroys it, but leaves the video subsystem running.
 */
#include "Platform/NativeWindow.h"

#include "Platform/GLContext.h"
#include "Platform/SdlVideo.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

namespace Platform {

namespace {

SDL_Window* sdl(void* window) { return static_cast<SDL_Window*>(window); }

} // namespace

DisplayMode desktopDisplayMode()
{
    DisplayMode result;
    SDL_DisplayMode mode;
    if (ensureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        result = {mode.w, mode.h, mode.refresh_rate};
    return result;
}

std::vector<DisplayMode> listDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!ensureVideo())
        return modes;
    // A negative count, SDL's error result, skips the loop and gives an empty list.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // One entry per size: SDL lists a size once per refresh rate and pixel format.
        auto same = [&](const DisplayMode& m) { return m.width == mode.w && m.height == mode.h; };
        auto found = std::find_if(modes.begin(), modes.end(), same);
        // A size seen again only raises the stored rate: 1920x1080 at 60 and then at 144 Hz leaves
        // one entry with 144.
        if (found == modes.end())
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
        else
            found->refreshRate = std::max(found->refreshRate, mode.refresh_rate);
    }
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        // Width decides first and height breaks ties, so 1280x720 comes before 1280x1024 and both
        // before 1920x1080.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

void workArea(int& width, int& height)
{
    width = height = 0;
    SDL_Rect bounds;
    if (ensureVideo() && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
    {
        width = bounds.w;
        height = bounds.h;
    }
}

float displayDpi()
{
    float horizontal = 0.0f;
    if (!ensureVideo() || SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) != 0)
        return 0.0f;
    return horizontal > 0.0f ? horizontal : 0.0f;
}

NativeWindow::NativeWindow(const std::string& title, int width, int height, bool fullScreen)
    : fullScreen(fullScreen)
{
    if (!ensureVideo())
        return;
    // The GL attributes (version, profile, sharing) must be set before the window exists.
    GLContext::prepareAttributes();
    // Created hidden, so nothing appears on screen until show() is called.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes below 1 are raised to 1, so a zero or negative request still asks SDL for a real
    // window.
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(width, 1), std::max(height, 1), flags);
    if (!window)
        std::fprintf(stderr, "The window could not be created: %s\n", SDL_GetError());
}

NativeWindow::~NativeWindow()
{
    if (window)
        SDL_DestroyWindow(sdl(window));
}

bool NativeWindow::isValid() const { return window != nullptr; }

void NativeWindow::show()
{
    if (window)
        SDL_ShowWindow(sdl(window));
}

void NativeWindow::setTitle(const std::string& title)
{
    if (window)
        SDL_SetWindowTitle(sdl(window), title.c_str());
}

void NativeWindow::setFullScreen(bool toFullScreen, int width, int height)
{
    if (!window)
        return;
    // Full screen takes the desktop's own mode: no mode change, the render device letter-boxes.
    if (toFullScreen)
    {
        SDL_SetWindowSize(sdl(window), std::max(width, 1), std::max(height, 1));
        SDL_SetWindowFullscreen(sdl(window), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        // Full screen is left first, so that the size applies to the ordinary window and not to
        // one that is still covering the desktop.
        SDL_SetWindowFullscreen(sdl(window), 0);
        SDL_SetWindowSize(sdl(window), std::max(width, 1), std::max(height, 1));
    }
    fullScreen = toFullScreen;
}

bool NativeWindow::isFullScreen() const { return fullScreen; }

void NativeWindow::clientSize(int& width, int& height) const
{
    // Zeroed first, so the caller gets 0 by 0 when there is no window.
    width = height = 0;
    if (window)
        SDL_GetWindowSize(sdl(window), &width, &height);
}

void NativeWindow::drawableSize(int& width, int& height) const
{
    width = height = 0;
    if (window)
        SDL_GL_GetDrawableSize(sdl(window), &width, &height);
}

void NativeWindow::position(int& x, int& y) const
{
    x = y = 0;
    if (window)
        SDL_GetWindowPosition(sdl(window), &x, &y);
}

void NativeWindow::move(int x, int y)
{
    if (window)
        SDL_SetWindowPosition(sdl(window), x, y);
}

void NativeWindow::centre()
{
    if (!window || fullScreen)
        return;
    SDL_Rect area;
    // Uses the display the window is on now, which need not be the main one. A negative index,
    // SDL's error result, falls back to display 0.
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(sdl(window)), 0), &area) != 0)
        return;
    int width = 0, height = 0;
    clientSize(width, height);
    // Centred over the work area, then pulled back inside it where it sticks out.
    int x = area.x + area.w / 2 - width / 2;
    // With a work area of 1920x1040 at (0, 0), an 800x600 window lands at (560, 220).
    int y = area.y + area.h / 2 - height / 2;
    // The left and top edges are tested first. A 2000 wide window on a 1920 wide area gets x =
    // -40, is moved to 0 and overhangs on the right, which keeps its left edge reachable.
    if (x < area.x)
        x = area.x;
    else if (x + width > area.x + area.w)
        x = area.x + area.w - width;
    if (y < area.y)
        y = area.y;
    else if (y + height > area.y + area.h)
        y = area.y + area.h - height;
    SDL_SetWindowPosition(sdl(window), x, y);
}

void NativeWindow::raise()
{
    if (window)
        SDL_RaiseWindow(sdl(window));
}

bool NativeWindow::hasInputFocus() const
{
    return window && (SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool NativeWindow::isMinimised() const
{
    return window && (SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool NativeWindow::isMouseInside() const
{
    if (!window)
        return false;
    // Global coordinates: the pointer may be over another window that covers ours.
    int mouseX = 0, mouseY = 0, x = 0, y = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&mouseX, &mouseY);
    SDL_GetWindowPosition(sdl(window), &x, &y);
    clientSize(width, height);
    // The right and bottom edges are exclusive: a window at x = 100 that is 800 wide covers 100 to
    // 899.
    return mouseX >= x && mouseX < x + width && mouseY >= y && mouseY < y + height;
}

// SDL gives no window the id 0, so it can stand for "no window".
unsigned int NativeWindow::windowId() const { return window ? SDL_GetWindowID(sdl(window)) : 0; }

} // namespace Platform
