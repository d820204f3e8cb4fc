// What a character says: how long a text stays, what the talk operations queue, the weighted
// phrase packs, the purchase comments and the click voice.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <rapidxml.hpp>

#include "Characters/PhrasePack.h"
#include "Characters/TextShowTime.h"
#include "Support/QueueRows.h"
#include "Support/SpeechFixture.h"
#include "Support/TestCharacter.h"

using QueueRows::rows;

namespace {

// "kind time text|picture [below]" per queued talk item.
std::vector<std::string> talkRows(const PeopleParent& character)
{
    std::vector<std::string> out;
    for (const TalkItem& item : character.talkQueue) {
        // A fresh stream for each item keeps the default number format, six significant digits
        // with no trailing zeros, so a time of 0.6 reads "0.6" and 1.0 reads "1". The expected
        // rows rely on that.
        std::ostringstream row;
        row << item.kind << " " << item.time;
        if (item.text)
            row << " " << item.text->getSource();
        if (item.cloudTexture)
            row << " picture";
        if (!item.above)
            row << " below";
        out.push_back(row.str());
    }
    return out;
}

// The text is taken by value because rapidxml parses in place: it writes into the buffer, and its
// nodes point into it. Buffer and document both live until the pack has been returned.
PhrasePack readPack(std::string xml)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    // The root must be named "Pack": first_node gives null for a missing node, and the result is
    // dereferenced unchecked.
    return ReadPhrasePack(*document.first_node("Pack"));
}

Phrase phrase(const std::string& textId, float probability, std::vector<PurchaseCondition> conditions = {})
{
    Phrase p;
    p.textId = textId;
    // Both weights start equal, since picking changes probability while baseProbability keeps the
    // starting value. The fields not set here, such as onSelectMul, keep the defaults of Phrase.
    p.probability = p.baseProbability = probability;
    p.conditions = std::move(conditions);
    return p;
}

} // namespace

TEST_F(SpeechTest, ShowTimeDropsAtTwentyAndFiftyLetters)
{
    struct Case
    {
        const char* id;
        float speed;
        float seconds;
    };
    // Taking the number in each id as its letter count, speed 1 gives 0.2 s a letter for 19
    // letters (3.8), 0.1 s for 20 and 49 (2.0 and 4.9) and 0.09 s for 50 (4.5). The rate changes
    // for the whole text, so 20 letters stay for less time than 19. Speed 2 doubles every time.
    const Case cases[] = {
        {"L19", 1.0f, 3.8f}, {"L20", 1.0f, 2.0f}, {"L49", 1.0f, 4.9f}, {"L50", 1.0f, 4.5f},
        {"L19", 2.0f, 7.6f}, {"L20", 2.0f, 4.0f}, {"L49", 2.0f, 9.8f}, {"L50", 2.0f, 9.0f},
    };
    for (const Case& entry : cases) {
        gameInfo.SetTextSpeed(entry.speed);
        EXPECT_NEAR(GetTextShowTime(texts.getText(entry.id)), entry.seconds, 1e-4f) << entry.id << " " << entry.speed;
    }
    EXPECT_EQ(GetTextShowTime(nullptr), 0.0f);
    // A text stored as UTF-8 counts letters as the one-byte code page did.
    gameInfo.SetTextSpeed(1.0f);
    // Five bytes but three letters: each accented letter takes two bytes. The "t" is no hex digit,
    // so it ends the escape before it.
    TText accented("\xc3\xa9t\xc3\xa9", "", &style);
    // Three letters at 0.2 s make 0.6 s; counting bytes would give 1.0 s.
    EXPECT_NEAR(GetTextShowTime(&accented), 3.0f / 5.0f, 1e-5f);
}

