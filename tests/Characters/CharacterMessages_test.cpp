// The character's own message handler and the operations that cut and feed its queue: what each
// message does, where it is passed on, the weighted idle-action draw, the walk into the house, the
// talk attachers and the dialogue cuts.
#include <gtest/gtest.h>

#include <functional>

#include "Characters/ShopLink.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "GUI/WidgetFactory.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shop/Shop.h"
#include "Shop/StandInDialogList.h"
#include "Support/QueueRows.h"
#include "Support/SpeechFixture.h"
#include "Support/TestCharacter.h"

using QueueRows::rows;

namespace {

// Keeps only the names of the messages, in order. That is enough to tell whether a message was
// passed on, and how often.
class RecordingGardenLink : public GardenScriptLink
{
public:
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    std::vector<std::string> received;
};

// A carried thing of the scene: where it was put and what it was told.
class CarriedThing : public GardenObject
{
public:
    CarriedThing() : GardenObject("Broom") {}
    // Whole messages are kept here, because the drop test reads the variables inside them.
    void AcceptMessage(const Message& message) override { received.push_back(message); }
    std::vector<Message> received;
};

// A character whose messages reach the base handler (the test character only records them).
class HandlerCharacter : public TestCharacter
{
public:
    HandlerCharacter()
    {
        personName = "Velmer";
        // The lambda holds the address of this object, so a copied character would still hand its
        // messages to the one it was copied from. The tests build each character in place.
        onMessage = [this](const Message& message) { PeopleParent::AcceptMessage(message); };
    }
};

// The message has a name and one variable but no data.
Message withInt(const char* publisher, const char* name, int value)
{
    Message message(publisher);
    message.getVariables().setInt(name, value);
    return message;
}

// The real garden hands a message it does not act on to every character, the sender included.
class EchoingGardenLink : public GardenScriptLink
{
public:
    void AcceptMessage(const Message& message) override
    {
        ++received;
        // The limit ends the exchange if the character keeps forwarding what it gets back. Such a
        // loop then shows as a count of 50 instead of overflowing the stack.
        if (received < 50 && echoTo)
            echoTo->AcceptMessage(message);
    }
    // Not owned; with null the link only counts.
    GardenObject* echoTo = nullptr;
    int received = 0;
};

} // namespace

// Puts a recording link where the character looks for the garden. The link is reached through a
// global pointer, so a test that sets another one has to put this one back before its own goes out
// of scope.
class CharacterMessages : public SpeechTest
{
protected:
    CharacterMessages() { setGardenScriptLink(&garden); }
    // The body of the destructor runs before the members are destroyed, so the pointer is cleared
    // while the link it names is still alive.
    ~CharacterMessages() override { setGardenScriptLink(nullptr); }

    RecordingGardenLink garden;
    HandlerCharacter character;
};

TEST_F(CharacterMessages, AWindowLightTheGardenHandsBackIsNotForwardedAgain)
{
    EchoingGardenLink echoing;
    // The character forwards the message, the garden returns it at once, and the second arrival
    // must stop there. One message at the garden is therefore the right count.
    echoing.echoTo = &character;
    setGardenScriptLink(&echoing);
    for (const char* name : {"LightOnWindow", "LightOffWindow"}) {
        echoing.received = 0;
        character.AcceptMessage(Message(name));
        EXPECT_EQ(echoing.received, 1) << name;
    }
    EXPECT_FALSE(character.windowLightOn);
    // The echoing link is a local and ends with this function, before the fixture clears the
    // pointer.
    setGardenScriptLink(&garden);
}

TEST_F(CharacterMessages, GardenRowsArePassedOnAndTheWindowLightFollows)
{
    for (const char* name : {"Quest Command", "SetShowQuestHelp", "SetNotShowQuestHelp", "BenchStartAction",
                             "Script Quest Command", "Find Quest Item", "Use Quest Item", "PlayBuildSound",
                             "LightOnWindow", "SetTalkActivePerson", "EndWaitPerson", "FinishQuest"}) {
        garden.received.clear();
        character.AcceptMessage(Message(name));
        EXPECT_EQ(garden.received, std::vector<std::string>{name}) << name;
    }
    // "LightOnWindow" was among the names above, and none of those after it turns the light off
    // again.
    EXPECT_TRUE(character.windowLightOn);
    character.AcceptMessage(Message("LightOffWindow"));
    EXPECT_FALSE(character.windowLightOn);

    // Unknown messages (and "SetBehaviour", which the subclasses handle) go nowhere.
    garden.received.clear();
    // The wait gives the unknown messages something to disturb: the last check finds it unchanged
    // and alone in the queue.
    character.Wait(2.0f);
    for (const char* name : {"SetBehaviour", "NoSuchMessage", ""})
        character.AcceptMessage(Message(name));
    EXPECT_TRUE(garden.received.empty());
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"0 - 1 2 (-500 -500) -1 | | | "}));
}

