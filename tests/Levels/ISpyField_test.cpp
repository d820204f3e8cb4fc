// The play field: which clicks become finds and misses, the photo flash, the find streak and the
// pickup glitter of the first two levels.
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "LevelTestSupport.h"
#include "Quests/Support/TutorialFixture.h"
#include "Quests/TaskTutorial.h"
#include "Core/Resources/ResourceManagerImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using leveltest::ClickableItem;

// Fixture around one field whose miss limit comes from the settings text. The global levelTutorial
// is pointed at the fixture's own tutorial, so a step queued on that object is the step the field
// sees when it handles a click or an update.
class Field : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        field.LoadSettings(settingsRoot(leveltest::kSettings)); // MaxClicks 2
        levelTutorial = &tutorial;
    }
    // Ownership passes to the field and the returned pointer is a plain view of the item. It is
    // good until the field drops its items, so a test that calls field.Clear() has to add the item
    // again and use the new pointer.
    ClickableItem* add(const std::string& id, const IRect& area, bool takesClicks = true)
    {
        auto item = std::make_unique<ClickableItem>(id, area, takesClicks);
        ClickableItem* raw = item.get();
        field.getItems().push_back(std::move(item));
        return raw;
    }

    // Declared before the field and therefore destroyed after it, since members go in reverse
    // order.
    TaskTutorial tutorial {nullptr, nullptr};
    ISpyField field;
};

} // namespace

