#pragma once
// Opening a web address in the user's browser. Only http and https addresses are opened, with
// xdg-open started directly (no shell), so an address from data can never run a command.
#include <string>

namespace Platform {

// True for an address that begins with "http://" or "https://" (any letter case) and holds no
// control characters or spaces.
bool isOpenableLink(const std::string& address);

// Starts xdg-open for the address without waiting for it (its end is reaped in the background). Any other address is refused and
// logged; false when refused or when xdg-open could not be started.
bool openLink(const std::string& address);

// The same for a local "file:///..." address (a file or folder the caller has already checked):
// anything else is refused and logged.
bool openFileAddress(const std::string& address);

} // namespace Platform
