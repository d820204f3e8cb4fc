/*
 * Shows modal SDL boxes over an optional owner window and reports whether one really appeared.
 * Assertion reports pass through a filter for repeats first, then take the same path as ordinary
 * boxes. The owner is a borrowed pointer, so it must be reset to null before that window is
 * destroyed.
 */
#include "Platform/MessageBox.h"

#include "Core/Util/Log.h"
#include "Platform/NativeWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace Platform {

namespace {

std::atomic<NativeWindow*> boxOwner {nullptr};

bool environmentIs(const char* name, const char* value)
{
    const char* actual = std::getenv(name);
    return actual && std::strcmp(actual, value) == 0;
}

Uint32 sdlFlags(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
    }
    // Reached only for a value outside the enumerators.
    return SDL_MESSAGEBOX_ERROR;
}

} // namespace

void setMessageBoxOwner(NativeWindow* owner)
{
    boxOwner = owner;
}

bool messageBoxesDisabled()
{
    return environmentIs("QD_NO_MESSAGE_BOXES", "1") || environmentIs("SDL_VIDEODRIVER", "offscreen");
}

bool showMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon, bool logWhenHidden)
{
    bool shown = false;
    if (!messageBoxesDisabled()) {
        NativeWindow* owner = boxOwner.load();
        SDL_Window* window = owner ? static_cast<SDL_Window*>(owner->sdlWindow()) : nullptr;
        shown = SDL_ShowSimpleMessageBox(sdlFlags(icon), caption.c_str(), text.c_str(), window) == 0;
    }
    // Covers both disabled boxes and a failed SDL call.
    if (!shown && logWhenHidden)
        Core::Log::instance().write("Message box: " + caption, "Purple", text);
    return shown;
}

bool showAssertionBox(const std::string& caption, const std::string& text)
{
    static std::mutex shownLock;
    static std::set<std::string> alreadyShown;
    {
        std::lock_guard<std::mutex> guard(shownLock);
        // The pair is recorded before the box is tried, so a report whose box was disabled or
        // failed counts as shown too. The lock ends with this block: held longer, it would make
        // other threads' reports wait until the player closes the box.
        if (!alreadyShown.insert(caption + '\n' + text).second)
            return false;
    }
    // The caller has logged the report already.
    return showMessageBox(caption, text, MessageBoxIcon::Error, false);
}

} // namespace Platform
