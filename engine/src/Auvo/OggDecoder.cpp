#include "Auvo/OggDecoder.h"

#include <atomic>
#include <chrono>

namespace Auvo {

namespace {

// The last clock reading of any decoder: a gap of over a second since then is a stall (a paused
// video nobody updated), which does not count as played time.
std::atomic<std::int64_t> lastClockReading{0};
constexpr std::int64_t kStallMilliseconds = 1000;

OggDecoder::Clock& defaultClock()
{
    static OggDecoder::Clock clock;
    return clock;
}

} // namespace

std::int64_t monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OggDecoder::SetDefaultClock(Clock clock)
{
    defaultClock() = std::move(clock);
}

double OggDecoder::GetClock()
{
    const Clock& source = clock ? clock : defaultClock();
    const std::int64_t now = source ? source() : monotonicMilliseconds();
    const std::int64_t last = lastClockReading.exchange(now);
    if (clockStart < 0)
        clockStart = now;
    else if (now - last > kStallMilliseconds)
        clockStart += now - last;
    return static_cast<double>(now - clockStart) / 1000.0;
}

} // namespace Auvo
