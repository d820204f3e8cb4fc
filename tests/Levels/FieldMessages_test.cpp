// The field's message table: hints, bonuses, glitters, the history of finds, the developer keys.
#include "CustomerTestSupport.h"
#include "Core/App/EffectObserver.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Levels/ISpyBonusTexts.h"
#include "Support/RichTextSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using customertest::FindableItem;

// Sends named messages to the field and checks what they change: the find history, the glitter and
// effect containers, hint counters, bonus pop-ups, seated customers and the developer keys'
// selection. Each test builds a Message, sets variables on it where the case needs them, and
// passes it to field->AcceptMessage. The outcome is then read back from the field, the level
// screen's own effects, the game info or the customers. The effects library is static state, so
// the fixture fills it before a test and empties it afterwards. Where a flight or a fade matters,
// the test itself advances time through Update calls.
class FieldMessages : public customertest::CustomerTest
{
protected:
    // The base fixture is set up first, then the library is replaced by four small effects, the
    // names these tests expect the field to start. A failed load is fatal here, so gtest skips the
    // test body rather than letting it fail later on missing effects.
    void SetUp() override
    {
        customertest::CustomerTest::SetUp();
        EffectsLibrary::Clear();
        filetest::writeFile("fx.xml", "<Effects version=\"2\"><Effect name=\"glitter\"><ParticleSystem numOfParticles=\"2\"/>"
                                      "</Effect><Effect name=\"FoundPredmet\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                      "<Effect name=\"ArtefactFlame\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                      "<Effect name=\"FindTermo\"><ParticleSystem numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
    }
    void TearDown() override
    {
        // The field goes first, while the GUI manager, the observer and the effects library are
        // still in place. The zero-length observer update gives finished effects a pass before the
        // library is emptied; the base teardown comes last.
        field.reset();
        Core::GUIManager::clear();
        Core::effectObserver.Update(0.0f);
        EffectsLibrary::Clear();
        customertest::CustomerTest::TearDown();
    }
    // The object's id travels twice, as the message's data and as the objectId variable. All
    // glitters use the same effect and position, so two messages for one id differ in nothing.
    static Message glitter(const std::string& objectId)
    {
        Message message("RunGlitter", objectId);
        message.getVariables().setString("objectId", objectId);
        message.getVariables().setString("effName", "glitter");
        message.getVariables().setPoint("effPos", IPoint(10, 20));
        return message;
    }
    // Key codes are sent as decimal text. Typed characters are positive, such as 43 for plus,
    // while keys without a character are negative, such as -113 for F2.
    static Message key(int code) { return Message("KeyPress", std::to_string(code)); }
};

} // namespace

