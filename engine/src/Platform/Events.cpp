/*
 * Feeds the engine's window events from SDL through one queue. Polling hands out what is already
 * queued, then draws SDL events one by one, translates each into zero or more window events and
 * stops as soon as one can be returned. Text passes through a converter that turns UTF-8 into
 * bytes of the chosen code page. The synthetic input functions build SDL events and push them into
 * SDL's queue, so they take the same path as real input. The queue, the code page and the
 * converter are shared without a lock.
 */
#include "Platform/Events.h"

#include "Platform/KeyCodes.h"
#include "Platform/SdlVideo.h"
#include "Platform/StopSignals.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <deque>
#include <iconv.h>
#include <string>

namespace Platform {

namespace {

// One SDL event can make several window events (a typed word, a key that also types a character).
std::deque<WindowEvent> pending;

// Read when a text event is translated, so a change also affects text still waiting in SDL's
// queue.
int typedCodePage = 0;

WindowEvent make(WindowEventType type, unsigned int windowId)
{
    WindowEvent event;
    event.type = type;
    event.windowId = windowId;
    return event;
}

void push(const WindowEvent& event) { pending.push_back(event); }

// Window units to back-buffer pixels; the same unless the desktop scales windows.
void toPixels(unsigned int windowId, int& x, int& y)
{
    // Synthetic mouse events leave the window id at 0, so their coordinates pass through unscaled.
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window)
        return;
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    // The checks for zero keep the divisions below valid when SDL reports no size.
    if (width > 0 && height > 0 && (width != pixelWidth || height != pixelHeight))
    {
        // Multiplying before dividing keeps the precision, and the wider type keeps the product
        // from overflowing. In a window 800 units wide with 1200 pixels, x = 333 gives 399600 /
        // 800 = 499, rounded down.
        x = static_cast<int>(static_cast<long long>(x) * pixelWidth / width);
        y = static_cast<int>(static_cast<long long>(y) * pixelHeight / height);
    }
}

// UTF-8 to the bytes of the typed-character code page, character by character so that a character the
// page cannot hold is dropped alone.
class TypedTextConverter
{
public:
    std::string convert(const std::string& utf8, int codePage)
    {
        if (codePage == 65001)
            return utf8;
        if (!open(codePage))
            return asciiOnly(utf8);
        std::string result;
        for (size_t start = 0; start < utf8.size();)
        {
            size_t length = characterLength(static_cast<unsigned char>(utf8[start]));
            // A sequence cut off at the end of the text is dropped, which also keeps the substring
            // whole.
            if (start + length > utf8.size())
                break;
            std::string character = utf8.substr(start, length);
            start += length;
            char out[8];
            char* in = character.data();
            size_t inLeft = character.size();
            char* outPtr = out;
            size_t outLeft = sizeof out;
            // Puts the descriptor back into its initial state, so that nothing left from the
            // previous character, converted or refused, affects this one.
            iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
            // On failure the bytes in the buffer are ignored and the loop goes on. With page 1252
            // the two bytes C3 A9 become the single byte E9, while a Chinese character adds
            // nothing.
            if (iconv(descriptor, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                result.append(out, outPtr);
        }
        return result;
    }

    ~TypedTextConverter()
    {
        if (descriptor != reinterpret_cast<iconv_t>(-1))
            iconv_close(descriptor);
    }

private:
    // Keeps one descriptor open and replaces it only when the page changes. A page that iconv
    // refuses is remembered as well, so later text goes straight to the ASCII fallback without
    // another attempt.
    bool open(int codePage)
    {
        if (codePage != openedPage)
        {
            if (descriptor != reinterpret_cast<iconv_t>(-1))
                iconv_close(descriptor);
            const std::string name = "CP" + std::to_string(codePage == 0 ? 1252 : codePage);
            descriptor = iconv_open(name.c_str(), "UTF-8");
            openedPage = codePage;
        }
        return descriptor != reinterpret_cast<iconv_t>(-1);
    }

    // Gets the length from the high bits of the first byte: E2 & F0 is E0, so three bytes. A stray
    // continuation byte counts as one, which lets the caller step past it.
    static size_t characterLength(unsigned char lead)
    {
        if (lead < 0x80) return 1;
        if ((lead & 0xE0) == 0xC0) return 2;
        if ((lead & 0xF0) == 0xE0) return 3;
        if ((lead & 0xF8) == 0xF0) return 4;
        return 1;
    }

    static std::string asciiOnly(const std::string& utf8)
    {
        std::string result;
        for (char c : utf8)
            if (static_cast<unsigned char>(c) < 0x80)
                result += c;
        return result;
    }

    iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
    int openedPage = -1;
};

TypedTextConverter converter;

void translateWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        WindowEvent event = make(WindowEventType::Activate, e.windowID);
        SDL_Window* window = SDL_GetWindowFromID(e.windowID);
        // Stays false when SDL no longer knows the window.
        event.minimised = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
        push(event);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: push(make(WindowEventType::Deactivate, e.windowID)); break;
    case SDL_WINDOWEVENT_MAXIMIZED: push(make(WindowEventType::Maximise, e.windowID)); break;
    case SDL_WINDOWEVENT_EXPOSED: push(make(WindowEventType::Paint, e.windowID)); break;
    case SDL_WINDOWEVENT_CLOSE: push(make(WindowEventType::Close, e.windowID)); break;
    default: break;
    }
}

// Releases are tested before the click count, so the release after a double click is still an
// ordinary one. Four quick presses with counts 1, 2, 3, 4 give down, double, down, double. Buttons
// other than left and right are ignored.
void translateMouseButton(const SDL_MouseButtonEvent& e)
{
    const bool left = e.button == SDL_BUTTON_LEFT;
    if (!left && e.button != SDL_BUTTON_RIGHT)
        return;
    WindowEventType type;
    if (e.type == SDL_MOUSEBUTTONUP)
        type = left ? WindowEventType::LeftUp : WindowEventType::RightUp;
    else if (e.clicks >= 2 && e.clicks % 2 == 0) // the second press of a pair is the double click
        type = left ? WindowEventType::LeftDoubleClick : WindowEventType::RightDoubleClick;
    else
        type = left ? WindowEventType::LeftDown : WindowEventType::RightDown;
    WindowEvent event = make(type, e.windowID);
    event.x = e.x;
    event.y = e.y;
    toPixels(e.windowID, event.x, event.y);
    push(event);
}

void translateKey(const SDL_KeyboardEvent& e)
{
    const int key = virtualKeyFromSdlKey(e.keysym.sym);
    if (key == 0)
        return;
    // A release is reported the same way with or without Alt; only presses are split into system
    // and ordinary keys.
    if (e.type == SDL_KEYUP)
    {
        WindowEvent event = make(WindowEventType::KeyUp, e.windowID);
        event.key = key;
        push(event);
        return;
    }
    // With Alt held (and for Alt and F10 themselves) a key is a system key, as on Windows.
    const bool system = (e.keysym.mod & KMOD_ALT) || key == VirtualKey::Menu || key == VirtualKey::F10;
    WindowEvent event = make(system ? WindowEventType::SystemKeyDown : WindowEventType::KeyDown, e.windowID);
    event.key = key;
    event.repeat = e.repeat != 0;
    push(event);
    // SDL sends no text event for these keys, so the character is made here, after its key press.
    // The virtual-key codes equal the character codes and can be used directly.
    if (!system && (key == VirtualKey::Back || key == VirtualKey::Return || key == VirtualKey::Escape))
    {
        WindowEvent typed = make(WindowEventType::Character, e.windowID);
        typed.character = static_cast<unsigned char>(key);
        typed.repeat = event.repeat;
        push(typed);
    }
}

void translateText(const SDL_TextInputEvent& e)
{
    // Left Alt with a letter is a menu shortcut on Windows, not typing; AltGr (right Alt) types.
    if (SDL_GetModState() & KMOD_LALT)
        return;
    for (char byte : converter.convert(e.text, typedCodePage))
    {
        WindowEvent event = make(WindowEventType::Character, e.windowID);
        // The cast keeps bytes above 127 positive where char is signed: E9 becomes 233, not -23.
        event.character = static_cast<unsigned char>(byte);
        push(event);
    }
}

void translate(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_QUIT: push(make(WindowEventType::Quit, 0)); break;
    case SDL_WINDOWEVENT: translateWindowEvent(e.window); break;
    case SDL_DISPLAYEVENT: push(make(WindowEventType::WorkAreaChange, 0)); break;
    case SDL_MOUSEMOTION: {
        WindowEvent event = make(WindowEventType::MouseMove, e.motion.windowID);
        event.x = e.motion.x;
        event.y = e.motion.y;
        toPixels(e.motion.windowID, event.x, event.y);
        push(event);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: translateMouseButton(e.button); break;
    case SDL_MOUSEWHEEL: {
        WindowEvent event = make(WindowEventType::Wheel, e.wheel.windowID);
        // A flipped wheel reports the opposite sign; negating it restores the usual direction.
        const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        // Fractions of a notch survive: 0.5 gives 60. A movement that rounds to 0, such as 0.004
        // notches, is dropped.
        event.wheelDelta = static_cast<int>(std::lround(notches * 120.0f));
        if (event.wheelDelta != 0)
            push(event);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(e.key); break;
    case SDL_TEXTINPUT: translateText(e.text); break;
    default: break;
    }
}

// A stop request overtakes the queued events, which keep their order for later calls. It arrives
// as a close event with window id 0.
bool takePending(WindowEvent& event)
{
    if (takeStopRequest())
    {
        event = make(WindowEventType::Close, 0);
        return true;
    }
    if (pending.empty())
        return false;
    event = pending.front();
    pending.pop_front();
    return true;
}

} // namespace

bool pollWindowEvent(WindowEvent& event)
{
    // Comes before the video check, so queued events and stop requests are delivered even without
    // video.
    if (takePending(event))
        return true;
    if (!ensureVideo())
        return false;
    SDL_Event e;
    // Goes on past SDL events that translate to nothing. The rest stay in SDL's queue once one
    // gives a result.
    while (SDL_PollEvent(&e))
    {
        translate(e);
        if (takePending(event))
            return true;
    }
    return false;
}

bool waitWindowEvent(WindowEvent& event)
{
    // Without video there is nothing to wait on, so this looks once instead of looping forever.
    if (!ensureVideo())
        return takePending(event);
    for (;;)
    {
        if (pollWindowEvent(event))
            return true;
        // A short timeout, so that a stop signal (which SDL does not see) ends the wait soon.
        SDL_Event e;
        // The wait removes the event from SDL's queue, so it must be translated here or it would
        // be lost. The next round of the loop delivers the result.
        if (SDL_WaitEventTimeout(&e, 100))
            translate(e);
    }
}

bool isShiftHeld() { return ensureVideo() && (SDL_GetModState() & KMOD_SHIFT); }

bool isControlHeld() { return ensureVideo() && (SDL_GetModState() & KMOD_CTRL); }

void setControlHeld(bool held)
{
    if (!ensureVideo())
        return;
    // The mask clears both the left and the right key; holding sets only the left one. Other
    // modifiers stay as they are.
    const SDL_Keymod others = static_cast<SDL_Keymod>(SDL_GetModState() & ~KMOD_CTRL);
    SDL_SetModState(held ? static_cast<SDL_Keymod>(others | KMOD_LCTRL) : others);
}

void setShiftHeld(bool held)
{
    if (!ensureVideo())
        return;
    const SDL_Keymod others = static_cast<SDL_Keymod>(SDL_GetModState() & ~KMOD_SHIFT);
    SDL_SetModState(held ? static_cast<SDL_Keymod>(others | KMOD_LSHIFT) : others);
}

void setTypedCharacterCodePage(int codePage) { typedCodePage = codePage; }

void pushKeyEvent(const char* keyName, bool down, bool repeat, bool altHeld)
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(keyName);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    // Alt goes into this event alone, not into SDL's modifier state. The key becomes a system key,
    // but text pushed afterwards is still typed.
    e.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void pushTextEvent(const char* utf8)
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    // Longer text is cut to the event's buffer; the zeroed event supplies the terminator.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// The caller gives the click count, since SDL counts only real presses: 2 with down set makes a
// double click.
void pushMouseButtonEvent(bool left, bool down, int clicks, int x, int y)
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMouseMotionEvent(int x, int y)
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushMouseWheelEvent(float notches)
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.preciseY = notches;
    // Whole notches only; the translation reads the precise value, so 0.5 still scrolls by 60.
    e.wheel.y = static_cast<Sint32>(notches);
    SDL_PushEvent(&e);
}

void pushCloseEvent()
{
    if (!ensureVideo())
        return;
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

} // namespace Platform
