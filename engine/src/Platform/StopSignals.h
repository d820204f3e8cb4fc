#pragma once
// SIGINT and SIGTERM ask the game to stop. Once the main loop runs, the handler only sets a flag and
// the event pump turns it into one Close event, as if the player had closed the window. Before that
// (start-up, the splashes, inline loading: phases that may not look at events for seconds) nothing
// can be shut down in order, so a stop signal ends the process at once with status 0, as a stop
// request while loading does.
//
// A frame that never ends (a pattern match backtracking for hours inside the C library, a `__gc`
// finaliser that loops: code no Lua hook reaches) would never take the request. The stop watchdog
// ends such a process when the loop has not taken the request within kStopAnswerGraceSeconds, and
// a second stop signal ends it at once. A forced end is the end a kill would be: nothing is shut
// down (the saved game is always written to a temporary file and renamed, so it loses nothing), a
// line goes to standard error and into the log, and the exit status is kForcedStopStatus.
namespace Platform {

// The exit status of a forced end, as timeout(1) uses for a command it had to end.
constexpr int kForcedStopStatus = 124;
// How long the main loop has to take a stop request before the process is ended.
constexpr int kStopAnswerGraceSeconds = 3;

void installStopSignalHandlers();

// Starts the watchdog thread (once; later calls do nothing). Without it a stop signal the loop never
// takes is only ended by a second one.
void startStopWatchdog();

// True: a stop signal ends the process at once (the start-up phase, the default). False: it is
// handed to the event pump. The main loop turns this off when it starts. Either way the count of
// stop signals starts again, so a second signal is one that comes after this call.
void setStopEndsProcess(bool endsProcess);

// True once per received stop signal (the flag is cleared by reading it). Taking the request is the
// loop's answer: the watchdog leaves the stop to the loop from then on.
bool takeStopRequest();
// Whether a stop signal waits for the event pump, without taking it: a script that runs when the
// game is asked to stop is ended at once instead of holding the frame, and a loading that holds the
// frame for seconds (a level's) leaves its later steps undone.
bool isStopRequested();

} // namespace Platform
