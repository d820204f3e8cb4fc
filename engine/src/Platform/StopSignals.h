#pragma once
// SIGINT and SIGTERM ask the game to stop. Once the main loop runs, the handler only sets a flag and
// the event pump turns it into one Close event, as if the player had closed the window. Before that
// (start-up, the splashes, inline loading: phases that may not look at events for seconds) nothing
// can be shut down in order, so a stop signal ends the process at once with status 0, as a stop
// request while loading does.
namespace Platform {

void installStopSignalHandlers();

// True: a stop signal ends the process at once (the start-up phase, the default). False: it is
// handed to the event pump. The main loop turns this off when it starts.
void setStopEndsProcess(bool endsProcess);

// True once per received stop signal (the flag is cleared by reading it).
bool takeStopRequest();
// Whether a stop signal waits for the event pump, without taking it: a script that runs when the
// game is asked to stop is ended at once instead of holding the frame.
bool isStopRequested();

} // namespace Platform
