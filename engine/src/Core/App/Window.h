#pragma once
// The main window: created by the application at start-up, windowed or full screen, with the render
// device on it. handleEvent is the window procedure: it turns each window event into pause changes,
// mode-switch requests and input for the input state. A mode switch asked for by the player
// (Alt+Enter, maximising) is only requested here; the main loop performs it at the next frame.
#include "Platform/Events.h"
#include "math/IRect.h"

#include <memory>
#include <string>

namespace Platform {
class NativeWindow;
}

namespace Core {

class Window
{
public:
    Window(bool windowed, const std::string& title, const std::string& className);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isWindowed() const { return windowed == 1; }
    // 1 windowed, 0 full screen; nothing when the window is in that mode already.
    void setWindowed(int mode);

    void requestSwitch() { switchRequested = true; }
    bool isSwitchRequested() const { return switchRequested; }
    void clearSwitchRequest() { switchRequested = false; }

    // (0, 0, width, height) of the client area in back-buffer pixels.
    IRect getClientSize() const;
    bool isMouseInClient() const;
    const IRect& getWorkArea() const { return workArea; }

    // The render device lets go of the window, then the window goes. Safe to call twice.
    void destroy();

    // The window procedure: one window event.
    void handleEvent(const Platform::WindowEvent& event);

    Platform::NativeWindow& native() { return *handle; }
    bool isValid() const;

private:
    void readWorkArea();
    // Client size for a mode: the logical screen scaled to the display, fitted into the work area
    // when windowed; the display's size when full screen.
    IRect computeWindowRect(bool forWindowed) const;
    void switchToFullScreen();
    void switchToWindowed();
    void onKeyDown(int code);
    void onSystemKeyDown(const Platform::WindowEvent& event);

    IRect workArea;
    std::string className;
    int windowed = 1;
    bool switchRequested = false;
    std::unique_ptr<Platform::NativeWindow> handle;
};

} // namespace Core
