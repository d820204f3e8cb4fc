// The task queue: one task at a time, done keys that count from the start and are kept for the
// saved game at the end, tasks that finish at once,
// clearing and stopping, finished tasks that still want updates, letter tasks deleted as their letter
// opens, messages and the mouse for the running task, and the developer line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/StoryLetter.h"
#include "Quests/TaskLetter.h"
#include "Quests/TaskQueue.h"
#include "Render/Recording/RecordingDevice.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/FileTestSupport.h"

namespace {

// A task that writes what happens to it into a shared journal and finishes when told.
class JournalTask : public TaskBase
{
public:
    // The journal is held by reference and shared by several tasks, which is what shows the order
    // between them; it must outlive the task.
    JournalTask(const std::string& name, std::vector<std::string>& journal) : TaskBase(name, nullptr), journal(journal)
    {
    }
    void Start() override { note("Start"); }
    bool Update(float dt) override
    {
        // An update of zero length gets its own word, so that tests can tell the extra update the
        // queue gives a finishing task from a normal frame.
        note(dt == 0.0f ? "Update0" : "Update");
        // With 1 the task finishes in its next update, with 2 in the one after. At 0 the first
        // condition stops the countdown, so the value never goes negative, and finished stays set
        // until a test resets it.
        if (finishAtUpdate > 0 && --finishAtUpdate == 0)
            finished = true;
        // True means the task needs no further updates. A finished task that answers false keeps
        // being updated by the queue although it is no longer the current one.
        return finished && wantsNoMoreUpdates;
    }
    void Draw() override { note("Draw"); }
    bool IsFinished() override { return finished; }
    void Cancel(bool) override { note("Cancel"); }
    void AcceptMessage(const Message& message) override { note("Message " + message.getPublisher()); }
    bool MouseDown(const IPoint&) override
    {
        note("MouseDown");
        // The task claims the press, so a false from the queue shows that the queue ignored the
        // answer or never asked.
        return true;
    }
    bool MouseMove(const IPoint&) override
    {
        note("MouseMove");
        return true;
    }
    bool MouseUp(const IPoint&) override
    {
        note("MouseUp");
        return true;
    }
    // Writes the key as it is at this moment, which shows whether the queue calls Prepare before
    // or after it stores the key.
    void Prepare() override { note("Prepare key=" + doneKey); }

    int finishAtUpdate = 0; // finishes at that update; 0 never
    bool finished = false;
    bool wantsNoMoreUpdates = true;

private:
    void note(const std::string& what) { journal.push_back(name + " " + what); }
    std::vector<std::string>& journal;
};

// Stands in for the letter on screen: it records what it was asked to show, and the test sets its
// state by hand.
class FakeLetter : public StoryLetter
{
public:
    void Start(const std::string& content, float delay) override
    {
        // to_string gives six decimals, so 2.0 becomes "2.000000" and the first three characters
        // keep "2.0".
        started.push_back(content + "@" + std::to_string(delay).substr(0, 3));
    }
    int GetState() const override { return state; }
    std::vector<std::string> started;
    int state = 0;
};

// Counts deletions in a variable of the test, since the deleted object can no longer be asked. The
// queue owns and deletes letter tasks, so tests create them with new; the journal tasks are
// members of the fixture and are not deleted by it.
class CountedLetterTask : public TaskLetter
{
public:
    CountedLetterTask(StoryLetter* letter, int& deleted) : TaskLetter("LetterControl", nullptr, letter, "Letter1"), deleted(deleted) {}
    ~CountedLetterTask() override { ++deleted; }
    int& deleted;
};

// The shown hints live in the global gameInfo, so they are cleared before and after each test; a
// key left behind would make a later check pass or fail wrongly.
class TaskQueueTest : public ::testing::Test
{
protected:
    TaskQueueTest() { gameInfo.ClearShowedHints(); }
    ~TaskQueueTest() override { gameInfo.ClearShowedHints(); }

    std::vector<std::string> takeJournal()
    {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }

