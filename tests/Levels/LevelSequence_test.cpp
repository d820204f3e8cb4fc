// The level list's variants and iteration lists, the editor's level list it fills, the collector
// level's start and the tutorial arrow that points a step at an object.
#include "Levels/ISpyWidget.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The data is deliberately uneven: "Both" appears twice, "b" stands before "a", "c" and "col" have
// no entry in the map, and number 3 appears twice in the first iteration list. The expected values
// in the tests below come from these details, so changing one entry can shift several tests.
const char* const kLevels = R"(<Levels>
  <LevelMap>
    <level id="b" path="b.xml"/>
    <level id="a" path="a.xml" count="3"/>
  </LevelMap>
  <LevelVariant>
    <Level id="Both" music="Track2" first="a" second="b"/>
    <Level id="Gap" first="a" third="c"/>
    <Level id="Lonely" collector="col"/>
    <Level id="Both" music="Again" first="b"/>
  </LevelVariant>
  <IterLevel><Level level="0" id="Both"/><Level level="3" id="Gap"/><Level level="3" id="Lonely"/></IterLevel>
  <Stage2><Level level="1" id="Gap"/></Stage2>
  <Stage3/><Stage4/><Stage5/>
</Levels>)";

class LevelSequence : public leveltest::LevelTest
{
protected:
    // The files must be on disk before the message is sent, because the widget reads them while
    // handling it. A second call overwrites Levels.xml and replaces the widget, so references
    // taken from the old one become invalid.
    void start(const std::string& levels = kLevels)
    {
        writeSettings();
        filetest::writeFile("Levels.xml", levels);
        screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
        screen->AcceptMessage(Message("FirstStartLayer"));
    }
    void TearDown() override
    {
        // Without this the widget would live until the fixture's own destruction, which comes
        // after the base class has torn down its state.
        screen.reset();
        leveltest::LevelTest::TearDown();
    }

    std::unique_ptr<ISpyWidget> screen;
};

} // namespace

TEST_F(LevelSequence, VariantsCountTheirLevelsAndGiveThemTheirMusic)
{
    start();
    const auto& variants = screen->getLevelVariants();
    // Four variant elements give three entries, since the second "Both" adds none.
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants.at("Both").count, 2);
    EXPECT_EQ(variants.at("Both").music, "Track2") << "a repeated id keeps the first";
    EXPECT_EQ(variants.at("Gap").count, 2) << "first and third, no second";
    EXPECT_EQ(variants.at("Gap").music, "ISpyTrack5");
    EXPECT_EQ(variants.at("Lonely").count, 1) << "the collector level does not count";

    // Variants apply their music in file order. For "a", "Both" sets Track2, then "Gap", which
    // names no music, puts ISpyTrack5 over it. For "b", Track2 gives way to "Again".
    auto& infos = screen->getLevelInfos();
    EXPECT_EQ(infos.at("a").music, "ISpyTrack5") << "the later variant naming it wins";
    EXPECT_EQ(infos.at("b").music, "Again") << "a repeated variant still sets its levels' music";
    EXPECT_EQ(infos.at("a").count, 3);
    EXPECT_EQ(infos.at("b").count, 20) << "no count: the default count, read from the settings after the list";
    ASSERT_TRUE(infos.count("c")) << "a variant's level the map lacks gets an empty record";
    EXPECT_EQ(infos.at("c").file, "");
    EXPECT_EQ(infos.at("col").music, "ISpyTrack5");
    EXPECT_FALSE(infos.count("")) << "a variant without a first level makes no record of an empty id";
}

TEST_F(LevelSequence, IterationListsAreEveryElementFromTheFirstOnAndFiveAreExpected)
{
    start();
    const auto& lists = screen->getIterLevels();
    // The five are IterLevel and Stage2 to Stage5; an empty element still counts as a list.
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[0], (ISpyIterationList {{0, "Both"}, {3, "Gap"}})) << "a repeated number keeps the first";
    EXPECT_EQ(lists[1], (ISpyIterationList {{1, "Gap"}}));
    EXPECT_TRUE(lists[4].empty());
    EXPECT_EQ(log.count("Num of IterLevel != 5"), 0u);

    // The old widget is destroyed first, because the assignment in start() would build the new one
    // while the old was still alive.
    screen.reset();
    start(R"(<Levels><LevelMap><level id="a" path="a.xml"/></LevelMap><IterLevel/></Levels>)");
    EXPECT_EQ(screen->getIterLevels().size(), 1u);
    EXPECT_EQ(log.count("Num of IterLevel != 5"), 1u) << "reported, and loading goes on";
    EXPECT_EQ(screen->getLevelInfos().size(), 1u);
}