// Each row prepares a character, sends it one message and compares one piece of its state, written
// out as text. Queues, numbers and names can share a table that way.
TEST_F(CharacterMessages, StateRows)
{
    struct Case
    {
        const char* what;
        std::function<void(HandlerCharacter&)> before;
        Message message;
        std::function<std::string(HandlerCharacter&)> state;
        std::string expected;
    };
    // Puts the rows of the queue into one string, each closed by a semicolon, so that it can be
    // compared like the other states.
    auto queue = [](HandlerCharacter& c) {
        std::string out;
        for (const std::string& row : rows(c.actions))
            out += row + ";";
        return out;
    };
    auto held = [](HandlerCharacter& c) { return c.heldObject; };
    const std::vector<Case> cases = {
        {"SetArrow", {}, withInt("SetArrow", "arrow", 6), [](HandlerCharacter& c) { return std::to_string(c.standDirection); }, "6"},
        {"SetArrow without arrow", [](HandlerCharacter& c) { c.standDirection = 3; }, Message("SetArrow"),
         [](HandlerCharacter& c) { return std::to_string(c.standDirection); }, "0"},
        {"TakeSimpleObject", {}, Message("TakeSimpleObject", "Broom"), held, "Broom"},
        {"DropSimpleObject", [](HandlerCharacter& c) { c.heldObject = "Broom"; }, Message("DropSimpleObject"), held, ""},
        {"DropObject with nothing in hand", {}, Message("DropObject"),
         [](HandlerCharacter& c) { return std::to_string(c.carriedObjects.size()); }, "0"},
        {"DeleteLastBuyingPurchase", [](HandlerCharacter& c) { c.newPurchases = {{3, false}, {5, true}}; },
         Message("DeleteLastBuyingPurchase"), [](HandlerCharacter& c) {
             // The purchase taken away is the one at the front: of kinds 3 and 5, one is left and
             // it is 5.
             return std::to_string(c.newPurchases.size()) + " " + std::to_string(c.newPurchases.front().kind);
         }, "1 5"},
        {"DeleteLastBuyingPurchase of none", {}, Message("DeleteLastBuyingPurchase"),
         [](HandlerCharacter& c) { return std::to_string(c.newPurchases.size()); }, "0"},
        {"Reset", [](HandlerCharacter& c) {
             // Each field gets a value other than the one expected after the reset, so a field
             // that the handler skipped would show.
             c.talkQueue.push_back(textItem(3.0f));
             c.newPurchases = {{3, false}};
             c.textCut = true;
             c.bubbleState = 0;
             c.dreamState = 2;
             c.tutorialName = "Tut";
         }, Message("Reset"), [](HandlerCharacter& c) {
             // The first number adds the sizes of two lists, so 0 means that both are empty. After
             // it come the cut flag, which is cleared, the bubble and dream states, which both go
             // to 1, and the empty tutorial name.
             return std::to_string(c.talkQueue.size() + c.newPurchases.size()) + " " + std::to_string(c.textCut) + " "
                    + std::to_string(c.bubbleState) + " " + std::to_string(c.dreamState) + " [" + c.tutorialName + "]";
         }, "0 0 1 1 []"},
        {"FinishOnlyCurAction", [](HandlerCharacter& c) { c.Wait(-1.0f); c.Wait(4.0f); }, Message("FinishOnlyCurAction"),
         queue, "0 - 1 0 (-500 -500) -1 | | | ;0 - 1 4 (-500 -500) -1 | | | ;"},
        {"FinishDialog in a dialogue leaves it", [](HandlerCharacter& c) {
             // The expected text begins with the new dialogue state, 0. The current animation
             // stays with its count cut from 3 to 1 and its time at 0, so it ends soon, and the
             // wait behind it is gone. The next row sends the same message outside a dialogue,
             // where both waits remain.
             c.dialogState = 2;
             c.AddAnimByCountAction("Wave", 1.0f, 3, false);
             c.Wait(4.0f);
         }, Message("FinishDialog"), [queue](HandlerCharacter& c) { return std::to_string(c.dialogState) + " " + queue(c); },
         "0 6 Wave 1 0 (-500 -500) -1 | | | ;"},
        {"FinishDialog outside a dialogue", [](HandlerCharacter& c) { c.Wait(4.0f); c.Wait(5.0f); }, Message("FinishDialog"),
         [](HandlerCharacter& c) { return std::to_string(c.actions.size()); }, "2"},
        {"ClearAction finishes the behaviour", [](HandlerCharacter& c) { c.Wait(4.0f); }, Message("ClearAction"),
         [](HandlerCharacter& c) { return std::to_string(c.actions.size()); }, "0"},
    };
    for (const Case& entry : cases) {
        // A new character for each row, so that what one message leaves behind cannot affect the
        // next.
        HandlerCharacter c;
        if (entry.before)
            entry.before(c);
        c.AcceptMessage(entry.message);
        EXPECT_EQ(entry.state(c), entry.expected) << entry.what;
    }
    // A variable that is not there reads as 0, which is how the direction went from 3 to 0 in the
    // row without "arrow".
    EXPECT_EQ(log.count("arrow"), 1u); // the missing variable, logged once
}

