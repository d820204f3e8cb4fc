/*
 * Holds one file-local State and turns window events into calls on the screen. Each handler stores
 * the new state before it calls out, so screen code that asks for the position or a button sees
 * the current event. The handlers use the screen pointer without a test, so it must be set before
 * the first event arrives. The key table is fed by setKeyDown alone; keyPressed passes codes on
 * without touching it.
 */
#include "Core/App/InputState.h"

#include "Core/App/Application.h"
#include "Core/App/Message.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Platform/Events.h"
#include "Render/RenderDeviceInterface.h"

#include <array>

namespace Core {

namespace {

constexpr int keyCount = 255;
constexpr int wheelNotch = 120;

struct State
{
    int x = 0;
    int y = 0;
    bool leftDown = false;
    bool rightDown = false;
    std::array<bool, keyCount> keys{};
    // Keeps its sign between calls; once wheel returns it lies strictly between -120 and 120.
    int wheelRemainder = 0;
};

State state;

// With no application object, input counts as not paused and is let through.
bool applicationPaused() { return application && application->paused; }

IPoint position() { return IPoint(state.x, state.y); }

int logicalWidth() { return application ? application->screenWidth : Render::logicalScreenWidth(); }
int logicalHeight() { return application ? application->screenHeight : Render::logicalScreenHeight(); }

} // namespace

IPoint InputState::getMousePos() { return position(); }

void InputState::getMousePos(int& x, int& y)
{
    x = state.x;
    y = state.y;
}

bool InputState::isLeftButtonDown() { return state.leftDown; }
bool InputState::isRightButtonDown() { return state.rightDown; }

// The range test comes first, so a negative code, as keyPressed receives for key-down events,
// never indexes the array.
bool InputState::isKeyDown(int code) { return code >= 0 && code < keyCount && state.keys[code]; }

void InputState::setKeyDown(int code, bool down)
{
    if (code >= 0 && code < keyCount)
        state.keys[code] = down;
}

bool InputState::isShiftDown() { return Platform::isShiftHeld(); }
bool InputState::isControlDown() { return Platform::isControlHeld(); }

void InputState::setMousePixel(int px, int py)
{
    if (applicationPaused())
        return;
    // left, right, top, bottom of the logical screen on the back buffer, in pixels.
    const FRect area = Render::device ? Render::device->GetLogicalRectOnDevice() : FRect();
    const float width = area.xEnd - area.xStart;
    const float height = area.yEnd - area.yStart;
    int x = px - static_cast<int>(area.xStart);
    // Flips y within the area. The 1 makes the last pixel row 0: with the area's top at 0 and a
    // height of 600, py 599 gives 0 and py 0 gives 599.
    int y = static_cast<int>((area.yEnd - area.yStart - 1.0f) - static_cast<float>(py - area.yStart));
    // Without a device there is no area to scale by: pixels stand for logical units.
    if (width > 0.0f && height > 0.0f)
    {
        // For example, a logical width of 1024 on an area 2048 pixels wide turns x 100 into 50.
        // The cast drops the fraction towards zero.
        x = static_cast<int>(static_cast<float>(logicalWidth() * x) / width);
        y = static_cast<int>(static_cast<float>(logicalHeight() * y) / height);
    }
    else
        y = logicalHeight() - 1 - py;
    // Not clamped: a pointer left of the area gives a negative x.
    state.x = x;
    state.y = y;
    screen->MouseMove(position());
}

void InputState::leftPressed()
{
    // A repeated press without a release in between is dropped, so the screen gets one MouseDown
    // per press.
    if (applicationPaused() || state.leftDown)
        return;
    state.leftDown = true;
    screen->MouseDown(position());
}

void InputState::leftReleased()
{
    if (applicationPaused() || !state.leftDown)
        return;
    state.leftDown = false;
    screen->MouseUp(position());
}

void InputState::rightPressed()
{
    if (applicationPaused() || state.rightDown)
        return;
    state.rightDown = true;
    // The same screen call as for the left button, without saying which; the flag set just before
    // is what tells them apart.
    screen->MouseDown(position());
}

void InputState::rightReleased()
{
    if (applicationPaused() || !state.rightDown)
        return;
    state.rightDown = false;
    screen->MouseUp(position());
}

void InputState::doubleClicked()
{
    if (applicationPaused())
        return;
    screen->MouseDoubleClick(position());
}

void InputState::wheel(int delta)
{
    state.wheelRemainder += delta;
    // A delta of 300 makes two steps and leaves 60; a following -60 brings the remainder back to 0
    // with no step.
    while (state.wheelRemainder >= wheelNotch)
    {
        screen->MouseWheel(1);
        state.wheelRemainder -= wheelNotch;
    }
    while (state.wheelRemainder <= -wheelNotch)
    {
        screen->MouseWheel(-1);
        state.wheelRemainder += wheelNotch;
    }
}

void InputState::keyPressed(int code)
{
    if (applicationPaused())
        return;
    // The screen handles the key at once, while the messages below are only queued and delivered
    // later.
    screen->KeyPress(code);
    // Only typed characters (positive codes) make these messages, so one key press makes one.
    if (code == 27)
        MessageManagerImpl::putMessage(Message("Escape"));
    else if (code == 13)
        MessageManagerImpl::putMessage(Message("Enter"));
}

// Replaces the state silently: the screen gets no release or move events.
void InputState::reset() { state = State(); }

} // namespace Core
