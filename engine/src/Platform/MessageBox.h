#pragma once
// Blocking message boxes (SDL underneath). With QD_NO_MESSAGE_BOXES=1, or under the offscreen video
// driver (tests, CI), no box appears: the box becomes a log line so that nothing waits for a player.
#include <string>

namespace Platform {

class NativeWindow;

enum class MessageBoxIcon { Error, Warning, Information };

// The window that boxes are shown over; null (the default) shows them without owner. The
// application sets it while its main window exists.
void setMessageBoxOwner(NativeWindow* owner);

// True when boxes are turned into log lines.
bool messageBoxesDisabled();

// Shows a box with an OK button and waits until it is closed. Returns false when no box was shown
// (boxes disabled or SDL failed); in that case, with logWhenHidden, the box is written to the log.
bool showMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon,
                    bool logWhenHidden = true);

// For assertion reports: the caller logs every occurrence; the box is shown only for the first
// occurrence of each distinct caption and text during the run. Returns true when a box was shown.
bool showAssertionBox(const std::string& caption, const std::string& text);

} // namespace Platform