// Runs the table through one field. A screen point becomes a field point by taking 157 from x, so
// (300, 150) is asked as (143, 150), inside the object, while (600, 400) becomes (443, 400) and
// misses it. The two edge rows fix the left border: field x 0 is outside the scene and leaves no
// miss, field x 1 counts. In the last row the click lies on the object, yet the tutorial step
// turns it into a miss without asking the item.
TEST_F(Field, AClickIsAFindAMissOrNeither)
{
    struct Case
    {
        const char* what;
        IPoint at;          // screen point
        bool rightButton;
        bool blocked;
        const char* step;   // current tutorial step
        bool consumed;
        std::size_t misses; // recorded afterwards
        bool itemAsked;
    };
    // The object lies at field (100, 100) .. (200, 200): screen x 257 .. 357.
    const Case cases[] = {
        {"find", {300, 150}, false, false, "", true, 0, true},
        {"miss in the scene", {600, 400}, false, false, "", false, 1, true},
        {"right button held", {300, 150}, true, false, "", false, 0, false},
        {"left of the scene (screen x 157)", {157, 150}, false, false, "", false, 0, false},
        {"first scene column (screen x 158)", {158, 150}, false, false, "", false, 1, true},
        {"mouse blocked", {300, 150}, false, true, "", false, 0, false},
        {"step that allows finding", {300, 150}, false, false, "TrainISpyHint2", true, 0, true},
        {"photo step allows finding", {300, 150}, false, false, "TrainISpyPhoto1", true, 0, true},
        {"any other step: a miss", {300, 150}, false, false, "TrainISpyHello2", false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows share the field and its moderator. Without both resets an earlier cup would be
        // asked before the new one, and misses or a block from one row would decide the next.
        field.Clear();
        field.resetModerator();
        ClickableItem* item = add("cup", IRect(100, 100, 100, 100));
        // With MaxClicks 2 the third miss blocks the mouse. The row expects 0 recorded misses
        // afterwards, so these three do not stay recorded and the refused click adds none.
        if (c.blocked)
            for (int i = 0; i < 3; ++i)
                field.getModerator()->OnMiss();
        queueTutorialStep(tutorial, c.step);
        Core::InputState::reset();
        if (c.rightButton)
            Core::InputState::rightPressed();
        EXPECT_EQ(field.MouseDown(c.at), c.consumed);
        EXPECT_EQ(field.getModerator()->recordedMisses(), c.misses);
        EXPECT_EQ(!item->asked.empty(), c.itemAsked);
        if (!item->asked.empty())
        {
            EXPECT_EQ(item->asked.front(), IPoint(c.at.x - 157, c.at.y)) << "asked in field coordinates";
        }
    }
    // The input state is shared by the whole program, so a right button left pressed would change
    // the clicks of later tests.
    Core::InputState::reset();
}

// The click at screen (250, 100) is field (93, 100), inside both squares, so the order in the item
// list alone decides who is asked. A taken click stops there; a declined one goes on to the next
// item.
TEST_F(Field, OverlappingObjectsTheFirstIsAskedFirstAndDrawnLast)
{
    ClickableItem* top = add("top", IRect(0, 0, 300, 300));
    ClickableItem* below = add("below", IRect(0, 0, 300, 300));
    EXPECT_TRUE(field.MouseDown(IPoint(250, 100)));
    EXPECT_EQ(top->asked.size(), 1u);
    EXPECT_TRUE(below->asked.empty());
    // One declining object passes the click on.
    top->takesClicks = false;
    EXPECT_TRUE(field.MouseDown(IPoint(250, 100)));
    EXPECT_EQ(below->asked.size(), 1u);
}

// The flash value runs down from 1 to 0 at 0.67 a second: 0.15 s takes 1 to 1 - 0.1005 = 0.8995.
// The brightness does not follow the value directly, since 1 draws nothing, 0.9 is full white and
// 0 draws nothing again.
TEST_F(Field, ThePhotoFlashPeaksAtFullWhiteAndIsHeldDuringItsStep)
{
    // Returns the colour of the first corner of the first quad drawn, which follows the four
    // corner positions in the recorded arguments, or "none" if no quad was drawn. The calls are
    // cleared first so that an earlier flash is not read again.
    const auto flashAlpha = [&]() -> std::string {
        device.clearCalls();
        field.DrawFlying();
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "DrawQuad")
                return call.args[4];
        return "none";
    };
    ISpyLevelInfo info;
    field.StartLevel(info);
    field.setPhotoFlash(1.0f);
    EXPECT_EQ(flashAlpha(), "none") << "the flash starts from nothing (alpha 0 draws nothing)";
    field.Update(0.15f);
    EXPECT_NEAR(field.getPhotoFlash(), 0.8995f, 1e-4f);
    field.setPhotoFlash(0.9f);
    EXPECT_EQ(flashAlpha(), "0xFFFFFFFF") << "full white at the peak";
    field.Update(1.0f);
    // The first second leaves 0.9 - 0.67 = 0.23, so this one would go to -0.44 without the stop at
    // 0.
    field.Update(1.0f);
    EXPECT_EQ(field.getPhotoFlash(), 0.0f) << "faded out, not below 0";
    EXPECT_EQ(flashAlpha(), "none");

    // During this step the value stops at the peak. Ten updates of 0.1 s would otherwise bring it
    // down to 0.33.
    queueTutorialStep(tutorial, "TrainISpyPhoto2");
    field.setPhotoFlash(1.0f);
    for (int i = 0; i < 10; ++i)
        field.Update(0.1f);
    EXPECT_EQ(field.getPhotoFlash(), 0.9f);
    EXPECT_GT(photoTimer, 6.8f) << "the photo timer is set to the photo pause";
}

TEST_F(Field, TheStreakSurvivesItsWindowAndEndsAfterItUnlessThePhotoTimerRuns)
{
    // The streak, the time since the last find and the photo timer are globals, so each half of
    // the test sets the ones it depends on. The window includes its end: 1.5 s keeps the streak
    // and 1.51 s ends it.
    findStreak = 3;
    timeSinceLastFind = 0.0f;
    field.Update(1.5f);
    EXPECT_EQ(findStreak, 3) << "1.5 s is still inside the window";
    field.Update(0.01f);
    EXPECT_EQ(findStreak, 0);

    findStreak = 2;
    timeSinceLastFind = 0.0f;
    photoTimer = 2.0f;
    // Two updates bring the time to 1.95 s, well past the window, while the photo timer goes from
    // 2 to 0.1 and then to 0.05. It is above zero at both updates, which is what keeps the streak.
    field.Update(1.9f);
    field.Update(0.05f);
    EXPECT_EQ(findStreak, 2) << "no time-out while the photo timer runs";
    EXPECT_NEAR(photoTimer, 0.05f, 1e-4f);
}