TEST_F(CharacterMessages, PlaySampleAndClickVoice)
{
    character.clickSampleBase = "Click";
    // The sample name is the base with the number of the variant after it. With a single variant
    // it can only be "Click1", whatever the draw.
    character.clickSampleVariants = 1;
    character.clickSampleCooldown = -1.0f;
    character.AcceptMessage(Message("PlaySample", "Bell"));
    for (int i = 0; i < 20; ++i)
        character.AcceptMessage(Message("OnMouseDown"));
    // The bell and one click voice: twenty clicks with no time passing between them give one
    // sample. The size is asserted first because the next lines index into the list.
    ASSERT_EQ(sounds.samples.size(), 2u);
    EXPECT_EQ(sounds.samples[0], "Bell");
    EXPECT_EQ(sounds.samples[1], "Click1");
}

TEST_F(CharacterMessages, TakingAnotherObjectIsReportedAndTheSceneObjectGoesOffScreen)
{
    CarriedThing broom;
    broom.x = 40.0f;
    // The lookup creates the record, and the test ties the scene object to it. The record holds a
    // plain pointer, so the broom has to live as long as the handler may use it.
    character.carriedObjects["Broom"].object = &broom;
    character.AcceptMessage(Message("TakeObject", "Broom"));
    EXPECT_EQ(broom.x, -500.0f);
    EXPECT_EQ(log.count("already has this object in hand"), 0u);

    // The broom is still in the hand. The handler reports that and takes the rake all the same, so
    // the new object replaces the old one.
    character.AcceptMessage(Message("TakeObject", "Rake"));
    EXPECT_EQ(character.heldObject, "Rake");
    EXPECT_EQ(log.count("LittlePeople already has this object in hand: Broom"), 1u);
    // A name without a record gets an empty one.
    EXPECT_EQ(character.carriedObjects.count("Rake"), 1u);
    EXPECT_EQ(log.count("no record of the carried object \"Rake\""), 1u);
}

// Where the object lands, how it is drawn, and where the walk back to it leads.
TEST_F(CharacterMessages, DropObjectPutsItBesideTheCharacterAndRemembersTheSpot)
{
    struct Case
    {
        const char* person;
        float x, y;
        int direction;
        IPoint object;
        bool mirror;
        IPoint record;
    };
    // The butler's object lands 135 to the left and 108 above him: (300, 200) gives (165, 92). The
    // dog's offset is 32 and 18: (100, 50) gives (68, 32). In the last row the dog stands at x =
    // -10.5 and gets the larger offset, which gives (-145, -58). Directions 6 and 7 mirror the
    // picture, 4 and 2 do not.
    const Case cases[] = {
        {"Velmer", 300.7f, 200.2f, 6, IPoint(165, 92), true, IPoint(300, 200)},
        {"Velmer", 300.0f, 200.0f, 4, IPoint(165, 92), false, IPoint(300, 200)},
        {"Dog", 100.9f, 50.0f, 2, IPoint(68, 32), false, IPoint(100, 50)},
        // Left of the screen even the dog drops with the butler's offset.
        {"Dog", -10.5f, 50.0f, 7, IPoint(-145, -58), true, IPoint(-10, 50)},
    };
    for (const Case& entry : cases) {
        HandlerCharacter c;
        c.personName = entry.person;
        CarriedThing broom;
        c.carriedObjects["Broom"].object = &broom;
        c.heldObject = "Broom";
        c.x = entry.x;
        c.y = entry.y;
        c.standDirection = entry.direction;
        c.AcceptMessage(Message("DropObject"));

        const std::string what = std::string(entry.person) + " facing " + std::to_string(entry.direction);
        // The object keeps fractions, as in 300.7 - 135 = 165.7, so both coordinates are cut to
        // whole numbers before the comparison.
        EXPECT_EQ(IPoint(static_cast<int>(broom.x), static_cast<int>(broom.y)), entry.object) << what;
        ASSERT_EQ(broom.received.size(), 1u) << what;
        Message project = broom.received[0];
        EXPECT_EQ(project.getPublisher(), "SetProject");
        // The object is told 1 whichever way the character faces; only the mirror flag depends on
        // the direction.
        EXPECT_EQ(project.getVariables().getInt("arrow"), 1);
        EXPECT_EQ(project.getVariables().getBool("mirror"), entry.mirror) << what;
        // The record holds the spot and the direction of the character, not the place of the
        // object, because this is where the character has to stand to pick it up again.
        EXPECT_EQ(c.carriedObjects["Broom"].point, entry.record) << what;
        EXPECT_EQ(c.carriedObjects["Broom"].direction, entry.direction) << what;
        EXPECT_EQ(c.heldObject, "");
    }
}

