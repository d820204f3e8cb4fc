#include "Platform/StopSignals.h"

#include "Platform/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <semaphore.h>
#include <unistd.h>

namespace Platform {

namespace {

// The handler touches only these, lock-free atomics and async-signal-safe calls.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the stop signal handler needs lock-free atomics");

// Written by the handler on whichever thread takes the signal and read by the main thread: a
// volatile sig_atomic_t is safe only within one thread, an atomic across threads.
std::atomic<bool> stopRequested {false};
std::atomic<bool> stopEndsProcess {true};
// Stop signals since the last setStopEndsProcess: from two on, the process ends at once.
std::atomic<int> stopSignals {0};
// Whether the loop has taken the last request; the watchdog looks once the grace is over.
std::atomic<bool> stopAnswered {true};
std::atomic<bool> watchdogStarted {false};
sem_t watchdogWake; // posted by the handler for each first stop signal

// Made before any signal, never freed: the watchdog may read it while the process exits.
char unansweredText[96] = "Stop request not answered: ending the process";

const char* const kSecondSignalText = "A second stop request: ending the process at once";

void writeAll(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Ends the process as a kill would: no destructors, no exit handlers (nor a sanitizer's leak check,
// which would read a half-run frame's memory as leaks). Async-signal-safe.
[[noreturn]] void endProcessNow(const char* text)
{
    writeAll(STDERR_FILENO, text);
    writeAll(STDERR_FILENO, "\n");
    writeLogErrorLineSafely("Stop", text);
    ::_exit(kForcedStopStatus);
}

extern "C" void onStopSignal(int)
{
    // Only async-signal-safe work is allowed here: atomics, a semaphore post, write and _exit.
    if (stopEndsProcess)
        ::_exit(0);
    if (stopSignals.fetch_add(1) > 0)
        endProcessNow(kSecondSignalText);
    const int savedErrno = errno;
    stopAnswered = false;
    stopRequested = true;
    if (watchdogStarted)
        ::sem_post(&watchdogWake);
    errno = savedErrno;
}

// Sleeps until the grace after a stop signal is over (a signal may cut the sleep short).
void sleepThroughTheGrace()
{
    timespec deadline {};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kStopAnswerGraceSeconds;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// The watchdog thread: waits for a stop signal, gives the loop its grace, and ends the process when
// the loop has not taken the request by then. Once taken, the stop is the loop's: it shuts down in
// order however long that takes (a second signal still ends it at once).
void watchStops()
{
    for (;;) {
        while (::sem_wait(&watchdogWake) != 0) {
        }
        sleepThroughTheGrace();
        if (!stopAnswered)
            endProcessNow(unansweredText);
    }
}

} // namespace

void installStopSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    // One stop signal at a time on a thread: the first is recorded before the second is counted.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void startStopWatchdog()
{
    if (watchdogStarted)
        return;
    std::snprintf(unansweredText, sizeof unansweredText, "Stop request not answered in %d s: ending the process",
                  kStopAnswerGraceSeconds);
    if (::sem_init(&watchdogWake, 0, 0) != 0)
        return;
    // The thread sleeps in sem_wait until a stop signal; it is never joined (the process ends with
    // it parked there, or it ends the process).
    std::thread(watchStops).detach();
    watchdogStarted = true;
}

void setStopEndsProcess(bool endsProcess)
{
    stopEndsProcess = endsProcess;
    stopSignals = 0;
}

bool takeStopRequest()
{
    // Cleared in the one step that reads it: a signal between a look and a clear is not lost.
    if (!stopRequested.exchange(false))
        return false;
    stopAnswered = true;
    return true;
}

bool isStopRequested()
{
    return stopRequested;
}

} // namespace Platform
