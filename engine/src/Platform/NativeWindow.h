#pragma once
// The operating-system window that the engine's Core::Window stands on. SDL2 underneath; nothing
// outside engine/src/Platform sees SDL. The window is created able to hold an OpenGL context
// (see GLContext.h); the render device draws into it.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// The desktop's current mode and every full-screen mode of the main display (one per size, sorted).
DisplayMode desktopDisplayMode();
std::vector<DisplayMode> listDisplayModes();

// Desktop work area (usable desktop rectangle) of the main display.
void workArea(int& width, int& height);

// Horizontal dots per inch of the main display; 0 when the display does not tell.
float displayDpi();

class NativeWindow
{
public:
    NativeWindow(const std::string& title, int width, int height, bool fullScreen);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    bool isValid() const;
    void show();
    void setTitle(const std::string& title);

    // Switches mode; the size is the client size wanted (full screen: the display mode's size).
    void setFullScreen(bool fullScreen, int width, int height);
    bool isFullScreen() const;

    void clientSize(int& width, int& height) const;       // in window units
    void drawableSize(int& width, int& height) const;     // in pixels of the GL back buffer
    void position(int& x, int& y) const;                  // top-left corner on the desktop
    void move(int x, int y);
    void centre();                                        // over the work area, kept inside it
    void raise();

    bool hasInputFocus() const;
    bool isMinimised() const;
    bool isMouseInside() const;                           // the pointer is over the client area

    // The SDL window, for the other Platform files only (GLContext, events).
    void* sdlWindow() const { return window; }
    unsigned int windowId() const;

private:
    void* window = nullptr;
    bool fullScreen = false;
};

} // namespace Platform