TEST_F(CharacterMessages, WalkToObjectComesBeforeTheWholeQueue)
{
    character.carriedObjects["Broom"].point = IPoint(300, 200);
    character.carriedObjects["Broom"].direction = 6;
    character.AddWalkAction(IPoint(10, 20), 2, 1.0f);
    // Marking the first walk as started shows that even a running action is pushed back: the walk
    // to the object goes in front of it, and the three older actions keep their order.
    character.actions.front().started = true;
    character.AddAnimByCountAction("Wave", 1.0f, 2, false);
    character.Wait(3.0f);
    // Adding actions may set the flag already, so it is cleared to show that the message sets it.
    character.queueChanged = false;
    character.AcceptMessage(Message("AddWalkToObjectAction", "Broom"));
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{
                                           "2 - 1 1 (300 200) 6 | | | ",
                                           "2 - 1 1 (10 20) 2 | | | ",
                                           "6 Wave 2 1 (-500 -500) -1 | | | ",
                                           "0 - 1 3 (-500 -500) -1 | | | ",
                                       }));
    EXPECT_TRUE(character.queueChanged);

    // An unknown object: a walk to the empty record's point, nothing lost.
    character.AcceptMessage(Message("AddWalkToObjectAction", "Ghost"));
    EXPECT_EQ(rows(character.actions).front(), "2 - 1 1 (0 0) 0 | | | ");
    // The four actions from before and the new walk.
    EXPECT_EQ(character.actions.size(), 5u);
}

TEST_F(CharacterMessages, SkipCurrentPhraseOnlyAfterTheTextHasRunAWhile)
{
    struct Case
    {
        float shownFor;
        bool skips;
    };
    // The two times lie on either side of the limit and do not fix its exact value: after 0.5 s
    // the phrase cannot be skipped, after 2 s it can.
    for (const Case entry : {Case{0.5f, false}, Case{2.0f, true}}) {
        HandlerCharacter c;
        c.AddAnimByCountAction("Wave", 1.0f, 3, false);
        // A time other than 0 is needed here, or the check that the skip sets it to 0 would prove
        // nothing.
        c.actions.front().time = 3.0f;
        c.Wait(4.0f);
        // A 4-second text: the bubble stands for 3.5 s, and has been shown for `shownFor`.
        c.talkQueue.push_back(textItem(4.0f - entry.shownFor));
        c.bubbleState = 0;
        c.bubbleDuration = 3.5f;
        c.bubbleTime = entry.shownFor;
        c.AcceptMessage(Message("SkipCurrentPhrase"));
        const PeopleParent::Action& front = c.actions.front();
        if (entry.skips) {
            // A skip ends the text, moves the bubble to the end of its 3.5 s, and leaves the
            // animation its last round at double speed.
            EXPECT_EQ(c.talkQueue.front().time, 0.0f);
            EXPECT_EQ(c.bubbleTime, 3.5f);
            EXPECT_EQ(front.count, 1);
            EXPECT_EQ(front.time, 0.0f);
            EXPECT_EQ(front.timeScale, 2.0f);
        } else {
            EXPECT_EQ(c.talkQueue.front().time, 3.5f);
            EXPECT_EQ(c.bubbleTime, 0.5f);
            EXPECT_EQ(front.count, 3);
            EXPECT_EQ(front.timeScale, 1.0f);
        }
        EXPECT_EQ(c.actions.back().time, 4.0f); // the queue behind is untouched
    }
}