    // The order of these members matters: the tasks refer to the journal and the queue points to
    // the tasks. Destruction runs backwards, so the queue goes first, while its tasks still exist.
    std::vector<std::string> journal;
    JournalTask first{"First", journal};
    JournalTask second{"Second", journal};
    TaskQueue queue{nullptr};
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(TaskQueueTest, StartRunsTheFrontTaskOnceAndItsKeyCountsAsItStarts)
{
    EXPECT_TRUE(queue.AddTask(&first, "StoryOne"));
    queue.AddTask(&second, "StoryTwo");
    EXPECT_EQ(takeJournal(), Lines({"First Prepare key=", "Second Prepare key="})) << "prepared before the key is set";
    EXPECT_EQ(first.getDoneKey(), "StoryOne");
    EXPECT_TRUE(queue.HasWaitingTasks());
    // Adding alone starts nothing: the queue has waiting tasks and is idle at the same time until
    // "Start" arrives.
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_FALSE(gameInfo.HintWasShowed("StoryOne"));

    queue.AcceptMessage(Message("Start"));
    EXPECT_EQ(takeJournal(), Lines({"First Start"}));
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryOne")) << "counts from the start, not from the end";
    EXPECT_FALSE(gameInfo.HintWasShowed("StoryTwo"));
    EXPECT_EQ(queue.GetCurrentTaskName(), "First");
    // Second is still queued here, yet the answer is false while First runs.
    EXPECT_FALSE(queue.HasWaitingTasks());

    queue.AcceptMessage(Message("Start"));
    EXPECT_TRUE(takeJournal().empty()) << "Start while a task runs does nothing";

    // Clearing the hints first means that the key found below can only come from the second start.
    gameInfo.ClearShowedHints();
    queue.AcceptMessage(Message("NextTask"));
    EXPECT_EQ(takeJournal(), Lines({"First Start"})) << "the running task is the front entry: it starts again";
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryOne")) << "and its key is recorded again";
}

// A task's key counts as shown from its start, so that its owner does not queue it again, but it
// joins the hints the saved game keeps only as the task ends: a lesson cut by "Stop" (or by a stop
// of the game) comes again after the next start, and one skipped to its end does not.
TEST_F(TaskQueueTest, TheKeyReachesTheSavedHintsOnlyAsTheTaskEnds)
{
    // Looks straight into the player's saved set, whereas HintWasShowed also answers true for a
    // key whose task has merely started.
    const auto saved = [](const char* key) { return gameInfo.activePlayer().showedHints.count(key) != 0; };
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryOne"));
    EXPECT_FALSE(saved("StoryOne"));
    // Queued again under another key while it runs, it ends under the key it started with.
    queue.AddTask(&first, "StoryAgain");
    // The same object now fills two entries. This update ends the first, which saves StoryOne, and
    // starts the second in the same frame, so the current name is still First but the key now
    // counted is StoryAgain.
    first.finishAtUpdate = 1;
    queue.Update(0.02f);
    EXPECT_TRUE(saved("StoryOne"));
    EXPECT_EQ(queue.GetCurrentTaskName(), "First");
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryAgain"));
    EXPECT_FALSE(saved("StoryAgain"));

    queue.AcceptMessage(Message("Stop"));
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryAgain")) << "not queued again in this run";
    EXPECT_FALSE(saved("StoryAgain")) << "but not kept: it comes again";
}

TEST_F(TaskQueueTest, ATaskFinishedAtItsFirstUpdateLetsTheNextStartInTheSameFrame)
{
    first.finishAtUpdate = 1;
    queue.AddTask(&first, "StoryOne");
    queue.AddTask(&second, "StoryTwo");
    queue.AcceptMessage(Message("Start"));
    takeJournal();
    queue.Update(0.02f);
    // The frame's update finishes First, a further update of zero length follows, and only then
    // does Second start. Second gets no update of its own until the next frame.
    EXPECT_EQ(takeJournal(), Lines({"First Update", "First Update0", "Second Start"}));
    EXPECT_EQ(queue.GetCurrentTaskName(), "Second");
    EXPECT_TRUE(gameInfo.HintWasShowed("StoryTwo"));

    second.finishAtUpdate = 1;
    queue.Update(0.02f);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_EQ(queue.getEntryCount(), 0u);
    // Throws away the lines from Second's end, so that the empty journal expected below speaks for
    // the idle queue alone.
    takeJournal();
    queue.Update(0.02f);
    queue.Draw();
    EXPECT_FALSE(queue.MouseDown(IPoint(1, 1)));
    EXPECT_FALSE(queue.MouseMove(IPoint(1, 1)));
    queue.MouseUp(IPoint(1, 1));
    queue.AcceptMessage(Message("Hello"));
    EXPECT_TRUE(takeJournal().empty()) << "an idle queue passes nothing on";
}

TEST_F(TaskQueueTest, AFinishedTaskThatWantsUpdatesKeepsThemUntilItSaysEnough)
{
    first.finishAtUpdate = 1;
    first.wantsNoMoreUpdates = false;
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    queue.Update(0.02f);
    EXPECT_TRUE(queue.IsIdle());
    takeJournal();

    queue.Update(0.02f);
    queue.Draw();
    EXPECT_FALSE(queue.MouseDown(IPoint(1, 1))) << "its answer does not count";
    EXPECT_FALSE(queue.MouseMove(IPoint(1, 1)));
    // The press did reach the task, which answered true, but the queue still returned false; the
    // move was not passed on at all.
    EXPECT_EQ(takeJournal(), Lines({"First Update", "First Draw", "First MouseDown"})) << "no moves for finished tasks";

    first.wantsNoMoreUpdates = true;
    queue.Update(0.02f);
    queue.Update(0.02f);
    queue.Draw();
    // Two updates and a draw leave a single line: First answers true to the first update and is
    // dropped before the rest.
    EXPECT_EQ(takeJournal(), Lines({"First Update"}));
}

TEST_F(TaskQueueTest, ClearQueueKeepsTheRunningTaskAndStopForgetsIt)
{
    queue.AddTask(&first, "StoryOne");
    queue.AddTask(&second, "StoryTwo");
    queue.AcceptMessage(Message("Start"));
    takeJournal();
    queue.AcceptMessage(Message("ClearQueue"));
    // Cancel goes to the running task as well as the waiting one, but First remains current and
    // must still finish by itself.
    EXPECT_EQ(takeJournal(), Lines({"First Cancel", "Second Cancel"}));
    EXPECT_EQ(queue.GetCurrentTaskName(), "First");
    first.finishAtUpdate = 1;
    queue.Update(0.02f);
    EXPECT_TRUE(queue.IsIdle()) << "nothing was left to start";
    EXPECT_FALSE(gameInfo.HintWasShowed("StoryTwo"));

    // A task queued after the clear, while the first still ran, starts when the first ends.
    first.finished = false;
    // The same task object is used again, so its flag is reset and the countdown switched off;
    // otherwise it would count as finished before Second could be queued behind it.
    first.finishAtUpdate = 0;
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    queue.AcceptMessage(Message("ClearQueue"));
    queue.AddTask(&second, "StoryTwo");
    first.finishAtUpdate = 1;
    queue.Update(0.02f);
    EXPECT_EQ(queue.GetCurrentTaskName(), "Second");
    second.finishAtUpdate = 1;
    queue.Update(0.02f);
    ASSERT_TRUE(queue.IsIdle());

    first.finished = second.finished = false;
    first.wantsNoMoreUpdates = false;
    // Second is queued first this time, so after one update it sits in the finished list while
    // First runs. That way "Stop" meets both kinds of task at once.
    second.finishAtUpdate = 1;
    second.wantsNoMoreUpdates = false;
    queue.AddTask(&second, "StoryTwo");
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    queue.Update(0.02f); // the second finishes and stays in the finished list
    takeJournal();
    queue.AcceptMessage(Message("Stop"));
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_FALSE(queue.HasWaitingTasks());
    queue.Update(0.02f);
    queue.Draw();
    // Only the running task is cancelled. Second gets no Cancel, and the update and draw after
    // "Stop" no longer reach it.
    EXPECT_EQ(takeJournal(), Lines({"First Cancel"})) << "the finished list is forgotten too";
}

TEST_F(TaskQueueTest, TheRunningTaskGetsOtherMessagesAndTheMouse)
{
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    takeJournal();
    // Unlike "Start" or "Stop", this message is not one the queue acts on itself, so it goes to
    // the running task; the journal notes the publisher without the data.
    queue.AcceptMessage(Message("AddTutorial", "TrainHello3"));
    EXPECT_TRUE(queue.MouseDown(IPoint(5, 5)));
    EXPECT_TRUE(queue.MouseMove(IPoint(5, 5)));
    queue.MouseUp(IPoint(5, 5));
    queue.Draw();
    EXPECT_EQ(takeJournal(), Lines({"First Message AddTutorial", "First MouseDown", "First MouseMove", "First MouseUp",
                                    "First Draw"}));
}

TEST_F(TaskQueueTest, ALetterTaskIsDeletedAsItsLetterOpensAndWhenDroppedEarly)
{
    FakeLetter letter;
    int deleted = 0;
    queue.AddTask(new CountedLetterTask(&letter, deleted), "Letter1");
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    EXPECT_EQ(letter.started, Lines({"Letter1@2.0"}));
    EXPECT_FALSE(queue.MouseDown(IPoint(1, 1))) << "a letter task leaves the press to its owner";
    // None of the states 0 to 5 releases the task; it lives until the letter reports kOpened.
    for (int state = 0; state < 6; ++state) {
        letter.state = state;
        queue.Update(0.02f);
        EXPECT_EQ(deleted, 0) << "state " << state;
    }
    letter.state = StoryLetter::kOpened;
    queue.Update(0.02f);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(queue.GetCurrentTaskName(), "First") << "the next task starts in that frame";

    // Dropped before its letter opened (by "Stop" while it runs, by "ClearQueue" while it waits),
    // queued twice, or still queued as the queue goes: deleted once all the same.
    letter.state = 0;
    {
        // A queue of its own in an inner scope, so that its destructor runs before the last count
        // is checked.
        TaskQueue local(nullptr);
        auto* running = new CountedLetterTask(&letter, deleted);
        local.AddTask(running, "Letter2");
        local.AcceptMessage(Message("Start"));
        local.AcceptMessage(Message("Stop"));
        EXPECT_EQ(deleted, 2);
        // One pointer in two entries must be deleted once: the count goes from 2 to 3, not to 4.
        // Second is started ahead of it so that both entries are still waiting when "ClearQueue"
        // comes.
        auto* twice = new CountedLetterTask(&letter, deleted);
        local.AddTask(&second, "StoryTwo");
        local.AddTask(twice, "Letter3");
        local.AddTask(twice, "Letter3");
        local.AcceptMessage(Message("Start"));
        local.AcceptMessage(Message("ClearQueue"));
        EXPECT_EQ(deleted, 3);
        // Never started: this one is left for the queue's destructor, which brings the count to 4.
        local.AddTask(new CountedLetterTask(&letter, deleted), "Letter4");
    }
    EXPECT_EQ(deleted, 4);
}

TEST_F(TaskQueueTest, TheDeveloperLineShowsTheRunningTaskOnlyInDevMode)
{
    // The font file is written to a temporary working folder, and its path points to the demo font
    // in the test data.
    filetest::TempWorkingFolder folder;
    filetest::writeFile("fonts.xml", std::string("<Resources><Fonts><font name='arial' path='") + QD_TEST_DATA_DIR
                                         + "/fonts/demo'/></Fonts></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* previous = Render::device;
    // The global device is swapped for a local recorder and must be put back at the end, or it
    // would point to an object that no longer exists.
    Render::device = &device;
    // The glyphs of the line at (20, 500): six vertices each.
    const auto glyphsAtTheLine = [&] {
        // Takes the calls and clears them, so each use measures one draw. The prefix is 17
        // characters long, so the number read is the vertex count: 66 vertices give 11 glyphs.
        // Without the line, or without triangles after it, the result is -1.
        const Lines calls = device.callTexts();
        device.clearCalls();
        const auto line = std::find(calls.begin(), calls.end(), "Translate(20, 500, 0)");
        const auto glyphs = std::find_if(line, calls.end(), [](const std::string& call) {
            return call.rfind("DrawTriangleList(", 0) == 0;
        });
        return glyphs == calls.end() ? -1 : std::stoi(glyphs->substr(17)) / 6;
    };
    gameInfo.setGlobalBool("DevMode", false);
    queue.Draw();
    EXPECT_TRUE(device.callTexts().empty());
    gameInfo.setGlobalBool("DevMode", true);
    queue.Draw();
    // The text has 13 characters, but its two spaces draw no glyph, which leaves 11; "First" adds
    // five more for the 16 below.
    EXPECT_EQ(glyphsAtTheLine(), 11) << "\"Active task: \" alone";
    queue.AddTask(&first, "StoryOne");
    queue.AcceptMessage(Message("Start"));
    queue.Draw();
    EXPECT_EQ(glyphsAtTheLine(), 16) << "and the name of the running task";
    // DevMode is a global setting that outlives the fixture, so it is switched off again for the
    // tests that follow.
    gameInfo.setGlobalBool("DevMode", false);
    Render::device = previous;
}
