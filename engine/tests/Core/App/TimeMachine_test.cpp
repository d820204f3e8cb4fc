#include "Core/App/MessageManagerImpl.h"
#include "Core/App/TimeMachine.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A scheduler of its own per test, with the chunk runner recording what ran.
class TimeMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Core::MessageManagerImpl::ClearAll();
        Core::TimeMachine::setChunkRunner([this](const std::string& chunk) {
            ran.push_back(chunk);
            if (onRun)
                onRun(chunk);
        });
    }
    void TearDown() override
    {
        Core::MessageManagerImpl::ClearAll();
    }

    Core::TimeMachine machine;
    std::vector<std::string> ran;
    // The Lua host's runner serves the later tests of the process.
    luatest::ChunkRunnerRestorer runner;
    std::function<void(const std::string&)> onRun;
};

TEST_F(TimeMachineTest, ZeroDelayRunsAtTheNextUpdateNotAtOnce)
{
    const int id = machine.doString("a", 0);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(machine.getState(id), 0);
    machine.Update(0.0f);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(machine.getState(id), 1);
}

TEST_F(TimeMachineTest, JobsDueInOneFrameRunInIdOrder)
{
    machine.doString("late-queued-first", 200);
    machine.doString("second", 100);
    machine.doString("third", 50);
    machine.Update(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"late-queued-first", "second", "third"}));
}

TEST_F(TimeMachineTest, RunsInTheFrameWhereTheAccumulatedTimeReachesTheDelay)
{
    machine.doString("job", 1000);
    for (int frame = 1; frame <= 3; ++frame)
        machine.Update(0.25f);
    EXPECT_TRUE(ran.empty());
    machine.Update(0.25f);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TimeMachineTest, StatesAndCancellation)
{
    const int waiting = machine.doString("waiting", 1000);
    const int done = machine.doString("done", 0);
    machine.Update(0.0f);

    EXPECT_EQ(machine.getState(waiting), 0);
    EXPECT_EQ(machine.getState(done), 1);
    EXPECT_EQ(machine.getState(99), -1);

    EXPECT_EQ(machine.cancelJob(done), 1); // already run: nothing changes
    EXPECT_EQ(machine.getState(done), 1);
    EXPECT_EQ(machine.cancelJob(waiting), 0);
    EXPECT_EQ(machine.getState(waiting), -1); // cancelled ids are unknown
    EXPECT_EQ(machine.cancelJob(waiting), -1);
    EXPECT_EQ(machine.cancelJob(42), -1);

    machine.Update(10.0f);
    EXPECT_EQ(ran, std::vector<std::string>{"done"});
}

TEST_F(TimeMachineTest, MessageJobPutsACopyOfTheMessageWhenDue)
{
    Message message("Widget", "press", 7);
    message.getVariables().setInt("count", 3);
    const int id = machine.doMessage(message, 100);
    message.getVariables().setInt("count", 4); // the job holds its own copy

    machine.Update(0.05f);
    EXPECT_FALSE(Core::MessageManagerImpl::hasMessages());
    machine.Update(0.05f);
    ASSERT_TRUE(Core::MessageManagerImpl::hasMessages());
    Message put = Core::MessageManagerImpl::popMessage();
    EXPECT_TRUE(put.is("Widget", "press"));
    EXPECT_EQ(put.getIntegerParam(), 7);
    EXPECT_EQ(put.getVariables().getInt("count"), 3);
    EXPECT_EQ(machine.getState(id), 1);
    EXPECT_TRUE(ran.empty()); // a message job runs no chunk
}

TEST_F(TimeMachineTest, ChunkMayQueueAndCancelJobsDuringTheWalk)
{
    int queuedId = 0;
    const int first = machine.doString("queue-and-cancel", 0);
    const int victim = machine.doString("victim", 0);
    onRun = [&](const std::string& chunk) {
        if (chunk != "queue-and-cancel")
            return;
        queuedId = machine.doString("queued", 0); // queued during the walk: waits for the next one
        machine.cancelJob(victim);                // waiting, so it never runs
    };
    machine.Update(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"queue-and-cancel"}));
    EXPECT_EQ(machine.getState(first), 1);
    EXPECT_EQ(machine.getState(victim), -1);
    EXPECT_EQ(queuedId, 3);
    EXPECT_EQ(machine.getState(queuedId), 0);
    machine.Update(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"queue-and-cancel", "queued"}));
    EXPECT_EQ(machine.getState(queuedId), 1);
}

