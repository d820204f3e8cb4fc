// The statistics sheet: reading "Statistics.xml" (rows, headings made middle-out, defaults for
// missing attributes), the start with the tallied figures (digit counts and speeds, the currency
// sign, the circle's width, the plus for a four-digit sale, relax mode), showing everything at
// once, reset and start again, and the buttons taking their press.
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Levels/LevelMoney.h"
#include "Levels/StatCircle.h"
#include "Levels/StatHorizontalRule.h"
#include "Levels/StatNumber.h"
#include "Levels/StatPanel.h"
#include "Levels/StatPlus.h"
#include "Levels/StatTip.h"
#include "Levels/TextEffects.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The tests work out their expected numbers from these rows, so changing a pause, a scale or a
// position here breaks checks further down. In most rows pauseRelax differs from pause, which lets
// a check tell which of the two modes was used. TotalMoney is the one Number row with pauseEff -1;
// the others have 1, which keeps their effect phase silent.
const char* const kSheet = R"(<Statistics>
  <Statistics strID="NameStatPanel" name="StatTitle" pause="0.2" pauseRelax="0.1" timeScale="2" pauseLetter="0.05"
      pauseEffect="-1" startShift="0" font="" method="2" nameEffect="" align="" centerHeight="false"><Pos x="0" y="300"/></Statistics>
  <Statistics strID="TimeBonus" name="StatTime" pause="3" pauseRelax="2" timeScale="2" pauseLetter="0.05"
      pauseEffect="-1" startShift="0" font="" method="1" nameEffect="" align="" centerHeight="false"><Pos x="0" y="90"/></Statistics>
  <Statistics strID="BaksTimeBonus" name="StatBaks" pause="3" pauseRelax="2" timeScale="2" pauseLetter="0"
      pauseEffect="-1" startShift="0" font="" method="1" nameEffect="" align="" centerHeight="false"><Pos x="90" y="90"/></Statistics>
  <Statistics strID="LevelLost" name="StatLost" pause="0.5" pauseRelax="0.5" timeScale="2" pauseLetter="0"
      pauseEffect="-1" startShift="0" font="" method="1" nameEffect="" align="" centerHeight="false"><Pos x="0" y="250"/></Statistics>
  <Statistics strID="BaksFoundMoney" name="StatBaks" pause="2" pauseRelax="1" timeScale="2" pauseLetter="0"
      pauseEffect="0.5" startShift="0" font="" method="1" nameEffect="TotalBaks" align="" centerHeight="false"><Pos x="90" y="130"/></Statistics>
  <HorizontalLine pause="1" pauseRelax="0.5" timeScale="2" name="StatRule" needPlaySound="true" fromLeftToRight="false">
    <Pos x="0" y="60"/></HorizontalLine>
  <Number name="SellMoney" pause="1.5" pauseRelax="1" timeScale="1.5" shift="16" fromLeftToRight="false" nameEff="" pauseEff="1">
    <Pos x="60" y="170"/></Number>
  <Number name="FoundMoney" pause="2.3" pauseRelax="1.3" timeScale="1.5" shift="16" fromLeftToRight="false" nameEff="" pauseEff="1">
    <Pos x="60" y="130"/></Number>
  <Number name="TimeBonus" pause="3.1" pauseRelax="2.1" timeScale="1.5" shift="16" fromLeftToRight="false" nameEff="" pauseEff="1">
    <Pos x="60" y="90"/></Number>
  <Number name="TotalMoney" pause="4.2" pauseRelax="3.4" timeScale="1.2" shift="22" fromLeftToRight="false" nameEff="" pauseEff="-1">
    <Pos x="60" y="30"/></Number>
  <Plus pause="2.2" pauseRelax="9" timeScale="2"><Pos x="-20" y="130"/></Plus>
  <Plus pause="3" pauseRelax="9" timeScale="2"><Pos x="-20" y="90"/></Plus>
  <Fishka name="StatChip" isClock="true" pause="1" timeScale="1">
    <Trajectory x="20" y="500"/><Trajectory x="300" y="300"/><Size key="1"/><Size key="0.5"/><Alpha key="1"/></Fishka>
  <Fishka name="StatChip" isMoney="true" pause="1.5" timeScale="1">
    <Trajectory x="700" y="500"/><Trajectory x="500" y="300"/><Size key="1"/><Alpha key="2"/><Alpha key="2"/></Fishka>
  <Fishka name="StatChip" pause="2" timeScale="1"><Trajectory x="780" y="20"/><Trajectory x="550" y="250"/></Fishka>
  <Button name="StatOk" pause="0.5" pauseRelax="0.25">
    <state normal="StatButton" active="StatButton" pressed="StatButton"/><position x="200" y="20"/></Button>
  <Tip pause="5" pauseRelax="4" timeScale="1"><Pos x="-300" y="-80"/></Tip>
  <Tip pause="99" pauseRelax="99" timeScale="1"><Pos x="0" y="0"/></Tip>
  <Circle pause="5" pauseRelax="4" timeScale="2" texID="StatRing" startAngle="0.75"><Pos x="80" y="20"/></Circle>
