#pragma once
// Small services around the main window: the single-instance check, centring, bringing a window to
// the front and the display's scale factor.
#include <string>

namespace Platform {

class NativeWindow;

// Takes a process-wide lock named after lockName (a lock file under $XDG_RUNTIME_DIR, else the user's
// cache folder, held with flock until the process ends). True when another running process holds it.
// On this platform the other instance's window cannot be reached from here, so it is not raised.
bool isAnotherInstanceRunning(const std::string& lockName);

void centreWindow(NativeWindow& window);
void bringWindowToFront(NativeWindow& window);

// Pixels per logical unit of the desktop. SDL gives no reliable figure on every desktop, so 1.0.
float getDpiScale();

} // namespace Platform
