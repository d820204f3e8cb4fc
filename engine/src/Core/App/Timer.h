#pragma once
// The frame timer: elapsed seconds since the last restart, with pauses left out. It reads a Clock,
// normally the steady clock; tests hand it a clock of their own to drive the main loop's timing.
#include <cstdint>

namespace Core {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowTicks() = 0;          // any fixed origin
    virtual std::int64_t ticksPerSecond() = 0;
    // Sleeps for at least that long; fractions of a millisecond count (the frame limiter at high
    // rates sleeps for less than one).
    virtual void sleepSeconds(double seconds) = 0;
};

// std::chrono::steady_clock and a real sleep.
Clock& steadyClock();

class Timer
{
public:
    explicit Timer(Clock& clock = steadyClock());

    void setClock(Clock& newClock);
    Clock& getClock() const { return *clock; }

    void restart();
    void pause();
    void resume();
    // Seconds since restart() without the paused periods. A reading of 0 or less (a clock that went
    // backwards) pins the calling thread to one processor and gives 0.01 instead.
    float elapsed();
    // Seeds the calling thread's engine random generator from the clock.
    void seedRandom();

private:
    Clock* clock;
    std::int64_t start = 0;
    std::int64_t pausedTicks = 0;
    std::int64_t pauseMark = 0;
    std::int64_t frequency = 1;
    float secondsPerTick = 1.0f;
};

} // namespace Core