TEST_F(CharacterMessages, RandomActionsByWeightWithoutRepeating)
{
    character.actionWeights["A"] = {1.0f, 1.0f, 0.1f};
    character.actionWeights["B"] = {1.0f, 1.0f, 0.1f};
    // The text of each weight is cut to four characters, so 0.100000 reads "0.10" and small float
    // errors stay out of sight.
    auto weights = [&] {
        return std::to_string(character.actionWeights["A"].weight).substr(0, 4) + " "
               + std::to_string(character.actionWeights["B"].weight).substr(0, 4);
    };
    // The number is a share of the total weight: 0.25 of 2.0 is 0.5, which falls in the first 1.0
    // and so on A. Being drawn takes A's weight down to 0.1.
    EXPECT_EQ(character.DrawRandomAction(0.25f), "A");
    EXPECT_EQ(weights(), "0.10 1.00");
    // Total 1.1: 0.05 lands on A again, which was last: nothing is chosen and A recovers.
    EXPECT_EQ(character.DrawRandomAction(0.05f), "RandomWalking");
    EXPECT_EQ(weights(), "0.20 1.00");
    EXPECT_EQ(character.lastRandomAction, "RandomWalking");
    // The total is now 1.2, and 0.99 of it is about 1.19, past A's 0.2 and so on B. B drops to 0.1
    // while A recovers by another 0.1.
    EXPECT_EQ(character.DrawRandomAction(0.99f), "B");
    EXPECT_EQ(weights(), "0.30 0.10");

    // Without weights there is nothing to draw from, and the fallback name is returned whatever
    // the number.
    HandlerCharacter none;
    EXPECT_EQ(none.DrawRandomAction(0.5f), "RandomWalking");
}

TEST_F(CharacterMessages, GoInHouseWalksInLightsTheWindowAndComesBack)
{
    struct Case
    {
        const char* text;
        float time;
    };
    // An empty text adds no talk, and a negative time asks for a random stay. The second case
    // gives both, so the talk comes first and the stay is exactly as long as asked.
    for (const Case entry : {Case{"", -1.0f}, Case{"Bye", 3.0f}}) {
        // Most of the times are random, so they are checked as ranges. Several fixed seeds try
        // different values and still repeat the same way in each run.
        for (unsigned seed : {1u, 2u, 3u}) {
            math::srand(seed);
            HandlerCharacter c;
            c.x = 120.8f;
            c.y = 340.3f;
            c.RunGoInHouse(entry.text, entry.time);
            // A copy, so that the talk can be taken off the front and the remaining four actions
            // checked by the same indexes in both cases.
            std::deque<PeopleParent::Action> queue = c.actions;
            const std::string what = std::string("'") + entry.text + "' seed " + std::to_string(seed);
            if (*entry.text) {
                const PeopleParent::Action talk = queue.front();
                queue.pop_front();
                EXPECT_GE(talk.time, 1.0f) << what;
                EXPECT_LT(talk.time, 3.0f) << what;
                EXPECT_EQ(QueueRows::messages(talk.startMessages), "TalkText/Bye ") << what;
            }
            // The four are the walk to the house, the stay inside, a short pause after the light
            // goes out, and the walk back.
            ASSERT_EQ(queue.size(), 4u) << what;
            EXPECT_EQ(QueueRows::row(queue[0]), "2 - 1 1 (512 722) -1 | SetBehaviour/GoInHouse | | ") << what;
            const float stay = queue[1].time;
            if (entry.time < 0.0f) {
                EXPECT_GE(stay, 15.0f) << what;
                EXPECT_LT(stay, 25.0f) << what;
            } else {
                EXPECT_EQ(stay, 3.0f);
            }
            ASSERT_EQ(queue[1].duringMessages.size(), 1u);
            // The light comes on during the stay, half a second to a second after it begins, and
            // goes off at the start of the pause that follows.
            EXPECT_EQ(queue[1].duringMessages[0].message.getPublisher(), "LightOnWindow");
            EXPECT_GE(queue[1].duringMessages[0].delay, 0.5f) << what;
            EXPECT_LT(queue[1].duringMessages[0].delay, 1.0f) << what;
            EXPECT_GE(queue[2].time, 0.5f) << what;
            EXPECT_LT(queue[2].time, 2.0f) << what;
            EXPECT_EQ(QueueRows::messages(queue[2].startMessages), "LightOffWindow ");
            // The walk back leads to where the character stood when the call was made, with the
            // fractions cut off: (120.8, 340.3) becomes (120, 340).
            EXPECT_EQ(QueueRows::row(queue[3]), "2 - 1 1 (120 340) -1 | | | ") << what;
        }
    }
}

