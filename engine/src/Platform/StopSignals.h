#pragma once
// SIGINT and SIGTERM ask the game to stop in order: the handler only sets a flag, and the event pump
// turns it into one Close event, as if the player had closed the window.
namespace Platform {

void installStopSignalHandlers();

// True once per received stop signal (the flag is cleared by reading it).
bool takeStopRequest();

} // namespace Platform
