#pragma once
// Small services around the main window: the single-instance check, centring, bringing a window to
// the front and the display's scale factor.
#include <string>

namespace Platform {

class NativeWindow;

// Takes a process-wide lock named after lockName (a lock file under $XDG_RUNTIME_DIR, else the user's
// cache folder, held with flock until the process ends). True when another running process holds it.
// The holder listens on a local socket beside the lock (mode 0600); a second start connects to it
// and so asks the first to raise its window, best effort (the window of another process cannot be
// reached directly). The lock alone decides the answer: when the holder is too busy to take the
// knock (its queue of knocks is full), the second start waits at most half a second for it and then
// gives up quietly.
bool isAnotherInstanceRunning(const std::string& lockName);

// True once for each second start that has asked since the last call; never blocks. The
// application asks every frame (also during the splashes and the loading) and raises its window.
bool takeRaiseRequest();

// Stops listening for second starts and removes the socket (tests start a listener of their own;
// the lock stays held).
void stopTakingRaiseRequests();

void centreWindow(NativeWindow& window);
void bringWindowToFront(NativeWindow& window);

// Pixels per logical unit of the desktop: the main display's horizontal DPI over 96, as the
// desktop's scale setting; 1 when the display tells no DPI.
float getDpiScale();
// Tests: answer as if the display had this DPI; 0 asks the display again.
void injectDisplayDpi(float dpi);

} // namespace Platform