TEST_F(SpeechTest, TalkOperationsQueueTheirItems)
{
    struct Case
    {
        const char* what;
        std::function<void(TestCharacter&)> run;
        std::vector<std::string> talk;
    };
    // The times follow from the length of the text at 0.2 s a letter: "Hello" has five letters and
    // gets 1 s, "One" gets 0.6 s, "FromPack" with eight gets 1.6 s.
    const std::vector<Case> cases = {
        {"a plain text", [](TestCharacter& c) { c.AddTalkText("Hello"); }, {"1 1 Hello"}},
        {"a talk pack in order; a missing text is skipped",
         [](TestCharacter& c) {
             c.talkPacks["Pack"] = {"One", "Gone", "Three"};
             c.AddTalkText("Pack");
         },
         {"1 0.6 One", "1 1 Three"}},
        {"a sequence of three goes round",
         [](TestCharacter& c) {
             // Four calls on three entries: the fourth gives A1 again, so the place in the
             // sequence is kept from one call to the next.
             c.phraseSequences["Seq"] = {{false, "A1"}, {false, "B1"}, {false, "C1"}};
             for (int i = 0; i < 4; ++i)
                 c.AddTalkText("Seq");
         },
         {"1 0.4 A1", "1 0.4 B1", "1 0.4 C1", "1 0.4 A1"}},
        {"an empty sequence says nothing", [](TestCharacter& c) { c.phraseSequences["Seq"]; c.AddTalkText("Seq"); }, {}},
        {"a pack wins over a sequence of the same name",
         [](TestCharacter& c) {
             c.talkPacks["Both"] = {"FromPack"};
             c.phraseSequences["Both"] = {{false, "FromSeq"}};
             c.AddTalkText("Both");
         },
         {"1 1.6 FromPack"}},
        {"by time, no table", [](TestCharacter& c) {
             c.talkPacks["Pack"] = {"One"};
             // A pack named "Pack" exists, yet the row shows the text "Pack" itself for the given
             // 7 s: this call does not look into talk packs. The missing "Gone" queues nothing and
             // is logged.
             c.AddTalkTextByTime("Pack", 7.0f);
             c.AddTalkTextByTime("Gone", 7.0f);
         }, {"1 7 Pack"}},
        {"below, and below without a text", [](TestCharacter& c) {
             c.AddTalkItemBelow(TextDirectory::findText("Hi"));
             // Without a text this still queues an item of kind 0 and time 0, placed below, while
             // AddTalkItem(nullptr) on the next line queues nothing. The "below" in the second
             // expected row tells the two apart.
             c.AddTalkItemBelow(nullptr);
             c.AddTalkItem(nullptr);
         }, {"1 0.4 Hi below", "0 0 below"}},
        {"a cloud, and one without a picture is a pause",
         [](TestCharacter& c) {
             // The address of the character serves only as a picture pointer that is not null;
             // talkRows tests the pointer and never reads through it.
             c.AddDreamCloudItem(3.0f, reinterpret_cast<Render::Texture*>(&c), 0, 0);
             c.AddDreamCloudItem(2.0f, nullptr, 5, 5);
         },
         {"2 3 picture", "0 2"}},
        {"ClearTalkAction(2) on three texts keeps one of 2 s",
         [](TestCharacter& c) {
             for (const char* id : {"A", "B", "C"})
                 c.AddTalkText(id);
             // The first text stays and its time becomes 2 s, although "A" alone would last 0.2 s;
             // the other two are dropped. In the next case 0 s turns into 0.05 s.
             c.ClearTalkAction(2.0f);
         },
         {"1 2 A"}},
        {"ClearTalkAction(0) keeps the current text for 0.05 s",
         [](TestCharacter& c) {
             c.AddTalkText("A");
             c.AddTalkText("B");
             c.ClearTalkAction(0.0f);
         },
         {"1 0.05 A"}},
    };
    for (const Case& entry : cases) {
        TestCharacter character;
        entry.run(character);
        EXPECT_EQ(talkRows(character), entry.talk) << entry.what;
    }
    // Two cases ask for "Gone", the talk pack and the text by time, and each logs it once.
    EXPECT_EQ(log.count("try AddTalkText, but such text dosn't exist: Gone"), 2u);
}

TEST_F(SpeechTest, ClearingTalkClosesTheBubbleAndTheCloud)
{
    struct Case
    {
        float time;
        float bubbleTimeAfter;
    };
    // The bubble has shown 1 s of 3: it closes `time` from now, never later than planned.
    const Case cases[] = {{0.0f, 3.0f}, {0.5f, 2.5f}, {2.0f, 1.0f}, {2.5f, 1.0f}};
    for (const Case& entry : cases) {
        TestCharacter character;
        // A queued text gives the clearing something to cut; the quiet character further down has
        // none, and its textCut stays false.
        character.AddTalkText("A");
        character.bubbleState = 0;
        character.bubbleDuration = 3.0f;
        character.bubbleTime = 1.0f;
        character.dreamState = 0;
        character.ClearTalkAction(entry.time);
        // The result is the later of the current time and duration minus `time`: 0.5 moves the
        // bubble to 3 - 0.5 = 2.5, while 2.5 would give 0.5, which lies behind the 1 s already
        // shown, so it stays at 1.
        EXPECT_FLOAT_EQ(character.bubbleTime, entry.bubbleTimeAfter) << entry.time;
        EXPECT_EQ(character.dreamState, 3);
        EXPECT_TRUE(character.textCut);
    }
    TestCharacter quiet;
    quiet.dreamState = 1;
    quiet.ClearTalkAction(1.0f);
    EXPECT_EQ(quiet.dreamState, 1);
    EXPECT_FALSE(quiet.textCut) << "nothing to cut";
}