// After the dialogue trees end a character's action, a text asked for at once is said 0.3 s into
// the current action, until two more actions stand behind it.
TEST_F(CharacterMessages, TalkAfterADialogueActionRidesOnTheCurrentAction)
{
    // The marker "FinishDialogAction" sits between two other end messages. Ending the action takes
    // out the marker alone, keeps the others in order, and drops the wait behind.
    character.AddAnimByCountAction("Talk", 1.0f, 3, false);
    character.AddEndMessageToLastAction(Message("Before"));
    character.AddEndMessageToLastAction(Message("FinishDialogAction"));
    character.AddEndMessageToLastAction(Message("After"));
    character.Wait(5.0f);
    character.EndDialogAction();
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"6 Talk 1 0 (-500 -500) -1 | | | Before After "}));
    EXPECT_EQ(character.actions.front().timeScale, 1.0f);

    character.AddTalk(Message("TalkText", "Now"), 0.0f);
    character.AddTalk(Message("TalkText", "Later"), 1.0f); // a delayed text is not held
    character.Wait(1.0f);
    // One action stands behind the current one, so the text still goes to the current action. The
    // 0.3 s are added to the delay asked for: -0.1 becomes 0.2, as 0 became 0.3 above.
    character.AddTalk(Message("TalkText", "Still"), -0.1f);
    character.Wait(2.0f);
    // Now two actions stand behind, the hold is over, and the text goes to the last action with no
    // delay added.
    character.AddTalk(Message("TalkText", "Last"), 0.0f);
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{
                                           "6 Talk 1 0 (-500 -500) -1 | | TalkText/Now@0.3 TalkText/Later@1 "
                                           "TalkText/Still@0.2 | Before After ",
                                           "0 - 1 1 (-500 -500) -1 | | | ",
                                           "0 - 1 2 (-500 -500) -1 | | TalkText/Last | ",
                                       }));
    // The request carries "needAction" false from here on.
    EXPECT_TRUE(character.actions.back().duringMessages[0].message.getVariables().findName("needAction"));
}

TEST_F(CharacterMessages, TalkRequestsByKind)
{
    // One name for each kind of talk. A pack gives all its phrases, a sequence gives the first one
    // for this request, and an active talk is sent as such only when the request carries
    // "needAction".
    character.talkPacks["Pack"] = {"P1", "P2", "P3"};
    character.phraseSequences["Seq"] = {{false, "S1"}, {false, "S2"}};
    character.activeTalks["Act"] = {TalkAction()};
    Message needed("TalkText", "Act");
    needed.getVariables().setBool("needAction", true);
    character.AddTalk(Message("TalkText", "Pack"), 1.0f);
    character.AddTalk(Message("TalkText", "Seq"), 0.0f);
    character.AddTalk(Message("TalkText", "Act"), 0.0f);
    character.AddTalk(needed, 2.0f);
    character.AddTalkActionByTime("Pack", 5.0f);
    character.AddTalkActionByTime("Plain", 5.0f);
    // The queue was empty, so the first request made a one-second wait to carry the messages, and
    // the later ones joined it. The pack passes its delay to each phrase. Asked for by time, the
    // pack still gives plain texts, while the unknown name becomes "TalkTextByTime".
    EXPECT_EQ(rows(character.actions),
              (std::vector<std::string>{"0 - 1 1 (-500 -500) -1 | | TalkText/P1@1 TalkText/P2@1 TalkText/P3@1 TalkText/S1 "
                                        "TalkText/Act ActiveTalkText/Act@2 TalkText/P1 TalkText/P2 TalkText/P3 "
                                        "TalkTextByTime/Plain | "}));
    EXPECT_EQ(character.actions[0].duringMessages.back().message.getVariables().getFloat("time"), 5.0f);

    // Texts to the first action: not twice within two seconds; the current text is cut.
    character.Wait(3.0f);
    character.talkQueue.push_back(textItem(3.0f));
    character.talkQueue.push_back(textItem(3.0f));
    // Just under two seconds since the last talk: the request is dropped and both texts stay. At
    // exactly 2.0 it is accepted.
    character.timeSinceTalk = 1.9f;
    character.AddTextToFirstAction("Click");
    EXPECT_EQ(character.talkQueue.size(), 2u);
    character.timeSinceTalk = 2.0f;
    character.AddTextToFirstAction("Click");
    // An accepted text sets this time back to 0, so it has to be raised again before each new
    // request.
    character.timeSinceTalk = 2.0f;
    character.AddTextToFirstAction("Pack");
    character.timeSinceTalk = 2.0f;
    character.AddTextToFirstAction("Act");
    // One of the two texts is gone although three requests were accepted. The cut flag is set by
    // then, and a text already cut is not cut again.
    EXPECT_EQ(character.talkQueue.size(), 1u);
    EXPECT_EQ(character.timeSinceTalk, 0.0f);
    EXPECT_TRUE(character.textCut);
    const std::string during = QueueRows::messages(character.actions.front().duringMessages);
    EXPECT_NE(during.find("TalkTextByTime/Plain TalkText/Click TalkText/P1 TalkText/P2 TalkText/P3 ActiveTalkText/Act "),
              std::string::npos)
        << during;
    // The wait added later has received nothing, so the texts went to the first action and not to
    // the last.
    EXPECT_EQ(QueueRows::row(character.actions.back()), "0 - 1 3 (-500 -500) -1 | | | ");
}

