// The task queue stand-in runs no task; it tells the log once per task however often one is offered.
#include "Quests/TaskQueue.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

TEST(TaskQueue, TellsTheLogOncePerTaskOffered)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    TaskQueue queue(nullptr);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_TRUE(queue.AddTask(nullptr, "TrainISpyHint3"));
    queue.AddTask(nullptr, "TrainISpyTermo1");
    EXPECT_EQ(log.count("task TrainISpyHint3 is not run yet"), 1u);
    EXPECT_EQ(log.count("task TrainISpyTermo1 is not run yet"), 1u);
    EXPECT_FALSE(queue.HasWaitingTasks());
}
