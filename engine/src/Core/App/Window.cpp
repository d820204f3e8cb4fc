/*
 * Creates the native window, keeps the render device matched to its client size and routes window
 * events to the application and the input state. Mode changes take two steps: an event only raises
 * a request flag, and setWindowed() later resizes the native window and resets the device. In both
 * modes the device gets the size read back from the window, not the one that was asked for.
 */
#include "Core/App/Window.h"

#include "Core/App/Application.h"
#include "Core/App/InputState.h"
#include "Core/App/TimeMachine.h"
#include "Platform/KeyCodes.h"
#include "Platform/NativeWindow.h"
#include "Platform/WindowUtilities.h"
#include "Render/RenderDeviceInterface.h"

namespace Core {

Window::Window(bool windowed, const std::string& title, const std::string& className)
    : className(className), windowed(windowed ? 1 : 0)
{
    // The work area has to be known first, because computeWindowRect() fits the windowed size into
    // it.
    readWorkArea();
    const IRect size = computeWindowRect(windowed);
    handle = std::make_unique<Platform::NativeWindow>(title, size.width, size.height, !windowed);
    if (!handle->isValid())
        return; // reported by the platform layer; the device stays without a window
    if (windowed)
        Platform::centreWindow(*handle);
    handle->show();
    // Read back from the window, since its drawable size in pixels may differ from the size
    // requested above.
    const IRect client = getClientSize();
    if (Render::device)
        Render::device->Init(this, client.width, client.height);
}

Window::~Window() { destroy(); }

bool Window::isValid() const { return handle && handle->isValid(); }

void Window::destroy()
{
    if (!handle)
        return;
    // The device was initialised on this window, so it is released while the native window still
    // exists.
    if (Render::device)
        Render::device->Release();
    // Leaves the handle null, so the destructor's call after an explicit destroy() returns at the
    // check above.
    handle.reset();
}

void Window::readWorkArea()
{
    int width = 0, height = 0;
    Platform::workArea(width, height);
    workArea = IRect(0, 0, width, height);
}

IRect Window::computeWindowRect(bool forWindowed) const
{
    // Without an application the render module supplies the logical size.
    const int logicalWidth = application ? application->screenWidth : Render::logicalScreenWidth();
    const int logicalHeight = application ? application->screenHeight : Render::logicalScreenHeight();
    if (!forWindowed)
    {
        const Platform::DisplayMode desktop = Platform::desktopDisplayMode();
        // A desktop mode without a usable size falls back to the logical size, with no display
        // scaling.
        if (desktop.width > 0 && desktop.height > 0)
            return IRect(0, 0, desktop.width, desktop.height);
        return IRect(0, 0, logicalWidth, logicalHeight);
    }
    // The platform sizes the client area itself, so no frame is added here.
    const float scale = Platform::getDpiScale();
    // A logical 1024 x 768 at a scale of 1.5 becomes 1536 x 1152.
    const int width = static_cast<int>(static_cast<float>(logicalWidth) * scale);
    const int height = static_cast<int>(static_cast<float>(logicalHeight) * scale);
    // Without a usable work area there is nothing to fit into, and a zero width or height would be
    // a divisor below, so the scaled size is returned unchanged.
    if (workArea.width <= 0 || workArea.height <= 0 || width <= 0 || height <= 0)
        return IRect(0, 0, width, height);
    if (width <= workArea.width && height <= workArea.height)
        return IRect(0, 0, width, height);
    // Too big for the desktop: shrink to fit, keeping the aspect ratio.
    const float kw = static_cast<float>(workArea.width) / static_cast<float>(width);
    const float kh = static_cast<float>(workArea.height) / static_cast<float>(height);
    // The smaller ratio is the tighter limit and is applied to both sides. For 1536 x 1152 in a
    // work area of 1920 x 1040, kw is 1.25 and kh about 0.903, so the height becomes 1040 and the
    // width 1386, cut down from 1386.67.
    if (kh > kw)
        return IRect(0, 0, workArea.width, static_cast<int>(static_cast<float>(height) * kw));
    return IRect(0, 0, static_cast<int>(static_cast<float>(width) * kh), workArea.height);
}

IRect Window::getClientSize() const
{
    int width = 0, height = 0;
    if (handle)
        handle->drawableSize(width, height);
    // Stays 0 x 0 when there is no native window.
    return IRect(0, 0, width, height);
}

bool Window::isMouseInClient() const { return handle && handle->isMouseInside(); }

// Performs the switch at once. It does not clear the request flag itself; that takes a call to
// clearSwitchRequest().
void Window::setWindowed(int mode)
{
    if (mode == windowed || !handle)
        return;
    windowed = mode;
    if (application)
        application->fullScreen = (mode == 0);
    if (mode == 0)
        switchToFullScreen();
    else
        switchToWindowed();
    // Called last, when the native window, the device and the mode flags already agree on the new
    // mode.
    if (application)
        application->AfterWindowModeChange();
}

void Window::switchToFullScreen()
{
    const IRect size = computeWindowRect(false);
    handle->setFullScreen(true, size.width, size.height);
    // The client size is valid for the device only after setFullScreen() has changed the window,
    // so this order matters.
    const IRect client = getClientSize();
    Platform::bringWindowToFront(*handle);
    if (Render::device)
        Render::device->ResetDevice(false, client.width, client.height);
    if (application)
        application->customCursorShown = true;
}

void Window::switchToWindowed()
{
    const IRect size = computeWindowRect(true);
    handle->setFullScreen(false, size.width, size.height);
    const IRect client = getClientSize();
    Platform::bringWindowToFront(*handle);
    if (Render::device)
        Render::device->ResetDevice(true, client.width, client.height);
    // Centring needs the final windowed size, so it follows the resize.
    Platform::centreWindow(*handle);
}

void Window::onKeyDown(int code)
{
    // Set before the script runs, so the key already counts as down while the script executes.
    InputState::setKeyDown(code, true);
    // The range check protects the keyScripts index; a code outside the range still reaches the
    // input state.
    if (application && code >= 0 && code < Application::keyScriptCount)
    {
        const std::string& script = application->keyScripts[code];
        if (!script.empty())
            TimeMachine::runChunk(script);
    }
    // Key codes go in negated and characters from the Character event as they are, so one function
    // can tell them apart: key 13 arrives as -13, character 13 as 13.
    InputState::keyPressed(-code);
}

// Does not touch the input state, so a system key is neither marked as down nor passed on as a
// press.
void Window::onSystemKeyDown(const Platform::WindowEvent& event)
{
    // Alt+Enter switches the mode once per press (not on the key's auto-repeat); Alt+F4 stops; every
    // other system key is swallowed, so Alt never opens a menu or beeps.
    if (event.key == Platform::VirtualKey::Return && !event.repeat)
        requestSwitch();
    else if (event.key == Platform::VirtualKey::F4 && application)
        application->Stop();
}

void Window::handleEvent(const Platform::WindowEvent& event)
{
    using Type = Platform::WindowEventType;
    switch (event.type)
    {
    case Type::Close:
        if (application)
            application->Stop();
        break;
    case Type::Maximise: requestSwitch(); break; // maximising the window goes full screen
    case Type::Activate:
        // An activation that leaves the window minimised does not end the pause.
        if (application && !event.minimised)
            application->SetPaused(false);
        break;
    case Type::Deactivate:
        if (application)
            application->SetPaused(true);
        break;
    case Type::Paint:
        // A paint event is answered with a draw only during a pause; otherwise it is ignored here.
        if (application && application->paused)
            application->Draw();
        break;
    // Only stored for the next windowed size calculation; the present window keeps its size.
    case Type::WorkAreaChange: readWorkArea(); break;
    case Type::KeyDown: onKeyDown(event.key); break;
    case Type::KeyUp: InputState::setKeyDown(event.key, false); break;
    case Type::Character: InputState::keyPressed(event.character); break;
    case Type::SystemKeyDown: onSystemKeyDown(event); break;
    case Type::MouseMove: InputState::setMousePixel(event.x, event.y); break;
    case Type::LeftDown:
        // The position goes in before the button, so the press counts at the point where it
        // happened even if no move event came first. The other button cases keep the same order.
        InputState::setMousePixel(event.x, event.y);
        InputState::leftPressed();
        break;
    case Type::LeftUp:
        InputState::setMousePixel(event.x, event.y);
        InputState::leftReleased();
        break;
    case Type::LeftDoubleClick:
        InputState::setMousePixel(event.x, event.y);
        InputState::doubleClicked();
        break;
    case Type::RightDown:
        InputState::setMousePixel(event.x, event.y);
        InputState::rightPressed();
        break;
    case Type::RightUp:
        InputState::setMousePixel(event.x, event.y);
        InputState::rightReleased();
        break;
    case Type::Wheel: InputState::wheel(event.wheelDelta); break;
    case Type::RightDoubleClick: // the second right press of a pair is not a press
    case Type::Quit:             // the main loop ends on it before it gets here
    case Type::None: break;
    }
}

} // namespace Core
