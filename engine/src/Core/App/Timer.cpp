/*
 * Counts time in whole clock ticks and turns it into float seconds only when read. Setting a clock
 * derives the length of a tick and restarts the count. A pause stores a mark, the matching resume
 * adds the gap to a running total, and each reading subtracts that total.
 */
#include "Core/App/Timer.h"

#include "Platform/Threads.h"
#include "math/Random.h"

#include <chrono>
#include <thread>

namespace Core {

namespace {

class SteadyClock : public Clock
{
public:
    std::int64_t nowTicks() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::int64_t ticksPerSecond() override { return 1000000000; }
    void sleepSeconds(double seconds) override
    {
        if (seconds > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

} // namespace

Clock& steadyClock()
{
    static SteadyClock clock;
    return clock;
}

Timer::Timer(Clock& clock) { setClock(clock); }

void Timer::setClock(Clock& newClock)
{
    clock = &newClock;
    frequency = clock->ticksPerSecond();
    // A frequency of 0 or less cannot be divided by; with 1 instead, each tick counts as a second.
    if (frequency <= 0)
        frequency = 1;
    secondsPerTick = 1.0f / static_cast<float>(frequency);
    restart();
}

void Timer::restart()
{
    start = clock->nowTicks();
    pausedTicks = 0;
}

void Timer::pause() { pauseMark = clock->nowTicks(); }

void Timer::resume() { pausedTicks += clock->nowTicks() - pauseMark; }

float Timer::elapsed()
{
    // Subtracting as 64-bit integers before the cast keeps short intervals exact, because a float
    // holds only about 7 digits of a large tick count.
    const float seconds = static_cast<float>(clock->nowTicks() - pausedTicks - start) * secondsPerTick;
    if (seconds > 0.0f)
        return seconds;
    // Later readings then come from one processor's counter: one of the usable ones, at random.
    const int processors = Platform::usableProcessorCount();
    if (processors > 1)
        Platform::pinCurrentThreadToProcessor(math::rand() % processors + 1);
    return 0.01f;
}

void Timer::seedRandom() { math::srand(static_cast<unsigned int>(clock->nowTicks())); }

} // namespace Core
