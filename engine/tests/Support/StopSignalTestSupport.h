#pragma once
// The stop signal handlers as the game has them once its main loop runs (a stop signal becomes a
// request that waits for the loop), for one test: the request left over and the handlers found are
// put back when it goes.
#include "Platform/StopSignals.h"

#include <csignal>

namespace stoptest {

class StopSignalsOfTheRunningGame
{
public:
    StopSignalsOfTheRunningGame()
    {
        sigaction(SIGINT, nullptr, &previous[0]);
        sigaction(SIGTERM, nullptr, &previous[1]);
        Platform::installStopSignalHandlers();
        Platform::setStopEndsProcess(false);
    }
    ~StopSignalsOfTheRunningGame()
    {
        Platform::takeStopRequest();
        Platform::setStopEndsProcess(true);
        sigaction(SIGINT, &previous[0], nullptr);
        sigaction(SIGTERM, &previous[1], nullptr);
    }
    StopSignalsOfTheRunningGame(const StopSignalsOfTheRunningGame&) = delete;
    StopSignalsOfTheRunningGame& operator=(const StopSignalsOfTheRunningGame&) = delete;

private:
    struct sigaction previous[2] = {};
};

} // namespace stoptest
