#include "Core/App/TimeMachine.h"

#include "Core/App/MessageManagerImpl.h"

#include "Core/Util/Log.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Core {

TimeMachine& timeMachine = *new TimeMachine;

namespace {

TimeMachine::ChunkRunner& chunkRunner()
{
    static TimeMachine::ChunkRunner runner;
    return runner;
}

} // namespace

void TimeMachine::setChunkRunner(ChunkRunner runner) { chunkRunner() = std::move(runner); }

TimeMachine::ChunkRunner TimeMachine::getChunkRunner() { return chunkRunner(); }

void TimeMachine::runChunk(const std::string& chunk)
{
    if (chunkRunner())
        chunkRunner()(chunk);
}

int TimeMachine::queue(Job job, int milliseconds)
{
    // Two thousand million jobs in one run: the ids are used up, and a job without one would be
    // neither asked about nor cancelled. It is refused; -1 is an id no job has.
    if (nextId == std::numeric_limits<int>::max()) {
        if (!idsUsedUpLogged)
            logError("TimeMachine", "every job id has been given out; no more jobs are queued");
        idsUsedUpLogged = true;
        return -1;
    }
    if (!hasRoomFor(job))
        return -1;
    job.secondsLeft = static_cast<float>(milliseconds) * 0.001f;
    const int id = nextId++;
    waitingChunkBytes += job.chunk.size();
    jobs.emplace(id, std::move(job));
    return id;
}

bool TimeMachine::hasRoomFor(const Job& job)
{
    // Logged once, not once per refused job: a script refused every frame would fill the log.
    // The flag clears only when the list is down to half its bounds, so a list held at the brim
    // does not log every frame either.
    if (jobs.size() <= kMostWaitingJobs / 2 && waitingChunkBytes <= kMostWaitingChunkBytes / 2)
        waitingFullLogged = false;
    if (jobs.size() < kMostWaitingJobs && job.chunk.size() <= kMostWaitingChunkBytes - waitingChunkBytes)
        return true;
    if (!waitingFullLogged)
        logError("TimeMachine", "too many jobs are waiting; no more jobs are queued until some have run");
    waitingFullLogged = true;
    return false;
}

int TimeMachine::doString(const std::string& chunk, int milliseconds)
{
    Job job;
    job.chunk = chunk;
    job.kind = RunChunk;
    return queue(std::move(job), milliseconds);
}

int TimeMachine::doMessage(const Message& message, int milliseconds)
{
    Job job;
    job.message = message;
    job.kind = PutMessage;
    return queue(std::move(job), milliseconds);
}

int TimeMachine::getState(int id) const
{
    if (jobs.count(id))
        return 0;
    if (isDone(id))
        return 1;
    return -1;
}

bool TimeMachine::isDone(int id) const
{
    if (id >= 1 && id < forgottenBelow)
        return true;
    auto after = doneRanges.upper_bound(id);
    return after != doneRanges.begin() && std::prev(after)->second >= id;
}

void TimeMachine::markDone(int id)
{
    if (id < forgottenBelow)
        return; // reads as run already
    auto next = doneRanges.upper_bound(id);
    auto previous = next == doneRanges.begin() ? doneRanges.end() : std::prev(next);
    const bool joinsPrevious = previous != doneRanges.end() && previous->second == id - 1;
    const bool joinsNext = next != doneRanges.end() && next->first - 1 == id;
    if (joinsPrevious && joinsNext) {
        previous->second = next->second;
        doneRanges.erase(next);
    } else if (joinsPrevious) {
        previous->second = id;
    } else if (joinsNext) {
        const int last = next->second;
        doneRanges.erase(next);
        doneRanges.emplace(id, last);
    } else {
        doneRanges.emplace(id, id);
    }
    if (doneRanges.size() > kMostDoneRanges) {
        forgottenBelow = std::max(forgottenBelow, doneRanges.begin()->second + 1);
        doneRanges.erase(doneRanges.begin());
    }
}

int TimeMachine::cancelJob(int id)
{
    auto job = jobs.find(id);
    if (job != jobs.end()) {
        waitingChunkBytes -= job->second.chunk.size();
        jobs.erase(job);
        return 0;
    }
    return getState(id);
}

void TimeMachine::Update(float dt)
{
    // Walk by id, looking the next one up afresh each time: a running chunk may cancel waiting jobs
    // or queue new ones. The new ones (ids from firstNewId on) wait for the next walk.
    const int firstNewId = nextId;
    for (auto it = jobs.begin(); it != jobs.end() && it->first < firstNewId;)
    {
        const int id = it->first;
        it->second.secondsLeft -= dt;
        if (it->second.secondsLeft > 0.0f)
        {
            ++it;
            continue;
        }
        Job job = std::move(it->second);
        waitingChunkBytes -= job.chunk.size();
        jobs.erase(it);
        markDone(id);
        if (job.kind == RunChunk)
            runChunk(job.chunk);
        else
            MessageManagerImpl::putMessage(job.message);
        it = jobs.upper_bound(id);
    }
}

void TimeMachine::reset()
{
    jobs.clear();
    waitingChunkBytes = 0;
    waitingFullLogged = false;
    doneRanges.clear();
    forgottenBelow = 1;
    nextId = 1;
    idsUsedUpLogged = false;
}

} // namespace Core