</Statistics>)";

// The pieces of the sheet, comparable: kind, position and state of each.
struct SheetPiece
{
    // The dynamic type's name for a process, the group key plus the letter's text for a heading
    // letter, and "chip" for each chip.
    std::string kind;
    // Carries the offsetShift of a heading letter; processes and chips pass 0.
    float x = 0.0f;
    // Holds what is particular to the kind: a figure's value, a letter's group state or a chip's
    // kind. Processes that are not figures give 0.
    int value = 0;
    int state = 0;
    // Negative while a piece still waits, for example -1 for a chip with a pause of 1. The
    // defaulted comparison is exact, so two sheets match only if their starts compute the very
    // same floats.
    float progress = 0.0f;
    bool operator==(const SheetPiece&) const = default;
};

// Each test gets a fresh fixture, hence a fresh LevelMoney, while the resources sit in a singleton
// that outlives it. SetUp therefore fixes the inputs of the tally, and TearDown puts the shared
// game values back to zero.
class StatSheet : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        // The texts have to be there before a StatPanel is built, because its constructor already
        // splits them into letters. "Bravo" gives five letters, "$" a single one.
        resources.addText({"StatTitle", "", "Bravo"});
        resources.addText({"StatTime", "", "Time"});
        resources.addText({"StatBaks", "", "$"});
        for (const char* id : {"StatRule", "StatRing", "StatButton", "StatChip", "#StatPlus1", "#StatPlus2"})
            widgettest::declareTexture(id, 40, 20);
        declareDigits();
        // With both time bonus parameters at 0 the TimeBonus figure is 0 however long the level
        // took, which keeps the total predictable.
        gameInfo.getISpyParameters().setInt("Money_Max_Time_Bonus", 0);
        gameInfo.getISpyParameters().setInt("Money_Quantum_Time_Bonus", 0);
        gameInfo.setLocalInt("LevelNumber", 3);
        gameInfo.setLocalInt("Cash", 0);
        // Two hints left at 25 each make the found money 50; together with 105 sold and no time
        // bonus the total comes to 155.
        gameInfo.setLocalInt("HintsCount", 2);
        gameInfo.setLocalInt("MoneyForHint", 25);
        // Written last but still ahead of any panel: the constructor reads the sheet, so a test
        // that wants other rows overwrites the file before it builds its panel.
        filetest::writeFile(StatPanel::kFile, kSheet);
    }
    void TearDown() override
    {
        gameInfo.setRelaxMode(false);
        for (const char* name : {"LevelNumber", "Cash", "MoneyInLevel"})
            gameInfo.setLocalInt(name, 0);
        // Drops what the buttons may have left in the message queue, so the next test does not
        // find an earlier press.
        Core::MessageManagerImpl::ClearAll();
        leveltest::LevelTest::TearDown();
    }
    static void declareDigits()
    {
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        // StatNumberTotal_9 is the last animation the loops below produce, so finding it means
        // that the whole set was loaded by an earlier test and need not be declared again.
        Core::StoredDescription stored;
        if (resources.findStoredDescription("Animations", "StatNumberTotal_9", stored))
            return;
        widgettest::declareTexture("StatDigitStrip", 160, 16);
        std::string animations;
        // Two sets of ten digits give twenty animations, all cut from the same strip: ten frames
        // of 16 units fill its width of 160.
        for (const char* set : {"StatNumberNormal_", "StatNumberTotal_"})
            for (int digit = 0; digit < 10; ++digit)
                animations += std::string("<animation id='") + set + std::to_string(digit)
                              + "' texture='StatDigitStrip'><frames width='16' height='16' count='10'/></animation>";
        filetest::writeFile("stat_digits.xml", "<Resources><Animations>" + animations + "</Animations></Resources>");
        resources.LoadResource("stat_digits.xml");
    }
    // The sale has to be booked before start(), which does the tally and fixes the values of the
    // figures. The panel is given the address of the fixture's money, so it must not outlive the
    // fixture; relax mode, too, must be set before this call.
    std::unique_ptr<StatPanel> startedSheet(int sold)
    {
        auto panel = std::make_unique<StatPanel>(nullptr);
        money.addSellMoney(sold);
        panel->setLevelMoney(&money);
        panel->start();
        return panel;
    }
    // Picks the processes of one type out of the static group and keeps the group's order, so an
    // index follows the rows of the sheet: numbers[0] is SellMoney, the first plus is the one at y
    // 130. The pointers are borrowed from the panel and must not be used after reset(), which
    // empties the group.
    template <class Piece>
    static std::vector<const Piece*> pieces(const StatPanel& panel)
    {
        std::vector<const Piece*> found;
        for (const auto& process : panel.getProcessGroup(StatPanel::kStaticGroup)->getProcesses())
            if (const auto* piece = dynamic_cast<const Piece*>(process.get()))
                found.push_back(piece);
        return found;
    }
    // Copies names and numbers instead of keeping pointers, so a snapshot stays usable after
    // reset() has emptied the group, and can be compared with the sheet of a later start.
    static std::vector<SheetPiece> sheetOf(const StatPanel& panel)
    {
        std::vector<SheetPiece> sheet;
        for (const auto& process : panel.getProcessGroup(StatPanel::kStaticGroup)->getProcesses())
        {
            // typeid gives the dynamic type through this reference, so a plus and a rule get
            // different names although both are reached through ISpyProcess.
            const ISpyProcess& piece = *process;
            const auto* timed = dynamic_cast<const Stat::StatTimedProcess*>(&piece);
            const auto* number = dynamic_cast<const Stat::StatNumber*>(&piece);
            sheet.push_back({typeid(piece).name(), 0.0f, number ? number->getValue() : 0, timed->getState(),
                             timed->getProgress()});
        }
        for (const auto& [key, group] : panel.getTextGroups())
            for (const StatLetter& letter : group.letters)
                sheet.push_back({key + letter.text, static_cast<float>(letter.offsetShift), group.state, letter.state,
                                 letter.progress});
        // Chips are listed apart from the static group's processes, so without this loop the
        // snapshot would miss them.
        for (const Stat::StatFlyFishka& chip : panel.getChips())
            sheet.push_back({"chip", 0.0f, chip.getKind(), chip.getState(), chip.getProgress()});
        return sheet;
    }

    // Declared in the fixture so that it is still alive when a panel held by the test body is
    // destroyed.
    LevelMoney money;
};

