// The butler's settings file: the demo file fills every table, a second read gives what one read
// gives, the scene decides the play points, and the defaults and bad values of a small fixture.
#include <gtest/gtest.h>

#include <filesystem>

#include "Characters/LittlePeople.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Support/FileTestSupport.h"

namespace {

// Each test works in its own temporary folder, where the butler looks for his settings file. He
// reads it in his constructor, so a test has to put the file there before it creates him.
class ButlerSettings : public ::testing::Test
{
protected:
    // Call this before building a butler: the copied file and the declared animations must both be
    // present when his constructor reads the settings.
    void useDemoFile()
    {
        std::filesystem::copy_file(std::filesystem::path(QD_TEST_DATA_DIR) / "Velmer_Settings.xml",
                                   folder.path() / "Velmer_Settings.xml");
        // The demo's animations as the game declares them (no frames are needed to read the file).
        Core::ResourceManagerImpl::instance().LoadResource(
            (std::filesystem::path(QD_TEST_DATA_DIR) / "resources" / "velmer.xml").string());
    }

    filetest::TempWorkingFolder folder;
    // The log lies inside the temporary folder, so `folder` has to be declared first; it is then
    // also destroyed last, after the log capture.
    filetest::LogCapture log{folder.path() / "log.htm"};
};

// What one read left, in a form two reads can be compared by.
std::string tables(const LittlePeople& butler)
{
    std::string out;
    // The space after each number lets a search for "=0 " find exactly the empty tables: a size of
    // 10 gives "=10 ", which does not match. Only sizes are compared here, so changed contents
    // need checks of their own.
    const auto add = [&out](const std::string& name, std::size_t size) { out += name + "=" + std::to_string(size) + " "; };
    add("continue", butler.continueAnimations.size());
    add("idle", butler.idleAnimations.size());
    add("tutorial", butler.tutorialAnimations.size());
    add("carried", butler.carriedObjects.size());
    add("steps", butler.walkStepLengths.size());
    add("walk", butler.walkAnimations.size());
    add("stay", butler.animations.size());
    add("editor", butler.alternateAnimations.size());
    add("mirror", butler.invertedMirrorAnimations.size());
    add("offsets", butler.animationOffsets.size());
    add("take", butler.takeObjectOffsets.size());
    add("broom", butler.broomDropPoints.size());
    add("other", butler.otherDropPoints.size());
    add("play", butler.playPoints.size());
    add("stayPoints", butler.stayPoints.size());
    add("active", butler.activeTalks.size());
    add("packs", butler.talkPacks.size());
    add("sequences", butler.phraseSequences.size());
    add("purchaseTalks", butler.purchaseTalks.size());
    add("dog", butler.talkWithDogPoints.size());
    add("butterfly", butler.butterflyPoints.size());
    add("weights", butler.actionWeights.size());
    add("phrasePacks", butler.phrasePacks.size());
    add("out", butler.outPurchasePoints.size());
    add("train", butler.trainPoints.size());
    return out;
}

} // namespace

TEST_F(ButlerSettings, TheDemoFileFillsEveryTableAndASecondReadChangesNothing)
{
    useDemoFile();
    LittlePeople butler("LittlePeople", false);
    // The first read has already happened in the constructor.
    const std::string once = tables(butler);
    EXPECT_EQ(once.find("=0 "), std::string::npos) << once;
    EXPECT_EQ(butler.clickSampleBase, "VelmerVoice");
    EXPECT_EQ(butler.clickSampleVariants, 3);
    EXPECT_EQ(butler.walkStepLengths.size(), 5u);
    EXPECT_EQ(butler.walkAnimations.size(), 15u);
    EXPECT_TRUE(butler.animations.count("Kreslo1"));
    EXPECT_EQ(butler.carriedObjects.at("Broom").point, IPoint(203, 455));
    EXPECT_EQ(butler.carriedObjects.at("Broom").direction, 1);

    // Used state goes back to the file's on a second read.
    butler.phraseSequences.begin()->second.front().used = true;
    // Imitates wear from play: a phrase marked as used and a weight brought down to zero. Reading
    // again must undo both, the weight going back to `baseWeight`.
    butler.actionWeights.begin()->second.weight = 0.0f;
    butler.LoadSettings();
    // Equal sizes show that the tables are emptied before they are refilled. Without that, a list
    // such as `playPoints` would grow from 2 entries to 4.
    EXPECT_EQ(tables(butler), once);
    EXPECT_FALSE(butler.phraseSequences.begin()->second.front().used);
    EXPECT_FLOAT_EQ(butler.actionWeights.begin()->second.weight, butler.actionWeights.begin()->second.baseWeight);
    EXPECT_EQ(log.count("Resource not found"), 0u);
}