TEST_F(LevelSequence, TheEditorLevelListHoldsTheMapInFileOrder)
{
    start();
    // This reference stays valid to the end, since the test sends messages to the same widget and
    // does not call start() again.
    const EditorCellList& list = screen->getField().getLevelList();
    ASSERT_EQ(list.getButtons().size(), 2u);
    EXPECT_EQ(list.getButtons()[0].command, "b");
    EXPECT_EQ(list.getButtons()[1].command, "a");
    EXPECT_EQ(list.getCurrentValue(), "b") << "no level yet: the first";

    screen->StartLevel("a");
    // The list is filled again after the level starts, so that it can pick up the running level as
    // its current value.
    screen->getField().FillEditorLevelList(settingsRoot(kLevels));
    EXPECT_EQ(list.getCurrentValue(), "a") << "the running level is the chosen one";
    EXPECT_TRUE(list.getButtons()[1].current);

    // Reading the settings again empties the catalogue the field's record lived in.
    screen->AcceptMessage(Message("FirstStartLayer"));
    EXPECT_EQ(list.getCurrentValue(), "b");
}

TEST_F(LevelSequence, ACollectorLevelStartsLikeANormalOneButKeepsTheFieldLock)
{
    start();
    // The counter, the lock and the playing state are set to values that differ from the expected
    // results, so the checks below show what the start resets and what it leaves alone.
    gameInfo.setLocalInt("LevelsAfterCollector", 4);
    screen->AcceptMessage(Message("LockField"));
    levelState = LevelPlaying;
    screen->StartCollectorLevel("nowhere");
    // First means first by id here: the file begins with "b".
    EXPECT_EQ(screen->getLevelName(), "a") << "an unknown id falls back to the first level";
    EXPECT_EQ(isCollectorLevel, 1);
    EXPECT_EQ(levelState, LevelIdle);
    // The fallback of -1 tells a missing variable from one reset to 0.
    EXPECT_EQ(gameInfo.getLocalInt("LevelsAfterCollector", -1), 0);
    EXPECT_TRUE(screen->isFieldLocked());

    screen->StartLevel("b");
    EXPECT_EQ(isCollectorLevel, 0);
    EXPECT_FALSE(screen->isFieldLocked());
}

TEST(TutorialArrow, PointsAtTheObjectFromTheScreensMiddle)
{
    struct Case
    {
        IPoint pos; // field point of the object
        // The expected angle is the direction of v plus 90 degrees: 0 gives 90, 180 gives 270 and
        // 90 gives 180. On the middle v is zero and counts as direction 0.
        float angle;
        bool left;
        // The arrow sits at o − 30u, with u the direction towards the object. For pos (443, 300),
        // o is (600, 300) and u is (1, 0), which gives (570, 300). On the middle, u = (1, 1) gives
        // (370, 270).
        IPoint arrow, text;
    };
    // o = pos + (157, 0); v = o − (400, 300).
    const Case cases[] = {
        {{443, 300}, 90.0f, false, {570, 300}, {450, 300}},   // to the right: angle 0
        {{-57, 300}, 270.0f, true, {130, 300}, {320, 300}},   // to the left: angle 180
        {{243, 500}, 180.0f, false, {400, 470}, {400, 180}},  // above (y up): angle 90, pushed down by 200
        {{243, 300}, 90.0f, false, {370, 270}, {280, 180}},   // on the middle: u = (1, 1)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pos.x) + "," + std::to_string(c.pos.y));
        Message step("ShowTutorial", "TrainISpyHint2");
        step.getVariables().setPoint("pos", c.pos);
        step.getVariables().setPoint("hw", IPoint(40, 30));
        VariableSet arrow = ISpyWidget::tutorialArrow(step);
        EXPECT_NEAR(arrow.getFloat("arrrow_angle"), c.angle, 0.01f);
        EXPECT_EQ(arrow.getBool("left"), c.left);
        EXPECT_EQ(arrow.getPoint("arrrow_pos"), c.arrow);
        EXPECT_EQ(arrow.getPoint("pos"), c.text);
        EXPECT_EQ(arrow.getPoint("field_pos"), IPoint(c.pos.x + 157, c.pos.y));
        EXPECT_EQ(arrow.getPoint("hw"), IPoint(40, 30));
    }
    Message bare("ShowTutorial", "TrainISpyHint3");
    EXPECT_TRUE(ISpyWidget::tutorialArrow(bare).values().empty()) << "no object: no arrow";
    // A position without "hw" must not produce a field point either.
    Message noSize("ShowTutorial", "x");
    noSize.getVariables().setPoint("pos", IPoint(443, 300));
    EXPECT_FALSE(ISpyWidget::tutorialArrow(noSize).findName("field_pos"));
}

TEST_F(LevelSequence, AChoiceInTheEditorsLevelListLoadsThatLevelAndLeavesEditMode)
{
    start();
    screen->StartLevel("b");
    ISpyField& field = screen->getField();
    // Edit mode is switched on only after the level has started, so the final check shows that the
    // choice itself turned it off.
    editMode = true;
    EXPECT_TRUE(field.MouseDown(IPoint(140, 580))) << "the title opens the list";
    field.MouseUp(IPoint(140, 580));
    EXPECT_TRUE(field.getLevelList().isOpen());
    // Rows lie below the title at smaller y. The second row is "a", as the list keeps file order,
    // and it differs from the running "b", so the load is visible.
    EXPECT_TRUE(field.MouseDown(IPoint(140, 540))) << "the second row: level a";
    field.MouseUp(IPoint(140, 540));
    EXPECT_EQ(screen->getLevelName(), "a");
    EXPECT_FALSE(editMode);
    EXPECT_FALSE(field.getLevelList().isOpen());
}