// A job that queues itself with no delay ran for ever inside one walk, and every run added an id to
// the done list: now it runs once a frame, and its done ids are one range.
TEST_F(TimeMachineTest, JobQueueingItselfRunsOnceAFrameAndIsRememberedAsOneRange)
{
    const int first = machine.doString("again", 0);
    onRun = [&](const std::string&) { machine.doString("again", 0); };
    constexpr int kFrames = 100000;
    for (int frame = 1; frame <= kFrames; ++frame)
        machine.Update(1.0f / 60.0f);
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(machine.doneRangeCount(), 1u);
    EXPECT_EQ(machine.getState(first), 1);
    EXPECT_EQ(machine.getState(first + kFrames - 1), 1);
    EXPECT_EQ(machine.getState(first + kFrames), 0); // queued by the last run
}

// A job queued during a walk starts its time with the next walk, as one queued between frames does.
TEST_F(TimeMachineTest, JobQueuedDuringTheWalkCountsItsTimeFromTheNextWalk)
{
    machine.doString("queue", 0);
    onRun = [&](const std::string& chunk) {
        if (chunk == "queue")
            machine.doString("delayed", 100);
    };
    machine.Update(0.1f);
    machine.Update(0.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"queue"});
    machine.Update(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"queue", "delayed"}));
}

// Cancellations split the done ids into ranges; past the most kept, the oldest are forgotten and
// read as run, while the recent ones keep their exact states.
TEST_F(TimeMachineTest, DoneRangesPastTheMostForgetTheOldestAsRun)
{
    const int rounds = static_cast<int>(Core::TimeMachine::kMostDoneRanges) + 10;
    int lastCancelled = 0;
    int lastRun = 0;
    for (int round = 0; round < rounds; ++round) {
        lastRun = machine.doString("run", 0);
        lastCancelled = machine.doString("cancelled", 1000);
        machine.cancelJob(lastCancelled);
        machine.Update(0.0f);
    }
    EXPECT_EQ(machine.doneRangeCount(), Core::TimeMachine::kMostDoneRanges);
    EXPECT_EQ(machine.getState(1), 1); // run long ago
    EXPECT_EQ(machine.getState(2), 1); // cancelled long ago: forgotten, reads as run
    EXPECT_EQ(machine.getState(lastRun), 1);
    EXPECT_EQ(machine.getState(lastCancelled), -1);
    EXPECT_EQ(machine.getState(lastCancelled + 1), -1); // never given
}

// Waiting jobs live outside Lua's memory cap: past the most waiting (by count or by chunk bytes) a job
// is refused with -1 and one log line, until the list has drained to half its bound.
TEST_F(TimeMachineTest, WaitingJobsPastTheirBoundsAreRefusedWithOneLogLine)
{
    filetest::TempWorkingFolder work;
    filetest::LogCapture log(work.path() / "log.htm");
    const std::size_t most = Core::TimeMachine::kMostWaitingJobs;
    for (std::size_t i = 0; i < most; ++i)
        ASSERT_GT(machine.doString("x=1", 1000000), 0);
    for (int refused = 0; refused < 1000; ++refused)
        ASSERT_EQ(machine.doMessage(Message("m"), 1000000), -1);
    EXPECT_EQ(machine.waitingJobCount(), most);
    EXPECT_EQ(log.count("too many jobs are waiting"), 1u);

    const int lastId = static_cast<int>(most);
    machine.cancelJob(lastId); // one slot free: queued, and still no second line when full again
    EXPECT_GT(machine.doString("x=1", 0), lastId);
    EXPECT_EQ(machine.doString("x=1", 0), -1);
    EXPECT_EQ(log.count("too many jobs are waiting"), 1u);

    machine.Update(2000.0f); // every job runs: the list is empty, the next refusal logs again
    EXPECT_EQ(machine.waitingJobCount(), 0u);
    const std::string half(Core::TimeMachine::kMostWaitingChunkBytes / 2, '-');
    EXPECT_GT(machine.doString(half, 1000), 0);
    EXPECT_GT(machine.doString(half, 1000), 0);
    EXPECT_EQ(machine.doString("x", 1000), -1); // the chunk bytes are at their bound
    EXPECT_EQ(log.count("too many jobs are waiting"), 2u);
    machine.Update(1.0f);
    EXPECT_GT(machine.doString(half, 1000), 0); // the bytes are given back as jobs run
}

TEST_F(TimeMachineTest, IdsKeepGrowingAfterJobsRun)
{
    EXPECT_EQ(machine.doString("a", 0), 1);
    machine.Update(0.0f);
    EXPECT_EQ(machine.doMessage(Message("m"), 0), 2);
    EXPECT_EQ(machine.doString("b", 0), 3);
}

} // namespace
