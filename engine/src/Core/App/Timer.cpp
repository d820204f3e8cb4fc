#include "Core/App/Timer.h"

#include "math/Random.h"

#include <chrono>
#include <sched.h>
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

// Keeps the calling thread on one of the processors the process may use, picked at random, so that
// later readings come from one processor's counter.
void pinThreadToOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    const int count = CPU_COUNT(&allowed);
    if (count <= 1)
        return;
    const int wanted = math::rand() % count + 1;
    int seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &allowed) || ++seen != wanted)
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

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
    const float seconds = static_cast<float>(clock->nowTicks() - pausedTicks - start) * secondsPerTick;
    if (seconds > 0.0f)
        return seconds;
    pinThreadToOneProcessor();
    return 0.01f;
}

void Timer::seedRandom() { math::srand(static_cast<unsigned int>(clock->nowTicks())); }

} // namespace Core