TEST_F(SpeechTest, ClearAllTextDropsTalkMessagesOnly)
{
    TestCharacter character;
    character.Wait(1.0f);
    // Messages attach to the last queued action, so these calls must come between the two waits to
    // land on the first one.
    character.AddStartMessageToLastAction(Message("TalkPhrase", "P"));
    character.AddStartMessageToLastAction(Message("SetBehaviour", "Talk"));
    character.AddMessageToLastAction(Message("TalkText", "T"), 1.0f);
    character.AddMessageToLastAction(Message("PlaySample", "S"), 2.0f);
    character.Wait(1.0f);
    character.AddEndMessageToLastAction(Message("ActiveTalkText", "a"));
    character.AddEndMessageToLastAction(Message("FinishDialog"));
    // Messages are dropped by publisher, not by data: SetBehaviour stays although its data is
    // "Talk". Both waits keep their places and their 1 s.
    character.ClearAllText(1.0f);
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"0 - 1 1 (-500 -500) -1 | SetBehaviour/Talk | PlaySample/S@2 | ",
                                                                 "0 - 1 1 (-500 -500) -1 | | | FinishDialog "}));
}

TEST_F(SpeechTest, PhrasePacksReadWithTheirDefaults)
{
    const PhrasePack pack = readPack(
        "<Pack><Phrase textId='A' probability='2.5' onSelectMul='0.5' timeOnScreen='3' pause='1.5'>"
        "<Purchase id='Piano' iteration='2' sign='=='/><Purchase id='Nothing' sign='!='/><Purchase id='TV'/></Phrase>"
        "<Phrase/><Other textId='C'/></Pack>");
    // The empty Phrase counts and takes the defaults, while the element named Other is skipped
    // even though it has a textId.
    ASSERT_EQ(pack.phrases.size(), 2u);
    const Phrase& full = pack.phrases[0];
    EXPECT_EQ(full.textId, "A");
    EXPECT_EQ(full.probability, 2.5f);
    EXPECT_EQ(full.baseProbability, 2.5f);
    EXPECT_EQ(full.onSelectMul, 0.5f);
    EXPECT_EQ(full.timeOnScreen, 3.0f);
    EXPECT_EQ(full.pause, 1.5f);
    ASSERT_EQ(full.conditions.size(), 3u);
    EXPECT_EQ(full.conditions[0].purchaseKind, PersParent::GetPurchaseType("Piano", false));
    EXPECT_EQ(full.conditions[0].iteration, 2);
    EXPECT_TRUE(full.conditions[0].equal);
    EXPECT_EQ(full.conditions[1].purchaseKind, 20) << "an unknown purchase matches none";
    EXPECT_FALSE(full.conditions[1].equal);
    EXPECT_FALSE(full.conditions[2].equal) << "no sign is not equal";
    const Phrase& bare = pack.phrases[1];
    EXPECT_EQ(bare.textId, "");
    // A phrase without a probability weighs nothing, and PickPhrase finds nothing to say in a pack
    // where all weights are 0.
    EXPECT_EQ(bare.probability, 0.0f);
    EXPECT_EQ(bare.onSelectMul, 0.1f);
    EXPECT_EQ(bare.timeOnScreen, 8.0f);
    EXPECT_EQ(bare.pause, 0.0f);
    EXPECT_EQ(pack.lastTextId, "");
}