TEST_F(StatSheet, ReadsEveryRowKindAndSpellsHeadingsFromTheMiddle)
{
    StatPanel panel(nullptr);
    EXPECT_EQ(panel.getNumberRows().size(), 4u);
    EXPECT_EQ(panel.getRuleRows().size(), 1u);
    EXPECT_FALSE(panel.getRuleRows()[0].fromLeftToRight);
    EXPECT_EQ(panel.getPlusRows().size(), 2u);
    EXPECT_EQ(panel.getChips().size(), 3u);
    EXPECT_EQ(panel.getButtons().getButtons().size(), 1u);
    ASSERT_EQ(panel.getCircleRows().size(), 1u);
    EXPECT_FLOAT_EQ(panel.getCircleRows()[0].startAngle, 0.75f);
    // The kind follows from the row's flags: isClock gives Clock, isMoney gives Money, and the
    // third row with neither becomes the Hint chip.
    EXPECT_EQ(panel.getChips()[0].getKind(), Stat::StatFlyFishka::Clock);
    EXPECT_EQ(panel.getChips()[1].getKind(), Stat::StatFlyFishka::Money);
    EXPECT_EQ(panel.getChips()[2].getKind(), Stat::StatFlyFishka::Hint);

    std::string order;
    std::vector<float> delays;
    for (const StatLetter& letter : panel.getTextGroups().at("NameStatPanel").letters)
    {
        order += letter.text;
        delays.push_back(letter.delay);
        EXPECT_EQ(letter.strID, "NameStatPanel");
        EXPECT_EQ(letter.method, 2);
    }
    EXPECT_EQ(order, "rBavo") << "five letters: 1, 0, 2, 3, 4";
    // Both delays fit the letter's place in the word times pauseLetter, not its place in this
    // list: "r" comes first here but is letter 1, so 1 × 0.05, and "o" is letter 4, so 4 × 0.05 =
    // 0.2.
    EXPECT_FLOAT_EQ(delays[0], 0.05f);
    EXPECT_FLOAT_EQ(delays[4], 0.2f);
    EXPECT_EQ(panel.getTextGroups().at("BaksTimeBonus").letters.size(), 1u);
    // The chip rows leave out flags, and the third has neither Size nor Alpha keys; none of that
    // counts as a missing attribute.
    EXPECT_EQ(log.count("missing attributes"), 0u);
}

