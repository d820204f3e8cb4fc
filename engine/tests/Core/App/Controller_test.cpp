/*
 * Checks the life of a controller inside ControllerManager: adding only queues it, flushPending
 * makes it active and gives it one Update with zero dt, and the manager's Update then runs it or,
 * once finished, deletes it. Test controllers write to a journal owned by the test body, so
 * updates and deletions can be compared as one ordered list. The last test covers the other way
 * out, release, which hands a controller back undeleted.
 */
#include "Core/App/ControllerManager.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/IController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every call into a shared journal; finishes when told to.
class JournalController : public IController
{
public:
    // Journal and flag are held by reference, so both must outlive the controller. The tests
    // declare them before the manager, so they are destroyed after it.
    JournalController(const std::string& name, std::vector<std::string>& journal, bool& finishFlag)
        : IController(name), journal(journal), finishFlag(finishFlag)
    {
    }
    ~JournalController() override { journal.push_back(name + " deleted"); }
    // Logs dt as whole milliseconds: 0.02f gives "update 20", and the flush's zero dt gives
    // "update 0".
    void Update(float dt) override { journal.push_back(name + " update " + std::to_string(static_cast<int>(dt * 1000))); }
    bool IsFinished() override { return finishFlag; }

private:
    std::vector<std::string>& journal;
    bool& finishFlag;
};

TEST(ControllerManager, ControllerFinishedAtOnceGetsOnlyTheFlushUpdate)
{
    std::vector<std::string> journal;
    bool finished = true;
    Core::ControllerManager manager;
    manager.addController(new JournalController("c", journal, finished));
    EXPECT_TRUE(manager.hasPendingControllers());
    EXPECT_TRUE(journal.empty()); // nothing happens before the flush

    manager.flushPending();
    EXPECT_FALSE(manager.hasPendingControllers());
    EXPECT_EQ(journal, std::vector<std::string>{"c update 0"});

    // The flag was already true, so this pass logs no "c update 16", only the deletion.
    manager.Update(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c update 0", "c deleted"}));
    EXPECT_EQ(manager.activeCount(), 0u);
}

TEST(ControllerManager, UpdatesInArrivalOrderAndDeletesEachOnceWhenFinished)
{
    std::vector<std::string> journal;
    bool aDone = false, bDone = false;
    Core::ControllerManager manager;
    manager.addController(new JournalController("a", journal, aDone));
    manager.addController(new JournalController("b", journal, bDone));
    manager.flushPending();
    // Drops the two "update 0" entries left by the flush.
    journal.clear();

    manager.Update(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a update 20", "b update 20"}));

    journal.clear();
    aDone = true;
    manager.Update(0.02f);
    // No "a update 20" appears because the finish check comes before the update; "a deleted"
    // follows b's entry because deletion waits until the whole list has been walked.
    EXPECT_EQ(journal, (std::vector<std::string>{"b update 20", "a deleted"})); // marked, then swept
    manager.Update(0.02f);
    EXPECT_EQ(manager.activeCount(), 1u);
}

TEST(ControllerManager, PausedControllerKeepsItsPlaceUntilItFinishes)
{
    std::vector<std::string> journal;
    bool done = false;
    Core::ControllerManager manager;
    auto* controller = new JournalController("p", journal, done);
    manager.addController(controller);
    manager.flushPending();
    controller->setPaused(true);
    journal.clear();

    manager.Update(0.05f);
    manager.Update(0.05f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager.activeCount(), 1u);

    // Pausing holds back Update but not the finish check, so a paused controller can still be
    // removed. The raw pointer dangles after the next pass.
    done = true;
    manager.Update(0.05f);
    EXPECT_EQ(journal, std::vector<std::string>{"p deleted"});
}

TEST(ControllerManager, ControllerAddedDuringUpdateWaitsForTheFlush)
{
    std::vector<std::string> journal;
    bool never = false;
    Core::ControllerManager manager;

    struct Spawner : IController
    {
        Core::ControllerManager& manager;
        std::vector<std::string>& journal;
        bool& never;
        bool spawned = false;
        Spawner(Core::ControllerManager& m, std::vector<std::string>& j, bool& n) : manager(m), journal(j), never(n) {}
        void Update(float dt) override
        {
            // The flush calls Update with dt 0; skipping that call makes the spawn happen inside
            // manager.Update, the case under test. The spawned flag limits it to one child.
            if (dt > 0 && !spawned)
            {
                spawned = true;
                manager.addController(new JournalController("child", journal, never));
            }
        }
        bool IsFinished() override { return false; }
    };
    manager.addController(new Spawner(manager, journal, never));
    manager.flushPending();

    manager.Update(0.01f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(manager.hasPendingControllers());
    manager.flushPending();
    manager.Update(0.01f);
    // The 0 comes from the second flush, the 10 from the pass after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"child update 0", "child update 10"}));
}

// The observer is lent to the main loop's manager: it stays through every frame and is handed
// back, never deleted (deleting the static would be a fault the sanitizers see).
TEST(EffectObserver, StaysInTheManagerAndIsHandedBackNotDeleted)
{
    Core::ControllerManager manager;
    manager.addController(&Core::effectObserver);
    manager.flushPending();
    for (int frame = 0; frame < 3; ++frame)
        manager.Update(0.1f);
    EXPECT_EQ(manager.activeCount(), 1u);
    // Releasing before the manager leaves scope takes the static object out of its hands; a second
    // release finds nothing and returns false.
    EXPECT_TRUE(manager.release(&Core::effectObserver));
    EXPECT_EQ(manager.activeCount(), 0u);
    EXPECT_FALSE(manager.release(&Core::effectObserver));
}

} // namespace
