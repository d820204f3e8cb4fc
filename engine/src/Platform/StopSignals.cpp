#include "Platform/StopSignals.h"

#include <csignal>

namespace Platform {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int)
{
    stopRequested = 1; // nothing else: only async-signal-safe work is allowed here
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

bool takeStopRequest()
{
    if (!stopRequested)
        return false;
    stopRequested = 0;
    return true;
}

} // namespace Platform