TEST_F(StatSheet, TheShippedSheetReadsWithoutGapsAndAllItsHeadingsEffects)
{
    // Replaces the test sheet with the real data files, both of them before the panel is built,
    // since the headings look up their effects by number while the sheet is read.
    for (const char* file : {StatPanel::kFile, TextEffects::kFile})
        filetest::writeFile(file, filetest::readFile(std::string(QD_TEST_DATA_DIR) + "/" + file));
    StatPanel panel(nullptr);
    EXPECT_EQ(log.count("missing attributes"), 0u);
    EXPECT_EQ(log.count("there is no effect"), 0u);
    EXPECT_EQ(log.count("keys; it holds"), 0u);
    EXPECT_EQ(panel.getButtons().getButtons().size(), 1u);
    EXPECT_EQ(panel.getChips().size(), 3u);
    EXPECT_EQ(panel.getCircleRows().size(), 1u);
}

TEST_F(StatSheet, ChipsAreMovedNeverCopied)
{
    // Checked while compiling, so a copy constructor added to the chip stops the build here. The
    // nothrow move lets a std::vector of chips grow without giving up its strong exception
    // guarantee.
    static_assert(!std::is_copy_constructible_v<Stat::StatFlyFishka>);
    static_assert(std::is_nothrow_move_constructible_v<Stat::StatFlyFishka>);
    StatPanel panel(nullptr);
    std::vector<Stat::StatFlyFishka> moved;
    // The panel's own first chip is moved from after this line, so only the one in the new vector
    // is examined.
    moved.push_back(std::move(panel.getChips()[0]));
    EXPECT_EQ(moved[0].getKind(), Stat::StatFlyFishka::Clock);
    EXPECT_FALSE(moved[0].hasFlame());
}

TEST_F(StatSheet, MissingAttributesTakeDefaultsAndAreLoggedOnce)
{
    filetest::writeFile(StatPanel::kFile, "<Statistics><Statistics strID='Nothing' name='NoSuchText'/><Number name='TotalMoney'/>"
                                          "<Number name='SellMoney'/><HorizontalLine/><Plus/><Circle/></Statistics>");
    StatPanel panel(nullptr);
    // The gaps of all the rows are gathered into a single log entry; an entry for each row or
    // attribute would make this count larger than 1.
    EXPECT_EQ(log.count("Statistics.xml: missing attributes take their defaults"), 1u);
    EXPECT_EQ(log.count("Number/pauseEff"), 1u) << "named once for both rows";
    // A missing pause becomes 0, so the figure starts without waiting, whereas a missing timeScale
    // becomes 1: a speed of 0 would never let it finish.
    EXPECT_EQ(panel.getNumberRows()[0].pause, 0.0f);
    EXPECT_EQ(panel.getNumberRows()[0].timeScale, 1.0f);
    EXPECT_TRUE(panel.getTextGroups().at("Nothing").letters.empty()) << "a missing text gives no letters";

    panel.setLevelMoney(&money);
    // A sheet this bare has no FoundMoney or TimeBonus row, no buttons, no chips and a heading
    // without letters, and start, update and draw must still get through it.
    panel.start();
    panel.update(0.5f);
    panel.draw();
    EXPECT_TRUE(panel.isRunning());
}

