#include "Core/App/MessageManagerImpl.h"
#include "Core/App/TimeMachine.h"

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
        savedRunner = Core::TimeMachine::getChunkRunner();
        Core::TimeMachine::setChunkRunner([this](const std::string& chunk) {
            ran.push_back(chunk);
            if (onRun)
                onRun(chunk);
        });
    }
    void TearDown() override
    {
        // The Lua host's runner serves the later tests of the process.
        Core::TimeMachine::setChunkRunner(savedRunner);
        Core::MessageManagerImpl::ClearAll();
    }

    Core::TimeMachine machine;
    std::vector<std::string> ran;
    Core::TimeMachine::ChunkRunner savedRunner;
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
        queuedId = machine.doString("queued", 0); // a higher id: visited in this same walk
        machine.cancelJob(victim);                // waiting, so it never runs
    };
    machine.Update(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"queue-and-cancel", "queued"}));
    EXPECT_EQ(machine.getState(first), 1);
    EXPECT_EQ(machine.getState(victim), -1);
    EXPECT_EQ(queuedId, 3);
    EXPECT_EQ(machine.getState(queuedId), 1);
}

TEST_F(TimeMachineTest, IdsKeepGrowingAfterJobsRun)
{
    EXPECT_EQ(machine.doString("a", 0), 1);
    machine.Update(0.0f);
    EXPECT_EQ(machine.doMessage(Message("m"), 0), 2);
    EXPECT_EQ(machine.doString("b", 0), 3);
}

} // namespace