// The first glitter comes after 15 s and later ones after 20 s: 14.9 s shows nothing, 15.1 s does
// and sets the timer to 20. The pickup lists hold plain pointers to objects this test owns.
TEST_F(Field, OnTheFirstTwoLevelsTheUntaughtPickupGlittersEveryTwentySeconds)
{
    auto hint = std::make_unique<ClickableItem>("hint", IRect(10, 10, 20, 20));
    auto coin = std::make_unique<ClickableItem>("coin", IRect(50, 50, 20, 20));
    field.getShowHintPickups().push_back(hint.get());
    field.getCoins().push_back(coin.get());

    gameInfo.setLocalInt("AbsoluteLevelNumber", 1);
    ISpyLevelInfo info;
    field.StartLevel(info);
    field.getShowHintPickups().push_back(hint.get());
    field.getCoins().push_back(coin.get());
    field.Update(14.9f);
    EXPECT_TRUE(hint->glitters.empty());
    field.Update(0.2f);
    EXPECT_EQ(hint->glitters, std::vector<std::string>({"glitter15"}));
    EXPECT_FLOAT_EQ(field.getGlitterTimer(), 20.0f);
    field.Update(20.1f);
    EXPECT_EQ(hint->glitters.size(), 2u);
    EXPECT_TRUE(coin->glitters.empty());

    // Level 2: the coin, while hints are on and the coins were not taught.
    gameInfo.setLocalInt("AbsoluteLevelNumber", 2);
    // The level number changed without a new StartLevel, so the update has to look at the current
    // number when it chooses between hint and coin. The timer stands at 20 from the last glitter,
    // and 20.1 s runs it out.
    gameInfo.setGlobalBool("ISpyHint", true);
    gameInfo.ShowHint("TrainISpyHint1");
    field.Update(20.1f);
    EXPECT_EQ(coin->glitters, std::vector<std::string>({"glitter15"}));

    // A running tutorial step holds the timers.
    queueTutorialStep(tutorial, "TrainISpyHello2");
    const float held = field.getGlitterTimer();
    field.Update(30.0f);
    EXPECT_FLOAT_EQ(field.getGlitterTimer(), held);
    // The field belongs to the fixture and outlives the two local pickups, so its lists must not
    // keep pointers to them.
    field.getShowHintPickups().clear();
    field.getCoins().clear();
}

TEST_F(Field, ProgressIsZeroWhileTheFirstCustomerHasNoOrder)
{
    // No level was started here. The comparison also fails for NaN, which a division of zero by
    // zero would give.
    EXPECT_EQ(field.getProgress(), 0.0f);
}

TEST_F(Field, BonusTextsRiseAndFinishWithTheFieldsUpdatesAndGoWithTheLevel)
{
    filetest::writeFile("fonts.xml", std::string("<Resources><Fonts><font name='BigMoney' path='") + QD_TEST_DATA_DIR
                                         + "/fonts/demo'/></Fonts></Resources>");
    Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    auto& texts = field.getBonusTexts();
    texts.push_back(std::make_unique<ISpyBonusTexts>(&field, 100, 300, false));
    texts.push_back(std::make_unique<ISpyBonusTexts>(&field, 200, 300, true));
    field.Update(0.3f);
    EXPECT_FALSE(texts[0]->isEmpty());
    device.clearCalls();
    field.DrawFound();
    const std::vector<std::string> calls = device.callTexts();
    // The amounts ("+25" and "+50", the currency texts being empty here) where they were earned.
    for (const char* at : {"Translate(100, 300, 0)", "Translate(200, 300, 0)"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), at), calls.end()) << at;
    // A bonus text waits 0.1 s, then runs at 0.6 of its animation a second (about 1.8 s in all),
    // and leaves at the update after it finished.
    for (int frame = 0; frame < 6; ++frame)
        field.Update(0.3f);
    // The updates add up to 0.3 + 6 * 0.3 = 2.1 s. The animation is over at about 1.77 s (0.1 + 1
    // / 0.6), so the update at 1.8 s finishes it and the one at 2.1 s removes the text.
    EXPECT_TRUE(texts[0]->isEmpty()) << "finished texts leave; the field keeps the empty pop-up";
    EXPECT_EQ(texts.size(), 2u);
    field.Clear();
    EXPECT_TRUE(texts.empty());
}