TEST_F(FieldMessages, TheHistoryOfAFind)
{
    struct Case
    {
        const char* what;
        bool group;
        int left;
        std::vector<std::string> purchases;
        std::vector<std::string> groups;
    };
    // The number left matters just for a find that names a group: at 1 the group is recorded, at 0
    // or 2 nothing is. Without a group name the object itself goes down as a purchase, even with 3
    // left.
    const Case cases[] = {
        {"an object", false, 3, {"cup"}, {}},
        {"a group's last object", true, 1, {}, {"cups"}},
        {"a group's object with more to find", true, 0, {}, {}},
        {"a group's object, two left", true, 2, {}, {}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // The desk is loaded again for each row, since the third and fourth rows expect an empty
        // history after the first two have recorded something.
        loadDesk();
        FindableItem* listener = add("plate", IRect(0, 0, 1, 1));
        Message found("OnFindISpyItem", "cup", k.left);
        if (k.group)
            found.getVariables().setString("group_name", "cups");
        field->AcceptMessage(found);
        EXPECT_EQ(customertest::historyValues(field->getHistory(), ISpyLevelHistory::kPurchase), k.purchases);
        EXPECT_EQ(customertest::historyValues(field->getHistory(), ISpyLevelHistory::kGroup), k.groups);
        EXPECT_FLOAT_EQ(field->getHelpTimer(), 30.0f);
        // The plate is not the object found, yet it hears the message once: a find is passed on to
        // the field's other items.
        EXPECT_EQ(listener->heard.size(), 1u);
        EXPECT_EQ(field->getEffects().size(), 0u) << "no effPos: no effect";
    }
}

TEST_F(FieldMessages, AFindStopsTheObjectsGlitterAndPlaysTheFoundEffectWhereTold)
{
    field->AcceptMessage(glitter("cup"));
    ASSERT_EQ(field->getGlitters().count("cup"), 1u);
    ASSERT_TRUE(field->getEffects().IsAlive(field->getGlitters().at("cup")));
    Message found("OnFindISpyItem", "cup");
    found.getVariables().setPoint("effPos", IPoint(5, 5));
    field->AcceptMessage(found);
    EXPECT_EQ(field->getGlitters().count("cup"), 0u);
    // Leaving the glitter table does not destroy the effect. No observer update runs in this test,
    // so the finished glitter still counts beside the new one, giving 2.
    EXPECT_EQ(field->getEffects().size(), 2u) << "the finished glitter until the observer drops it, and FoundPredmet";
}

// The table holds one glitter per object id, so the second message replaces the pointer and the
// size stays 1. The first effect remains in the effects container, which is also why the two
// addresses must differ.
TEST_F(FieldMessages, TwoGlittersForOneObjectKeepTheSecondAndLetTheFirstRunOut)
{
    field->AcceptMessage(glitter("cup"));
    ParticleEffect* first = field->getGlitters().at("cup");
    field->AcceptMessage(glitter("cup"));
    ParticleEffect* second = field->getGlitters().at("cup");
    EXPECT_NE(first, second);
    EXPECT_TRUE(field->getEffects().IsAlive(first));
    EXPECT_EQ(field->getGlitters().size(), 1u);
}

TEST_F(FieldMessages, AFindRemovesItsPickupFromTheLists)
{
    FindableItem* hint = add("hint", IRect(0, 0, 1, 1));
    FindableItem* coin = add("coin", IRect(0, 0, 1, 1));
    // The same pickup is listed twice to show that one find takes out one entry: two become one,
    // while the single coin leaves its list empty.
    field->getShowHintPickups() = {hint, hint};
    field->getCoins() = {coin};
    field->AcceptMessage(Message("OnFindISpyItem", "hint"));
    field->AcceptMessage(Message("OnFindISpyItem", "coin"));
    EXPECT_EQ(field->getShowHintPickups().size(), 1u) << "the first only";
    EXPECT_TRUE(field->getCoins().empty());
}

TEST_F(FieldMessages, HintNeedsAHintLeftAndACustomerToTakeIt)
{
    struct Case
    {
        const char* what;
        int hints;
        bool waiting;
        int hintsAfter;
        bool shown;
    };
    // The three rows separate the two conditions. A hint is spent, 2 becoming 1, when there is one
    // left and a waiting customer can take it; otherwise the count stays as it was.
    const Case cases[] = {
        {"no hints left", 0, true, 0, false},
        {"nobody waits", 2, false, 2, false},
        {"a waiting customer", 2, true, 1, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        loadDesk();
        // Sounds, screen messages and the shown-hint flags are cleared per row, because the checks
        // below count from zero and a trace of an earlier row would spoil them.
        sounds.samples.clear();
        screen->heard.clear();
        gameInfo.ClearShowedHints();
        gameInfo.setLocalInt("HintsCount", k.hints);
        if (k.waiting)
            seatWaiting(orderOf({add("cup", IRect(0, 0, 1, 1))}));
        field->AcceptMessage(Message("Hint"));
        EXPECT_EQ(gameInfo.getLocalInt("HintsCount", -1), k.hintsAfter);
        EXPECT_EQ(played("ISpyShowHint"), k.shown ? 1 : 0);
        EXPECT_EQ(gameInfo.HintWasShowed("TrainISpyHint3"), k.shown);
        // This depends on the hints left, not on whether one was shown: with 2 hints and nobody
        // waiting the tutorial time is still reset, though no hint is spent.
        EXPECT_EQ(screen->count("ResetTutorialTime"), k.hints > 0 ? 1 : 0);
        EXPECT_EQ(seat(0).getHintTimer() > 0.0f, k.shown);
    }
}

TEST_F(FieldMessages, TheHintFlameFliesToTheCustomerAndEndsInAnEffect)
{
    gameInfo.setLocalInt("HintsCount", 1);
    ISpyCustomer& c = seatWaiting(orderOf({add("cup", IRect(0, 0, 1, 1))}));
    field->AcceptMessage(Message("Hint"));
    EXPECT_EQ(screen->getEffects().size(), 1u) << "the flame, on the level screen";
    // Four quarter seconds make up the one-second flight. The hint timer must still be full after
    // them; the next whole second is the first to be taken off it.
    for (int i = 0; i < 4; ++i)
        c.Update(0.25f);
    EXPECT_FLOAT_EQ(c.getHintTimer(), ISpyCustomer::kHintDuration) << "the timer waits for the flight";
    EXPECT_EQ(field->getEffects().size(), 1u) << "FindTermo at the customer";
    c.Update(1.0f);
    EXPECT_FLOAT_EQ(c.getHintTimer(), ISpyCustomer::kHintDuration - 1.0f);
}

TEST_F(FieldMessages, ASeatFreedDuringTheHintsFlightEndsTheFlame)
{
    gameInfo.setLocalInt("HintsCount", 1);
    ISpyCustomer& c = seatWaiting(orderOf({add("cup", IRect(0, 0, 1, 1))}));
    field->AcceptMessage(Message("Hint"));
    c.Update(0.25f);
    // The seat is emptied a quarter second into the flight, so the flame has no customer left to
    // reach and must be ended by the reset itself.
    c.reset();
    Core::effectObserver.Update(0.1f);
    // Finishing the flame lets its particles die out instead of removing it at once. Drawing and
    // observing alternate for 20 rounds of 0.1 s, two seconds in which it can burn out and be
    // dropped.
    for (int i = 0; i < 20; ++i)
    {
        screen->getEffects().Draw();
        Core::effectObserver.Update(0.1f);
    }
    EXPECT_EQ(screen->getEffects().size(), 0u) << "the endless flame was finished and has burnt out";
}

TEST_F(FieldMessages, ShowHintAndPhotoHint)
{
    gameInfo.activePlayer().variables.clear();
    field->AcceptMessage(Message("ShowHint"));
    EXPECT_EQ(gameInfo.getLocalInt("HintsCount", 0), 6) << "a player without hints counts from 5";
    // This is the largest 32-bit int. One more would overflow, which is undefined for signed
    // numbers, so the count has to stay where it is.
    gameInfo.setLocalInt("HintsCount", 2147483647); // from a script or a saved game
    field->AcceptMessage(Message("ShowHint"));
    EXPECT_EQ(gameInfo.getLocalInt("HintsCount", 0), 2147483647);

    findStreak = 3;
    field->AcceptMessage(Message("PhotoHint"));
    EXPECT_FLOAT_EQ(field->getPhotoFlash(), 1.0f);
    EXPECT_FLOAT_EQ(photoTimer, ISpyField::kPhotoPause);
    EXPECT_EQ(findStreak, 0);
}

TEST_F(FieldMessages, CreateBonusKeepsTheTextOnTheScene)
{
    struct Case
    {
        IPoint pos;
        IPoint placed;
    };
    // Each coordinate is limited by itself: x 0 rises to 15 and 1000 falls to 575, y 700 falls to
    // 593 and 0 rises to 50. A point already inside, such as (300, 300), is left alone.
    const Case cases[] = {{{0, 700}, {15, 593}}, {{1000, 0}, {575, 50}}, {{300, 300}, {300, 300}}};
    for (const Case& k : cases)
    {
        Message bonus("CreateBonus");
        bonus.getVariables().setPoint("pos", k.pos);
        field->AcceptMessage(bonus);
        EXPECT_EQ(field->getBonusTexts().back()->getPosition(), k.placed);
        EXPECT_FALSE(field->getBonusTexts().back()->isPhoto());
    }
    Message wrongKind("CreateBonus");
    wrongKind.getVariables().setString("pos", "300,300");
    field->AcceptMessage(wrongKind);
    EXPECT_EQ(field->getBonusTexts().back()->getPosition(), IPoint(15, 50)) << "read as (0, 0)";
}

// Near the field's right edge (the window's) the pop-up is placed so that its widest line, shadow
// included (0.6 of the line's width and 6 right of the point), ends inside it: "+$25 Speed bonus"
// was cut there. Monospaced "BigMoney", 14 a glyph and 7 a space: "Speed bonus" is 147 wide. The
// texts another test left stand (a text id is added once): the reach is worked out from the lines
// the pop-up shows.
TEST_F(FieldMessages, ABonusNearTheRightEdgeShowsWhole)
{
    richtext::FontState fonts;
    const Render::Font* font = richtext::makeMonoFont(ISpyBonusTexts::kFont, 14, 7, 22);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    std::vector<std::string> added;
    // Texts already present are kept, and the ids added here are remembered, so the loop at the
    // end removes no text that was there before.
    for (const auto& [id, text] : {std::pair<std::string, std::string> {"SpeedBonus", "Speed bonus"}, {"PhotoBonus", "Photo"}})
        if (!resources.hasText(id)) {
            resources.addText({id, "", text});
            added.push_back(id);
        }
    const int fieldRight = 800 - ISpyField::getScreenOffsetX();
    for (const bool photo : {false, true}) {
        Message bonus("CreateBonus");
        bonus.getVariables().setPoint("pos", IPoint(fieldRight - 5, 300));
        if (photo)
            bonus.getVariables().setBool("photo", true);
        field->AcceptMessage(bonus);
        const ISpyBonusTexts& shown = *field->getBonusTexts().back();
        float widest = 0.0f;
        for (const ISpyBonusTexts::Line& line : shown.getLines())
            widest = std::max(widest, Render::measureString(line.text, font));
        // For "Speed bonus" alone, 0.6 of 147 is 88.2, rounded up to 89, and the 6 makes 95. The
        // pop-up must then stand at least 95 left of the field's edge.
        const int reach = static_cast<int>(std::ceil(0.6f * widest)) + 6;
        if (!photo) {
            EXPECT_GE(reach, 6 + 89) << "the speed bonus's name is no wider than \"Speed bonus\"";
        }
        EXPECT_LE(shown.getPosition().x + reach, fieldRight) << (photo ? "photo" : "speed");
        // The lower bound allows two outcomes: the text ends within 2 of the edge, or the pop-up
        // stands at 575, the usual limit for x, because its text is short enough to fit from
        // there.
        EXPECT_GE(shown.getPosition().x + reach, std::min(fieldRight - 2, 575 + reach)) << "moved no further than needed";
    }
    for (const std::string& id : added)
        resources.removeText(id);
}

TEST_F(FieldMessages, TheTypedPlusServesTheSeatedCustomersOneFindAtATime)
{
    FindableItem* a = add("a", IRect(300, 300, 20, 20));
    FindableItem* b = add("b", IRect(400, 300, 20, 20));
    seatWaiting(orderOf({a}));
    seatWaiting(orderOf({b}));
    field->AcceptMessage(key(43));
    EXPECT_FALSE(a->found) << "only with DevMode";
    gameInfo.setGlobalBool("DevMode", true);
    // DevMode is already on, so it must be the trailing letter that gets this refused: the whole
    // text has to be a number, not just its start.
    field->AcceptMessage(Message("KeyPress", "43x"));
    EXPECT_FALSE(a->found);
    // One press finds one object. The first serves the customer seated first, and b stays unfound
    // until the next press.
    field->AcceptMessage(key(43));
    EXPECT_TRUE(a->found);
    EXPECT_FALSE(b->found);
    field->AcceptMessage(key(43));
    EXPECT_TRUE(b->found);
}

TEST_F(FieldMessages, F2EntersEditModeOnlyWithObjectsAndTheKeysMoveTheSelection)
{
    gameInfo.setGlobalBool("DevMode", true);
    field->AcceptMessage(key(-113));
    EXPECT_FALSE(editMode) << "no objects";
    EXPECT_EQ(field->getSelected(), -1);

    FindableItem* a = add("a", IRect(0, 0, 1, 1));
    FindableItem* b = add("b", IRect(0, 0, 1, 1));
    add("c", IRect(0, 0, 1, 1));
    // Index 7 lies beyond the three objects. Entering edit mode must pull it back to the last one,
    // 2, before a key uses it as an index.
    field->setSelected(7);
    field->AcceptMessage(key(-113));
    ASSERT_TRUE(editMode);
    EXPECT_EQ(field->getSelected(), 2);
    field->AcceptMessage(key(-34));
    EXPECT_EQ(field->getSelected(), 0) << "Page Down wraps";
    field->AcceptMessage(key(-33));
    EXPECT_EQ(field->getSelected(), 2) << "Page Up wraps";
    // Index 1 is b. Moving it to the front gives b, a, c, and the selection follows the object to
    // 0, so pressing the key again changes nothing.
    field->setSelected(1);
    field->AcceptMessage(key(-36));
    EXPECT_EQ(field->getSelected(), 0);
    EXPECT_EQ(field->getItems()[0].get(), b) << "Home moves it to the front";
    field->AcceptMessage(key(-36));
    EXPECT_EQ(field->getSelected(), 0) << "already first";
    // This key moves the selected object one place back, not to the end: b, a, c becomes a, b, c.
    field->AcceptMessage(key(-35));
    EXPECT_EQ(field->getItems()[1].get(), b);
    EXPECT_EQ(field->getItems()[0].get(), a);
    field->AcceptMessage(key(-113));
    EXPECT_FALSE(editMode);
}