TEST_F(CharacterMessages, DialogueCutsKeepOnlyTheCurrentAction)
{
    struct Case
    {
        const char* what;
        std::function<void(PeopleParent&)> cut;
        bool chair, textCut;
        float timeScale;
        std::size_t talkLeft;
    };
    // The plain cut plays the rest at double speed, while leaving and ending a dialogue action
    // keep the speed of 1.5. With the text already cut, the talk queue is left as it is.
    const std::vector<Case> cases = {
        {"cut", [](PeopleParent& c) { c.CutToCurrentAction(); }, false, false, 2.0f, 0},
        {"cut in the chair", [](PeopleParent& c) { c.CutToCurrentAction(); }, true, false, 2.0f, 0},
        {"cut after a text cut", [](PeopleParent& c) { c.CutToCurrentAction(); }, false, true, 2.0f, 2},
        {"leave", [](PeopleParent& c) { c.LeaveDialog(); }, false, false, 1.5f, 0},
        {"end of a dialogue action", [](PeopleParent& c) { c.EndDialogAction(); }, false, false, 1.5f, 0},
    };
    for (const Case& entry : cases) {
        HandlerCharacter c;
        c.AddAnimByCountAction("Wave", 1.5f, 4, false);
        c.actions.front().time = 2.0f;
        c.Wait(3.0f);
        c.chairPose = entry.chair;
        // With both poses set, only one end message may be added. In the chair it is "StandChair",
        // otherwise "StandDrums".
        c.drumsPose = true; // the chair comes first
        c.textCut = entry.textCut;
        c.idleSequenceActive = true;
        c.talkQueue = {textItem(2.0f), textItem(2.0f)};
        c.dreamState = 0;
        entry.cut(c);
        ASSERT_EQ(c.actions.size(), 1u) << entry.what;
        const PeopleParent::Action& kept = c.actions.front();
        EXPECT_EQ(kept.count, 1) << entry.what;
        EXPECT_EQ(kept.time, 0.0f) << entry.what;
        EXPECT_EQ(kept.timeScale, entry.timeScale) << entry.what;
        EXPECT_EQ(QueueRows::messages(kept.endMessages), entry.chair ? "StandChair " : "StandDrums ") << entry.what;
        EXPECT_TRUE(c.queueChanged);
        EXPECT_FALSE(c.idleSequenceActive);
        EXPECT_EQ(c.talkQueue.size(), entry.talkLeft) << entry.what;
        EXPECT_EQ(c.dreamState, 3) << entry.what;
    }

    // With an empty queue only the talk and the cloud end; nothing is queued.
    HandlerCharacter empty;
    empty.talkQueue = {textItem(2.0f)};
    empty.EndDialogAction();
    EXPECT_TRUE(empty.actions.empty());
    EXPECT_TRUE(empty.talkQueue.empty());
    // There is no current action for a later text to ride on, so the hold does not begin.
    EXPECT_FALSE(empty.talkHoldActive);
}