TEST_F(ButlerSettings, TheSceneChoosesThePlayPoints)
{
    useDemoFile();
    LittlePeople hall("LittlePeople", false);
    // Both butlers read the same file. The second constructor argument alone decides whose play
    // points are kept: false for the hall, true for the garden.
    LittlePeople garden("LittlePeople", true);
    ASSERT_EQ(hall.playPoints.size(), 2u);
    EXPECT_EQ(hall.playPoints[0].namePoint, "HallCarpet");
    EXPECT_EQ(hall.playPoints[0].PointPalka.size(), 2u);
    ASSERT_EQ(garden.playPoints.size(), 2u);
    EXPECT_EQ(garden.playPoints[0].namePoint, "Lawn");
}

// Every rule of the reader on one small file.
TEST_F(ButlerSettings, DefaultsFirstEntriesAndBadValues)
{
    // Written before the butler is created below, since he reads it while being built. Several
    // entries are repeated, incomplete or malformed on purpose, and each stands for one rule
    // checked further down.
    filetest::writeFile("Velmer_Settings.xml", R"(<V>
      <sound prefix="Voice" count="2" delay="1.5"/>
      <WalkAnimV><WalkAnimVOne v="50"/><WalkAnimVOne v="abc"/><WalkAnimVOne v="70"/><WalkAnimVOne v="80"/>
        <WalkAnimVOne v="90"/><WalkAnimVOne v="99"/></WalkAnimV>
      <TalkWindowOffset><Anim name="A"><Offset x="3" y="4"/></Anim>
        <Anim name="A"><Offset x="9" y="9"/></Anim>
        <Anim name="B"><Offset x="1" y="2"/><OffsetMirror x="-1" y="2"/></Anim></TalkWindowOffset>
      <DropPoints><Other><IPoint x="5" y="6" arrow="x7"/></Other></DropPoints>
      <Behaviour>
        <ActiveTalking><G>
          <Phrase namePhrase="Twice"><Actions><PlayAnim animName="First" animCount="2" animReverse="True"/>
            <Dance/><LuaParam name="Call" text="T1" textStartTime="0.5"/></Actions></Phrase>
          <Phrase namePhrase="Twice"><Actions><PlayAnim animName="Second"/></Actions></Phrase>
          <Phrase namePhrase="Twice"><Actions/></Phrase></G></ActiveTalking>
        <Talking><Phrase type="goodPurchase" weight="2">
          <Purchase id="Mebel" iteration="1" sign="=="/><Purchase id="Kamin" iteration="2" sign="!="/>
          <Purchase id="TV" iteration="n" sign="="/></Phrase></Talking>
        <StateProbability><State name="Walk" probability="3"/><State name="Piano" probability="1" onSelectMul="0"/>
          <State name="Walk" probability="9"/></StateProbability>
      </Behaviour>
      <Train><IPoint name="P" x="1" y="1" arrow="1"/><IPoint name="P" x="2" y="3" arrow="4"/></Train>
    </V>)");
    LittlePeople butler("LittlePeople", true);

    EXPECT_EQ(butler.clickSampleBase, "Voice");
    // "abc" becomes 0 but keeps its place, so the later lengths do not move up. The list ends at
    // five entries, and the sixth, 99, is dropped.
    EXPECT_EQ(butler.walkStepLengths, (std::vector<float>{50.0f, 0.0f, 70.0f, 80.0f, 90.0f}));
    // The first "A" wins over the second. It has no mirrored offset, so the plain one serves for
    // both sides, whereas "B" brings its own.
    EXPECT_EQ(butler.animationOffsets.at("A"), std::make_pair(IPoint(3, 4), IPoint(3, 4)));
    EXPECT_EQ(butler.animationOffsets.at("B"), std::make_pair(IPoint(1, 2), IPoint(-1, 2)));
    ASSERT_EQ(butler.otherDropPoints.size(), 1u);
    // The unreadable arrow "x7" becomes 0, and the point itself is kept.
    EXPECT_EQ(butler.otherDropPoints[0], (DropPoint{5, 6, 0}));
    EXPECT_TRUE(butler.IsOtherDropPoint(5, 6));
    EXPECT_FALSE(butler.IsOtherDropPoint(6, 5));

    // The first "Twice" stays, the later ones are reported once each; an unknown step kind is skipped.
    const std::vector<TalkAction>& steps = butler.activeTalks.at("Twice");
    // Three entries stand in the file, but "Dance" is not a known kind and leaves no empty step
    // behind, so the text call moves up to index 1.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, "First");
    EXPECT_EQ(steps[0].count, 2);
    // Attributes the step does not give take their defaults: 0 for time scale and text start, 1
    // for walking speed.
    EXPECT_FLOAT_EQ(steps[0].timeScale, 0.0f);
    // "True" with a capital letter is not taken as true.
    EXPECT_FALSE(steps[0].reverse);
    EXPECT_FLOAT_EQ(steps[0].textStartTime, 0.0f);
    EXPECT_FLOAT_EQ(steps[0].walkSpeed, 1.0f);
    EXPECT_EQ(steps[1].kind, TalkAction::LuaParam);
    EXPECT_EQ(steps[1].textId, "T1");
    EXPECT_FLOAT_EQ(steps[1].textStartTime, 0.5f);
    EXPECT_EQ(log.count("such ActiveTalking phrase already exist: Twice"), 2u);

    ASSERT_EQ(butler.purchaseTalks.size(), 1u);
    const PurchaseTalk& talk = butler.purchaseTalks[0];
    EXPECT_EQ(talk.type, 3);
    ASSERT_EQ(talk.conditions.size(), 3u);
    // Only "==" sets `equal`. Both "!=" and the single "=" give false, and the iteration "n", not
    // being a number, becomes 0.
    EXPECT_TRUE(talk.conditions[0].equal);
    EXPECT_FALSE(talk.conditions[1].equal);
    EXPECT_FALSE(talk.conditions[2].equal);
    EXPECT_EQ(talk.conditions[2].iteration, 0);

    EXPECT_FLOAT_EQ(butler.actionWeights.at("Walk").weight, 3.0f);
    // A missing multiplier becomes 0.1, but the 0 written for "Piano" is respected and not
    // replaced by that default. The first "Walk" wins, hence weight 3 and not 9.
    EXPECT_FLOAT_EQ(butler.actionWeights.at("Walk").onSelectMul, 0.1f);
    EXPECT_FLOAT_EQ(butler.actionWeights.at("Piano").onSelectMul, 0.0f);
    // Here the last entry of a name wins, unlike the offsets, phrases and weights above, where the
    // first one stays.
    EXPECT_EQ(butler.trainPoints.at("P"), (DropPoint{2, 3, 4}));
    // Sections the file does not have leave their tables empty.
    EXPECT_TRUE(butler.walkAnimations.empty());
    EXPECT_TRUE(butler.stayPoints.empty());
}