TEST_F(SpeechTest, OnePhraseIsSaidOnceUntilAnotherComes)
{
    const int piano = PersParent::GetPurchaseType("Piano", false);
    PhrasePack pack;
    // "Other" only while the piano is not in its first look.
    pack.phrases = {phrase("Only", 1.0f), phrase("Other", 1.0f, {{piano, false, 1}})};
    // The condition on "Other" reads "state not equal to 1", so state 1 shuts it out and state 2,
    // set further down, lets it in.
    hall.states[piano] = 1;
    // The id starts with a leftover value to show that a pick overwrites it; a refused pick clears
    // it to an empty string.
    std::string id = "stale";
    float pause = -1.0f;
    EXPECT_TRUE(PickPhrase(pack, id, pause));
    EXPECT_EQ(id, "Only");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(PickPhrase(pack, id, pause));
        EXPECT_EQ(id, "");
    }
    EXPECT_EQ(pack.phrases[0].probability, 1.0f) << "a weight of 1 does not drop";
    hall.states[piano] = 2;
    bool otherSaid = false;
    // Both weights are 1, so chance decides which phrase comes up and a try may say nothing; fifty
    // tries make missing "Other" practically impossible. PickPhrase must stand left of && because
    // it writes the id compared on the right. The loop stops at the first "Other", which leaves it
    // as the last phrase said.
    for (int i = 0; i < 50 && !otherSaid; ++i)
        otherSaid = PickPhrase(pack, id, pause) && id == "Other";
    ASSERT_TRUE(otherSaid);
    EXPECT_FALSE(PickPhrase(pack, id, pause) && id == "Other") << "no repeat of the other either";

    PhrasePack silent;
    silent.phrases = {phrase("Zero", 0.0f), phrase("AlsoZero", 0.0f)};
    EXPECT_FALSE(PickPhrase(silent, id, pause));
    EXPECT_EQ(id, "");
}

TEST_F(SpeechTest, PickedWeightDropsAndRecoversWhenPassed)
{
    PhrasePack pack;
    pack.phrases = {phrase("Heavy", 3.0f), phrase("Light", 1.0f)};
    std::string id;
    float pause = 0.0f;
    int passedOver = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = pack.phrases[0].probability;
        // Forgetting the last text allows the same phrase twice running, so every one of the 200
        // picks must succeed.
        pack.lastTextId.clear();
        ASSERT_TRUE(PickPhrase(pack, id, pause));
        const float after = pack.phrases[0].probability;
        if (id == "Heavy") {
            // Only a weight above 1 drops when picked: 3 becomes 0.3, while 0.9 stays 0.9.
            EXPECT_NEAR(after, before > 1.0f ? before * 0.1f : before, 1e-5f);
        } else {
            ++passedOver;
            // Each time it is passed over, the weight gains 0.3 up to its base of 3, so after a
            // drop to 0.3 it takes nine passes to recover fully.
            EXPECT_NEAR(after, std::min(before + 0.3f, 3.0f), 1e-5f);
        }
        EXPECT_EQ(pack.phrases[1].probability, 1.0f) << "the later phrase is never touched";
    }
    // Makes sure that the recovery branch above really ran often enough to mean something.
    EXPECT_GT(passedOver, 20);
}