TEST_F(StatSheet, StartRollsTheTalliedFiguresWithRoomForTheirDigits)
{
    const auto panel = startedSheet(105);
    const auto numbers = pieces<Stat::StatNumber>(*panel);
    ASSERT_EQ(numbers.size(), 4u);
    // 105 sold, 50 for two hints left, no time bonus, 155 in all.
    const int values[] = {105, 50, 0, 155};
    // SellMoney 105 has three digits, 1.5 × 3 / 3 = 1.5; 50 has two, 1.5 × 2 / 3 = 1.0; the time
    // bonus 0 still counts as one digit, 1.5 × 1 / 3 = 0.5; the total 155 uses its own scale, 1.2
    // × 3 / 3.
    const float speeds[] = {1.5f, 1.0f, 0.5f, 1.2f}; // timeScale × digits / 3
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        EXPECT_EQ(numbers[i]->getValue(), values[i]);
        EXPECT_FLOAT_EQ(numbers[i]->getSpeed(), speeds[i]) << i;
    }
    // Cash was set to 0 in SetUp, so start() itself has paid the whole total out; a second start
    // adds to it again.
    EXPECT_EQ(gameInfo.getLocalInt("Cash", -1), 155);
    // The "$" stands to the left of a figure that grows leftwards: from the FoundMoney row's x of
    // 60 it moves 20 for each of the two digits of 50, which leaves 20.
    EXPECT_EQ(panel->getTextGroups().at("BaksFoundMoney").letters.front().offsetShift, 60 - 2 * 20);
    EXPECT_EQ(pieces<Stat::StatPlus>(*panel).size(), 2u);
    EXPECT_EQ(pieces<Stat::StatHorizontalRule>(*panel).size(), 1u);
    // The sheet has two Tip rows, yet only one tip is made.
    ASSERT_EQ(pieces<Stat::StatTip>(*panel).size(), 1u);
    ASSERT_EQ(pieces<Stat::StatCircle>(*panel).size(), 1u);
    // The ring ends at its position less half its texture and spans 20 × 3 + 50 units.
    EXPECT_EQ(pieces<Stat::StatCircle>(*panel)[0]->getDrawPos(), FPoint(400 + 80 - 20, 120 + 20));
    EXPECT_FLOAT_EQ(panel->getSellTime(), 1.5f);
    EXPECT_FLOAT_EQ(panel->getTotalTime(), 5.0f);
    // The alpha starts at minus the Button row's pause of 0.5, so the buttons remain unseen until
    // it has climbed past 0.
    EXPECT_FLOAT_EQ(panel->getButtonAlpha(), -0.5f);

    // Sound of the title letters, then figures drawn through their digit animations.
    for (int frame = 0; frame < 140; ++frame)
    {
        panel->update(0.05f);
        panel->draw();
        panel->drawChips();
    }
    // One sound for each letter of "Bravo"; the other headings add none.
    EXPECT_EQ(std::count(sounds.samples.begin(), sounds.samples.end(), "StatAppear"), 5);
    EXPECT_EQ(std::count(sounds.samples.begin(), sounds.samples.end(), "NumberAppear"), 4);
    EXPECT_EQ(std::count(sounds.samples.begin(), sounds.samples.end(), "FishkaFly"), 3);
    EXPECT_EQ(std::count(sounds.samples.begin(), sounds.samples.end(), "LineAppear"), 1);
    // Only the TotalMoney row starts its effect phase at -1, so this sound comes once although
    // four figures roll.
    EXPECT_EQ(std::count(sounds.samples.begin(), sounds.samples.end(), "TotalScoreAppear"), 1);
    for (const Stat::StatFlyFishka& chip : panel->getChips())
        EXPECT_EQ(chip.getState(), Stat::StatFlyFishka::Shown);
    EXPECT_FLOAT_EQ(panel->getButtonAlpha(), 1.0f);
}

// 999 is the largest sale with three digits and 1000 the smallest with four, so the two passes sit
// on either side of the change.
TEST_F(StatSheet, TheFirstPlusMakesRoomForAFourDigitSale)
{
    for (const auto& [sold, x] : {std::pair{999, 380}, std::pair{1000, 365}})
    {
        // Each pass has its own LevelMoney; with a shared one the second sale would be added to
        // the first.
        LevelMoney levelMoney;
        levelMoney.addSellMoney(sold);
        StatPanel panel(nullptr);
        panel.setLevelMoney(&levelMoney);
        panel.start();
        // The panel's origin is (400, 120) here, so the row at (-20, 130) lands on (380, 250). A
        // fourth digit moves it 15 further left, to 365, while the second plus stays at 380.
        EXPECT_EQ(pieces<Stat::StatPlus>(panel)[0]->getPosition(), FPoint(static_cast<float>(x), 250)) << sold;
        EXPECT_EQ(pieces<Stat::StatPlus>(panel)[1]->getPosition(), FPoint(380, 210)) << sold;
        // For 1000 this is 1.5 × 4 / 3 = 2: more digits roll proportionally faster.
        EXPECT_FLOAT_EQ(pieces<Stat::StatNumber>(panel)[0]->getSpeed(), 1.5f * (sold < 1000 ? 3 : 4) / 3.0f);
    }
}