TEST_F(CharacterMessages, ProceedingWhileTalking)
{
    struct Case
    {
        const char* what;
        // Seconds left of each text in the talk queue.
        std::vector<float> texts;
        int actionCount;
        std::function<void(PeopleParent&)> attach;
        bool proceeds;
    };
    // The answer depends on the time left and on what is attached nearby. With 0.9 s left even a
    // text at the next start does not hold the character back. With 1.5 s left, talk within the
    // current action or anywhere in the next one does, and so does the end of the dialogue action.
    // Messages at the end of the current action, or two actions ahead, do not count.
    const std::vector<Case> cases = {
        {"no text", {}, 0, {}, true},
        {"one action", {3.0f}, 1, {}, false},
        {"0.9 s left", {0.9f}, 2, [](PeopleParent& c) { c.actions[1].startMessages.push_back({Message("TalkText", "x"), 0}); }, true},
        {"1.5 s left, a text at the next start", {1.5f}, 2,
         [](PeopleParent& c) { c.actions[1].startMessages.push_back({Message("TalkText", "x"), 0}); }, false},
        {"two short texts, nothing attached", {0.5f, 0.5f}, 2, {}, true},
        {"a phrase in the current action", {1.5f}, 2,
         [](PeopleParent& c) { c.actions[0].duringMessages.push_back({Message("TalkPhrase", "x"), 0}); }, false},
        {"an active talk at the next end", {1.5f}, 2,
         [](PeopleParent& c) { c.actions[1].endMessages.push_back({Message("ActiveTalkText", "x"), 0}); }, false},
        {"the dialogue action ends next", {1.5f}, 3,
         [](PeopleParent& c) { c.actions[1].endMessages.push_back({Message("FinishDialogAction"), 0}); }, false},
        {"a text two actions ahead", {1.5f}, 3,
         [](PeopleParent& c) { c.actions[2].startMessages.push_back({Message("TalkText", "x"), 0}); }, true},
        {"other messages", {1.5f}, 2, [](PeopleParent& c) { c.actions[0].endMessages.push_back({Message("TalkText", "x"), 0}); },
         true},
    };
    for (const Case& entry : cases) {
        HandlerCharacter c;
        for (const float time : entry.texts)
            c.talkQueue.push_back(textItem(time));
        for (int i = 0; i < entry.actionCount; ++i)
            c.Wait(2.0f);
        if (entry.attach)
            entry.attach(c);
        // The call names the base class, so its own rule is tested even if the test character
        // overrides the method.
        EXPECT_EQ(c.PeopleParent::CanProceedWhileTalking(), entry.proceeds) << entry.what;
    }
}

TEST_F(CharacterMessages, DialogueStateReachesTheHall)
{
    // The hall is told once, through the link that the speech fixture records.
    character.NotifyDialogState();
    EXPECT_EQ(hall.received, std::vector<std::string>{"UpdateDialogState"});
}

class CharacterShopRows : public CharacterMessages
{
protected:
    // Layers are global, so they are taken down here, or the next test would find a shop already
    // loaded.
    ~CharacterShopRows() override
    {
        Core::screen->Clear();
        Core::GUIManager::clear();
    }
    void loadShop()
    {
        // Both widget types are registered before the layer is loaded, because the loader has to
        // create them from the names in the file.
        GUI::WidgetFactory::RegisterWidgetType("Shop", GUI::WidgetFactory::creatorOf<Shop>());
        GUI::WidgetFactory::RegisterWidgetType("StandInDialogList", GUI::WidgetFactory::creatorOf<StandInDialogList>());
        filetest::writeFile("shop.xml", "<Layers><Layer name=\"Shop\"><Controls><Shop name=\"Shop\"/>"
                                        "<StandInDialogList name=\"DialogList\"/></Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("shop.xml");
    }
};

TEST_F(CharacterShopRows, ShopRowsReachTheShopLayerOrAreDroppedWithOneLine)
{
    // Without the layer: one line per message name, however often it comes.
    for (int i = 0; i < 3; ++i)
        character.AcceptMessage(Message("StartEndGameDialog"));
    // With no widget to take the message, the call returns false and logs a line of its own.
    EXPECT_FALSE(SendToDialogList(Message("Clear")));
    EXPECT_EQ(log.count("the message \"StartEndGameDialog\" is dropped"), 1u);
    EXPECT_EQ(log.count("No widget \"DialogList\""), 1u);

    // The same message that was dropped above must arrive once the layer is there, so the earlier
    // failure is not remembered against it.
    loadShop();
    for (const char* name : {"StartEndGameDialog", "SetLockQuestTime", "EndHistoryMode"})
        character.AcceptMessage(Message(name, "d"));
    EXPECT_TRUE(SendToDialogList(Message("AddItem", "line")));
    // These lines come from the two widgets, which log what they receive, so each count of 1 shows
    // a single delivery.
    for (const char* line : {"Shop: StartEndGameDialog d", "Shop: SetLockQuestTime d", "Shop: EndHistoryMode d",
                             "DialogList: AddItem"})
        EXPECT_EQ(log.count(line), 1u) << line;
    // Shop messages go to the shop layer alone, and the garden sees none of them, loaded or not.
    EXPECT_TRUE(garden.received.empty());
}
