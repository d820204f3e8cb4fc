#include "Platform/StopSignals.h"

#include <csignal>
#include <unistd.h>

namespace Platform {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t stopEndsProcess = 1;

extern "C" void onStopSignal(int)
{
    // Only async-signal-safe work is allowed here: a flag, or _exit.
    if (stopEndsProcess)
        ::_exit(0);
    stopRequested = 1;
}

} // namespace

void installStopSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void setStopEndsProcess(bool endsProcess)
{
    stopEndsProcess = endsProcess ? 1 : 0;
}

bool takeStopRequest()
{
    if (!stopRequested)
        return false;
    stopRequested = 0;
    return true;
}

bool isStopRequested()
{
    return stopRequested != 0;
}

} // namespace Platform