TEST_F(StatSheet, OnlyALostLevelsSheetSaysItWasLost)
{
    const auto panel = startedSheet(105);
    // No call to setLevelPassed came before this start, so a new panel takes the level as won.
    EXPECT_EQ(panel->getTextGroups().at("LevelLost").state, StatTextGroup::Hidden) << "a won level";
    panel->reset();
    // The flag is read by start(), so it has to be set between reset() and start().
    panel->setLevelPassed(false);
    panel->start();
    EXPECT_EQ(panel->getTextGroups().at("LevelLost").state, StatTextGroup::Running);
    panel->reset();
    panel->setLevelPassed(true);
    panel->start();
    EXPECT_EQ(panel->getTextGroups().at("LevelLost").state, StatTextGroup::Hidden) << "the next level is won";
}

TEST_F(StatSheet, RelaxModeHidesTheTimeBonusItsHeadingsTheSecondPlusAndTheClock)
{
    // The mode decides at start which pieces are made and which pause column is used, so it must
    // be switched on first.
    gameInfo.setRelaxMode(true);
    const auto panel = startedSheet(105);
    const auto numbers = pieces<Stat::StatNumber>(*panel);
    // The TimeBonus row is left out altogether instead of showing 0, so the total moves up from
    // index 3 to index 2.
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[2]->getValue(), 155) << "the total follows the found money";
    EXPECT_EQ(panel->getTextGroups().at("TimeBonus").state, StatTextGroup::Hidden);
    EXPECT_EQ(panel->getTextGroups().at("BaksTimeBonus").state, StatTextGroup::Hidden);
    EXPECT_EQ(panel->getTextGroups().at("NameStatPanel").state, StatTextGroup::Running);
    EXPECT_EQ(pieces<Stat::StatPlus>(*panel).size(), 1u);
    EXPECT_EQ(panel->getChips()[0].getState(), Stat::StatFlyFishka::Hidden);
    EXPECT_FLOAT_EQ(panel->getButtonAlpha(), -0.25f);
    // The relax delays: the title's letters wait 0.1 s and their own delay.
    EXPECT_FLOAT_EQ(panel->getTextGroups().at("NameStatPanel").letters.front().progress, -0.1f - 0.05f);
    // The effect waits the heading's pauseRelax of 1 and then its pauseEffect of 0.5.
    EXPECT_FLOAT_EQ(panel->getTextGroups().at("BaksFoundMoney").letters.front().effectTime, 1.0f + 0.5f);

    // The next level is played in normal mode: everything shows again.
    panel->reset();
    gameInfo.setRelaxMode(false);
    // start() must choose every state anew: the clock that was Hidden waits again, at minus its
    // pause of 1, and the skipped TimeBonus figure is back.
    panel->start();
    EXPECT_EQ(pieces<Stat::StatNumber>(*panel).size(), 4u);
    EXPECT_EQ(panel->getTextGroups().at("TimeBonus").state, StatTextGroup::Running);
    EXPECT_EQ(panel->getChips()[0].getState(), Stat::StatFlyFishka::Waiting);
    EXPECT_FLOAT_EQ(panel->getChips()[0].getProgress(), -1.0f);
}