TEST_F(ButlerSettings, AMissingFileOrASoundWithoutCountKeepsWhatHeHas)
{
    LittlePeople butler("LittlePeople", true);
    // The folder holds no settings file yet, so these values are set by hand to show what a read
    // leaves alone.
    butler.actionWeights["Walk"] = PeopleParent::ActionWeight{1.0f, 1.0f, 0.1f};
    butler.clickSampleBase = "Kept";
    butler.clickSampleVariants = 3;
    butler.LoadSettings();
    // Without a file the read stops before any table is emptied.
    EXPECT_EQ(butler.actionWeights.size(), 1u);

    filetest::writeFile("Velmer_Settings.xml", R"(<V><sound prefix="Other"/></V>)");
    butler.LoadSettings();
    // A sound entry without a count is ignored as a whole: even its prefix "Other" is not taken.
    // The weights are emptied all the same, because this file could be read and has no section for
    // them.
    EXPECT_EQ(butler.clickSampleBase, "Kept");
    EXPECT_EQ(butler.clickSampleVariants, 3);
    EXPECT_TRUE(butler.actionWeights.empty());

    // An empty file counts like a missing one, so the weight put in below survives.
    filetest::writeFile("Velmer_Settings.xml", "");
    butler.actionWeights["Walk"] = PeopleParent::ActionWeight{};
    butler.LoadSettings();
    EXPECT_EQ(butler.actionWeights.size(), 1u);
}

TEST_F(ButlerSettings, TinyStepLengthsAreRefusedWithALogLine)
{
    filetest::writeFile("Velmer_Settings.xml", R"(<V><WalkAnimV><WalkAnimVOne v="1e-38"/><WalkAnimVOne v="5"/>
        <WalkAnimVOne v="-1e-30"/></WalkAnimV></V>)");
    LittlePeople butler("LittlePeople", true);
    // Both refused values are nonzero as floats, so they are turned down for being tiny and not
    // because they read as zero. A 0 takes their place, which keeps 5 at index 1.
    EXPECT_EQ(butler.walkStepLengths, (std::vector<float>{0.0f, 5.0f, 0.0f}));
    // The log line repeats the number as the file spells it, one line for each refused step.
    EXPECT_EQ(log.count("Velmer_Settings.xml: the walk step 1e-38 is refused"), 1u);
    EXPECT_EQ(log.count("Velmer_Settings.xml: the walk step -1e-30 is refused"), 1u);
}