TEST_F(SpeechTest, PurchaseTalkOfTheRequestedType)
{
    const int piano = PersParent::GetPurchaseType("Piano", false);
    // Builds a talk with a single animation step whose text, "Say" plus the animation name, starts
    // 0.5 s into it.
    auto talk = [](int type, int kind, const char* animation, std::vector<PurchaseCondition> conditions = {}) {
        PurchaseTalk t;
        t.type = type;
        t.purchaseKind = kind;
        t.weight = t.baseWeight = 1.0f;
        t.conditions = std::move(conditions);
        TalkAction step;
        step.kind = TalkAction::PlayAnim;
        step.name = animation;
        step.textId = std::string("Say") + animation;
        step.textStartTime = 0.5f;
        t.actions = {step};
        return t;
    };
    // This wait is queued even when no talk is found, so it appears in the failing cases too.
    const std::string talkWait = "0 - 1 0.5 (-500 -500) -1 | SetBehaviour/Talk | | ";

    TestCharacter none;
    none.PeopleParent::purchaseTalks = {talk(1, piano, "Wave")};
    EXPECT_FALSE(none.RunTalkingAboutPurchase("goodPurchase"));
    EXPECT_EQ(rows(none.actions), std::vector<std::string>{talkWait});

    TestCharacter unknown;
    // GetTalkType answers 6 for an unknown name, so a talk of type 6 would match by number alone;
    // the run must still refuse it.
    unknown.PeopleParent::purchaseTalks = {talk(6, piano, "Wave")};
    EXPECT_FALSE(unknown.RunTalkingAboutPurchase("oddType")) << "an unknown type qualifies no talk";
    EXPECT_EQ(rows(unknown.actions), std::vector<std::string>{talkWait});
    EXPECT_EQ(log.count("No such type talking: oddType"), 1u);

    TestCharacter newest;
    newest.newPurchases = {{piano, false}};
    // Only "Nod" can be chosen, which makes the result independent of chance: "Wrong" is about
    // another purchase kind, and "Bow" wants a piano state other than 2 while the hall reports 2.
    newest.PeopleParent::purchaseTalks = {talk(1, 3, "Wrong"), talk(1, piano, "Bow", {{piano, false, 2}}), talk(1, piano, "Nod")};
    hall.states[piano] = 2;
    EXPECT_TRUE(newest.RunTalkingAboutPurchase("purchaseAppear"));
    EXPECT_EQ(rows(newest.actions), (std::vector<std::string>{talkWait, "6 Nod 1 1 (-500 -500) -1 | | TalkText/SayNod@0.5 | "}));
    // Here a chosen weight of 1 does drop, to 0.2, unlike the weight of 1 in a phrase pack.
    EXPECT_FLOAT_EQ(newest.PeopleParent::purchaseTalks[2].weight, 0.2f);
    EXPECT_FLOAT_EQ(newest.PeopleParent::purchaseTalks[0].weight, 1.0f);

    EXPECT_EQ(PeopleParent::GetTalkType("heartPurchase"), 4);
    EXPECT_EQ(PeopleParent::GetTalkType("noSuch"), 6);
    EXPECT_EQ(log.count("No such talk type as: noSuch"), 1u);
}

TEST_F(SpeechTest, PhoneDreamWithAnActionTalksOnThePhone)
{
    TestCharacter character;
    character.Wait(1.0f);
    character.Wait(2.0f);
    // The cloud goes to the first waiting action and the phone behaviour to the last one.
    character.AddShowDreamAction("PhoneDream", true);
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"0 - 1 1 (-500 -500) -1 | | ShowDreamCloud/PhoneDream | ",
                                                                 "0 - 1 2 (-500 -500) -1 | SetBehaviour/WalkTalkPhone | | "}));
    const Message& cloud = character.actions.front().duringMessages.front().message;
    // The cloud lasts as long as both waits together, 1 + 2 = 3 s. The cast only lifts the const
    // of the reference; the message itself belongs to a character that is not const.
    EXPECT_EQ(const_cast<Message&>(cloud).getVariables().getFloat("time"), 3.0f);
}

TEST_F(SpeechTest, ClickVoiceOneTimeInThreeThenAPause)
{
    std::string xml = "<Settings><sound prefix='Hey' count='3' delay='1.5'/></Settings>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    TestCharacter character;
    character.PlayClickVoice();
    EXPECT_TRUE(sounds.samples.empty()) << "no voice before it is read";
    character.ReadClickVoice(*document.first_node("Settings"));
    EXPECT_EQ(character.clickSampleCooldown, -1.0f);

    int plays = 0;
    const int clicks = 3000;
    for (int i = 0; i < clicks; ++i) {
        const std::size_t before = sounds.samples.size();
        character.PlayClickVoice();
        // An unchanged sample count means that this click stayed silent, so there is no pause to
        // check.
        if (sounds.samples.size() == before)
            continue;
        ++plays;
        EXPECT_EQ(character.clickSampleCooldown, 1.5f);
        character.PlayClickVoice();
        EXPECT_EQ(sounds.samples.size(), before + 1) << "the pause holds the next voice";
        // Nothing in this loop lets time pass, so the pause is ended by hand; otherwise every
        // later click would be silent.
        character.clickSampleCooldown = -1.0f;
    }
    // With 3000 clicks the standard deviation of the share is about 0.009, so a margin of 0.04
    // leaves more than four deviations for chance.
    EXPECT_NEAR(plays / static_cast<double>(clicks), 1.0 / 3.0, 0.04);
    for (const std::string& sample : sounds.samples)
        EXPECT_TRUE(sample == "Hey1" || sample == "Hey2" || sample == "Hey3") << sample;
    EXPECT_TRUE(sounds.pans.empty()) << "click voices are not panned";
}
