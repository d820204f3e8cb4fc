#pragma once
// Delayed jobs: run a Lua chunk or put a message after some milliseconds of game time. Jobs are
// known by integer ids 1, 2, 3 ... in queueing order; scripts ask about them and cancel them by id
// ("timeMachine" to scripts). Updated first in every frame, main thread only, no lock.
//
// A walk runs only the jobs queued before it began: a job that queues itself with no delay runs
// once a frame instead of holding the frame for ever, and a job's time starts with the next walk.
#include "Core/App/Message.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace Core {

class TimeMachine
{
public:
    int doString(const std::string& chunk, int milliseconds);
    int doMessage(const Message& message, int milliseconds);
    // 0 waiting, 1 has run, -1 unknown (never given, or cancelled). Ids older than the done ranges
    // kept (see kMostDoneRanges) read as run: nearly every job runs.
    int getState(int id) const;
    // 0 removed while waiting, 1 has already run (nothing changes), -1 unknown.
    int cancelJob(int id);
    void Update(float dt);

    // Who runs the chunks of Lua jobs. The Lua host sets itself here when it opens its state;
    // until then chunk jobs run nothing (they still count as run).
    using ChunkRunner = std::function<void(const std::string& chunk)>;
    static void setChunkRunner(ChunkRunner runner);
    // The runner in place (a test that sets its own puts this one back).
    static ChunkRunner getChunkRunner();
    static void runChunk(const std::string& chunk);

    // Forgets every job and id (tests).
    void reset();

    // Done ids are kept as ranges of consecutive ids, so that a job queueing itself for ever holds
    // one range; only a cancellation splits them. Past this many, the oldest range is forgotten.
    static constexpr std::size_t kMostDoneRanges = 4096;
    std::size_t doneRangeCount() const { return doneRanges.size(); }

    // Waiting jobs live outside Lua's memory cap, so a script queueing long delays for ever would
    // grow them without end: past either bound a job is refused (-1, as when the ids run out).
    static constexpr std::size_t kMostWaitingJobs = 10000;
    static constexpr std::size_t kMostWaitingChunkBytes = 64u * 1024u * 1024u;
    std::size_t waitingJobCount() const { return jobs.size(); }

private:
    enum JobKind
    {
        RunChunk = 1,
        PutMessage = 2,
    };

    struct Job
    {
        std::string chunk;
        Message message;
        int kind = RunChunk;
        float secondsLeft = 0.0f;
    };

    int queue(Job job, int milliseconds);
    bool hasRoomFor(const Job& job);
    void markDone(int id);
    bool isDone(int id) const;

    std::map<int, Job> jobs;
    std::map<int, int> doneRanges; // first id -> last id of each run of done ids
    int forgottenBelow = 1;        // ids below this ran or were cancelled long ago
    int nextId = 1;
    bool idsUsedUpLogged = false;
    std::size_t waitingChunkBytes = 0;
    bool waitingFullLogged = false; // logged once until the list drops back to half its bound
};

// The one scheduler.
extern TimeMachine& timeMachine;

} // namespace Core
