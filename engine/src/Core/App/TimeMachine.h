#pragma once
// Delayed jobs: run a Lua chunk or put a message after some milliseconds of game time. Jobs are
// known by integer ids 1, 2, 3 ... in queueing order; scripts ask about them and cancel them by id
// ("timeMachine" to scripts). Updated first in every frame, main thread only, no lock.
#include "Core/App/Message.h"

#include <functional>
#include <map>
#include <string>
#include <set>

namespace Core {

class TimeMachine
{
public:
    int doString(const std::string& chunk, int milliseconds);
    int doMessage(const Message& message, int milliseconds);
    // 0 waiting, 1 has run, -1 unknown (never given, or cancelled).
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

    std::map<int, Job> jobs;
    std::set<int> doneIds; // ids of jobs that have run; only grows
    int nextId = 1;
};

// The one scheduler.
extern TimeMachine& timeMachine;

} // namespace Core