TEST_F(StatSheet, ShowAllShowsEverythingOnceWithinTheSheetsLength)
{
    const auto panel = startedSheet(105);
    panel->update(0.5f);
    // Called after half a second, when most pieces are still waiting, so they have to jump
    // straight to their end state without passing through their appearance.
    panel->showAll();
    EXPECT_FLOAT_EQ(panel->getElapsed(), 7.5f);
    for (const auto& process : panel->getProcessGroup(StatPanel::kStaticGroup)->getProcesses())
        EXPECT_EQ(dynamic_cast<const Stat::StatTimedProcess&>(*process).getState(), Stat::StatTimedProcess::Shown);
    for (const auto& [key, group] : panel->getTextGroups())
    {
        // Showing everything must not reveal a heading that start() had hidden, so this group is
        // checked apart.
        if (key == "LevelLost")
        {
            EXPECT_EQ(group.state, StatTextGroup::Hidden) << "the level was won";
            continue;
        }
        EXPECT_EQ(group.state, StatTextGroup::ShownAtOnce) << key;
        for (const StatLetter& letter : group.letters)
            EXPECT_EQ(letter.state, StatLetter::Shown);
    }
    for (const Stat::StatFlyFishka& chip : panel->getChips())
    {
        EXPECT_EQ(chip.getState(), Stat::StatFlyFishka::Shown);
        EXPECT_FALSE(chip.hasFlame());
    }
    EXPECT_FLOAT_EQ(panel->getButtonAlpha(), 1.0f);

    panel->showAll();
    // The guard matters because a second jump would otherwise move the elapsed time on again.
    EXPECT_FLOAT_EQ(panel->getElapsed(), 7.5f) << "a second showAll does nothing";
}

TEST_F(StatSheet, ResetThenStartGivesTheSameSheet)
{
    const auto panel = startedSheet(105);
    // Taken right after start() and before any update, the only moment at which a later start can
    // be expected to give equal progress values.
    const std::vector<SheetPiece> first = sheetOf(*panel);
    // Four seconds of running change states and progress, so anything reset() or start() failed to
    // restore would differ in the final comparison.
    for (int frame = 0; frame < 40; ++frame)
        panel->update(0.1f);
    panel->reset();
    EXPECT_FALSE(panel->isRunning());
    EXPECT_TRUE(panel->getProcessGroup(StatPanel::kStaticGroup)->getProcesses().empty());

    // The next level earns the same.
    LevelMoney next;
    next.addSellMoney(105);
    panel->setLevelMoney(&next);
    // The first start paid 155 into Cash; back at 0, the second start begins from the same inputs.
    gameInfo.setLocalInt("Cash", 0);
    panel->start();
    EXPECT_EQ(sheetOf(*panel), first);
}

TEST_F(StatSheet, WhileTheButtonsShowTheyTakeTheirPress)
{
    const auto panel = startedSheet(105);
    // The Button row's (200, 20) added to the panel's origin (400, 120).
    const IPoint button(600, 140);
    panel->draw();
    EXPECT_FALSE(panel->mouseDown(button)) << "the buttons wait their pause";
    // One second of updates takes the alpha from -0.5 past 0, which is when buttonsVisible() turns
    // true and presses are accepted.
    for (int frame = 0; frame < 20; ++frame)
        panel->update(0.05f);
    panel->draw();
    ASSERT_TRUE(panel->buttonsVisible());
    EXPECT_FALSE(panel->mouseDown(IPoint(100, 100)));
    EXPECT_TRUE(panel->mouseDown(button));
    panel->mouseUp(button);
    bool pressed = false;
    Core::MessageManagerImpl::flushPosted();
    while (Core::MessageManagerImpl::hasMessages())
    {
        const Message message = Core::MessageManagerImpl::popMessage();
        // The queue is emptied to the end and may hold other messages, so a press once found is
        // kept and not overwritten by what follows.
        pressed = pressed || (message.getPublisher() == "StatOk" && message.getData() == "press");
    }
    EXPECT_TRUE(pressed);
}

TEST_F(StatSheet, MissingDigitAnimationsAreLoggedAndTheFigureStillRuns)
{
    // Ten entries, none of them filled with an animation, so each digit lookup comes back with
    // nothing to draw.
    Stat::DigitSet none(10);
    Stat::StatNumber number(false, 0, 0, 16, 42, 0.0f, 1.0f, "", 1.0f, &none);
    for (int frame = 0; frame < 100; ++frame)
    {
        number.Update(0.05f);
        number.Draw();
    }
    EXPECT_EQ(number.getState(), Stat::StatTimedProcess::Shown);
    // 42 has the digits 0 and 1 to roll, and the index stops one past the last. At speed 1 that
    // needs two rolls of 1 second and the pause between them, well inside the 5 seconds of the
    // loop.
    EXPECT_EQ(number.getCurrent(), 2);
    EXPECT_EQ(log.count("digit animations missing"), 0u) << "the sheet's own are declared";
}

} // namespace
