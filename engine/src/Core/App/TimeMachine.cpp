#include "Core/App/TimeMachine.h"

#include "Core/App/MessageManagerImpl.h"

#include <algorithm>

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
    job.secondsLeft = static_cast<float>(milliseconds) * 0.001f;
    const int id = nextId++;
    jobs.emplace(id, std::move(job));
    return id;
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
    if (doneIds.count(id))
        return 1;
    return -1;
}

int TimeMachine::cancelJob(int id)
{
    if (jobs.erase(id))
        return 0;
    return getState(id);
}

void TimeMachine::Update(float dt)
{
    // Walk by id, looking the next one up afresh each time: a running chunk may queue new jobs (higher
    // ids, visited in this same walk) or cancel waiting ones.
    for (auto it = jobs.begin(); it != jobs.end();)
    {
        const int id = it->first;
        it->second.secondsLeft -= dt;
        if (it->second.secondsLeft > 0.0f)
        {
            ++it;
            continue;
        }
        Job job = std::move(it->second);
        jobs.erase(it);
        doneIds.insert(id);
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
    doneIds.clear();
    nextId = 1;
}

} // namespace Core
