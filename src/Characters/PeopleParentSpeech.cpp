// The character's speech: the talk queue and its items, the dream cloud's start, the speech tables
// (talk packs, phrase sequences, active talks, purchase talks) and the click voice.
#include "Characters/PeopleParent.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <rapidxml.hpp>

#include "Characters/TextShowTime.h"
#include "Core/Util/AssertionReport.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Render/Text/TText.h"
#include "math/Random.h"

namespace {

// A talk type's number is its index here. GetTalkType hands the index out, and
// RunTalkingAboutPurchase treats 1 and 2 specially and compares the index with each talk's stored
// type, so reordering the names changes which talks qualify.
const std::array<const char*, 7> kTalkTypes = {"purchaseAbsent", "purchaseAppear", "afterDesign", "goodPurchase",
                                               "heartPurchase",  "designPurchase", "strange"};

// Callers count on a result below 1: AddShowDreamAction doubles and truncates it to get 0 or 1,
// and the weighted pick needs a draw below the sum of the weights.
float speechDraw() { return static_cast<float>(math::rand()) / 32768.0f; }

void reportSpeech(const std::string& message) { ReportAssertionFailure("Assertion failed", message, __FILE__, __LINE__); }

// Character sounds sit where the character stands: full left at x 400 - 400/0.7 and beyond.
float speechPan(float x) { return (x - 400.0f) / 400.0f * 0.7f; }

bool isTalkMessage(const ActionMessage& entry)
{
    const std::string& publisher = entry.message.getPublisher();
    return publisher == "TalkText" || publisher == "TalkPhrase" || publisher == "ActiveTalkText";
}

// Goes through one message list of an action. Messages from other publishers stay, in their old
// order.
void dropTalkMessages(std::deque<ActionMessage>& messages)
{
    messages.erase(std::remove_if(messages.begin(), messages.end(), isTalkMessage), messages.end());
}

} // namespace

// Gives null for an unknown id once it is reported, so callers test the result and queue nothing
// for it.
TText* PeopleParent::speechText(const std::string& textId)
{
    TText* text = TextDirectory::findText(textId);
    if (!text)
        reportSpeech("try AddTalkText, but such text dosn't exist: " + textId);
    return text;
}

void PeopleParent::AddTalkItem(TText* text)
{
    if (!text)
        return;
    TalkItem item;
    item.kind = TalkItem::Text;
    item.time = GetTextShowTime(text);
    item.text = text;
    talkQueue.push_back(item);
}

// Unlike AddTalkItem, a null text still takes a place in the queue. The item is also marked as not
// above.
void PeopleParent::AddTalkItemBelow(TText* text)
{
    TalkItem item;
    // Without a text the item is a pause of no time.
    item.kind = text ? TalkItem::Text : TalkItem::Pause;
    item.time = GetTextShowTime(text);
    item.text = text;
    item.above = false;
    talkQueue.push_back(item);
}

// The id is looked up as a pack first, then as a phrase sequence, then as a plain text, so a pack
// hides a sequence or text of the same name. A pack queues all its texts at once, a sequence one
// text per call. With entries A, B and C, three calls queue A, B and C; the fourth finds all of
// them used, clears the marks and queues A again.
void PeopleParent::AddTalkText(const std::string& textId)
{
    if (auto pack = talkPacks.find(textId); pack != talkPacks.end()) {
        for (const std::string& id : pack->second)
            if (TText* text = speechText(id))
                AddTalkItem(text);
        return;
    }
    if (auto sequence = phraseSequences.find(textId); sequence != phraseSequences.end()) {
        std::vector<PhraseEntry>& entries = sequence->second;
        if (entries.empty())
            return;
        auto next = std::find_if(entries.begin(), entries.end(), [](const PhraseEntry& e) { return !e.used; });
        if (next == entries.end()) {
            for (PhraseEntry& entry : entries)
                entry.used = false;
            next = entries.begin();
        }
        // Marked before the text is looked up, so an entry whose text doesn't exist is passed over
        // next time instead of blocking the sequence.
        next->used = true;
        if (TText* text = speechText(next->textId))
            AddTalkItem(text);
        return;
    }
    if (TText* text = speechText(textId))
        AddTalkItem(text);
}

// The caller sets how long the text shows, in place of GetTextShowTime. Packs and phrase sequences
// are not consulted here.
void PeopleParent::AddTalkTextByTime(const std::string& textId, float time)
{
    TText* text = speechText(textId);
    if (!text)
        return;
    TalkItem item;
    item.kind = TalkItem::Text;
    item.time = time;
    item.text = text;
    talkQueue.push_back(item);
}

void PeopleParent::HideDreamCloud()
{
    // A cloud already in state 1 or 3 is left alone, so repeated calls don't set dreamTime back to
    // 0.
    if (dreamState != 1 && dreamState != 3) {
        dreamState = 3;
        dreamTime = 0.0f;
    }
}

void PeopleParent::ClearTalkAction(float time)
{
    HideDreamCloud();
    if (talkQueue.empty())
        return;
    // Only the front item survives, with its time replaced. The queue is known not to be empty
    // here, so this never adds an item. A time of 0 or less becomes 0.05.
    talkQueue.resize(1);
    talkQueue.front().time = time > 0.0f ? time : 0.05f;
    // The bubble closes `time` from now (the unclamped time: 0 closes it at once).
    if (bubbleState == 0 && bubbleTime < bubbleDuration - time)
        bubbleTime = bubbleDuration - time;
    textCut = true;
}

// Besides the queue, talk still waiting inside queued actions is removed, or it would be said when
// those actions run. The actions themselves and their other messages stay.
void PeopleParent::ClearAllText(float time)
{
    ClearTalkAction(time);
    for (Action& action : actions) {
        dropTalkMessages(action.startMessages);
        dropTalkMessages(action.duringMessages);
        dropTalkMessages(action.endMessages);
    }
}

void PeopleParent::AddDreamCloudItem(float time, Render::Texture* picture, int x, int y)
{
    TalkItem item;
    // Without a picture the item is a pause that keeps the given time.
    item.kind = picture ? TalkItem::DreamCloud : TalkItem::Pause;
    item.time = time;
    item.cloudTexture = picture;
    item.position = IPoint(x, y);
    talkQueue.push_back(item);
}

void PeopleParent::StartDreamCloud(Render::Texture* picture, float time, int x, int y)
{
    if (quietTime > 0.0f)
        return;
    // The point (0, 0) means that no position was given; dreamPosition then keeps its old value
    // and the flag tells that it doesn't count.
    dreamAtPosition = x != 0 || y != 0;
    if (dreamAtPosition)
        dreamPosition = IPoint(x, y);
    dreamTime = 0.0f;
    dreamTexture = picture;
    dreamState = 2;
    dreamDuration = time;
    // The parameters x and y hide the members of the same name, so this-> is needed here and for
    // the pan below: the side and the sound follow the character, not the cloud's position.
    bubbleOnRight = this->x < 700.0f;
    bubbleAbove = this->y < 450.0f;
    if (alpha > 0.0f) {
        SceneSoundSource& sound = sceneSounds();
        sound.SetSamplePan(sound.PlaySample("TalkPeople", false), speechPan(this->x));
    }
}

// With needAction the cloud always goes to the current action, without delay. Otherwise a draw
// decides: below 0.5 it starts with the last queued action, else it is dropped. The phone
// behaviour is added for "PhoneDream" even when the cloud was dropped.
void PeopleParent::AddShowDreamAction(const std::string& picture, bool needAction)
{
    Message cloud("ShowDreamCloud", picture);
    cloud.getVariables().setFloat("time", 3.0f);
    if (needAction) {
        cloud.getVariables().setBool("needAction", false);
        AddTalkToCurrentAction(cloud, 0.0f);
    } else if (static_cast<int>(speechDraw() * 2.0f) == 0) {
        AddStartMessageToLastAction(cloud);
    }
    if (picture == "PhoneDream")
        AddStartMessageToLastAction(Message("SetBehaviour", "WalkTalkPhone"));
}

// An unknown name is reported and counts as 6, "strange", whereas RunTalkingAboutPurchase gives it
// -1.
int PeopleParent::GetTalkType(const std::string& name)
{
    for (std::size_t i = 0; i < kTalkTypes.size(); ++i)
        if (name == kTalkTypes[i])
            return static_cast<int>(i);
    reportSpeech("No such talk type as: " + name);
    return 6;
}

// Queues a wait with the talk behaviour, then one talk picked at random by weight among those that
// qualify. The wait stays queued even when the result is false.
bool PeopleParent::RunTalkingAboutPurchase(const std::string& talkType)
{
    // An unknown type is reported and qualifies no talk; the character still pauses to talk.
    int type = -1;
    if (auto known = std::find(kTalkTypes.begin(), kTalkTypes.end(), talkType); known != kTalkTypes.end())
        type = static_cast<int>(known - kTalkTypes.begin());
    else
        reportSpeech("No such type talking: " + talkType);
    AddWaitAction(0.5f, -1, false, false, 1.0f);
    AddStartMessageToLastAction(Message("SetBehaviour", "Talk"));

    // For types 1 and 2 only talks about the kind at the front of newPurchases qualify; with that
    // list empty, every kind does.
    const bool aboutNewest = (type == 1 || type == 2) && !newPurchases.empty();
    int count = 0;
    float sum = 0.0f;
    for (PurchaseTalk& talk : purchaseTalks) {
        talk.eligible = talk.type == type && (!aboutNewest || talk.purchaseKind == newPurchases.front().kind) &&
                        ConditionsHold(talk.conditions);
        if (talk.eligible) {
            ++count;
            sum += talk.weight;
        }
    }
    // Leaving here also guarantees that purchaseTalks has a first element for the fallback below.
    if (count == 0)
        return false;
    const float x = speechDraw() * sum;
    float start = 0.0f;
    PurchaseTalk* picked = nullptr;
    for (PurchaseTalk& talk : purchaseTalks) {
        if (!talk.eligible)
            continue;
        // Each talk owns a stretch of the sum as long as its weight. With weights 1 and 3, a draw
        // of 0.8 falls in [0, 1) and picks the first, a draw of 2 falls in [1, 4) and picks the
        // second.
        if (start <= x && x < start + talk.weight) {
            picked = &talk;
            break;
        }
        start += talk.weight;
    }
    // Weights summing to 0 pick nothing: the list's first talk is said then.
    if (!picked)
        picked = &purchaseTalks.front();
    queueTalkActions(picked->actions, false);
    // A talk just said becomes rarer and recovers while others are picked, up to its base weight.
    // With two eligible talks of base weight 1, the picked one drops from 1 to 0.2, then rises to
    // 0.7 and 1 if the other is picked twice.
    picked->weight /= 5.0f;
    for (PurchaseTalk& talk : purchaseTalks)
        if (talk.eligible && &talk != picked)
            talk.weight = std::min(talk.weight + talk.baseWeight / static_cast<float>(count), talk.baseWeight);
    return true;
}

// Texts and hearts are hung on an action already queued, so each step queues its movement or
// animation first. A negative textStartTime says the text when the last action ends.
void PeopleParent::queueTalkActions(const std::vector<TalkAction>& steps, bool activeForm)
{
    for (const TalkAction& step : steps) {
        if (step.kind == TalkAction::Walk)
            AddWalkAction(step.position, step.direction, step.walkSpeed);
        else if (step.kind == TalkAction::PlayAnim && step.reverse)
            AddReversedAnimByCountAction(step.name, step.timeScale, step.count, false);
        else if (step.kind == TalkAction::PlayAnim)
            AddAnimByCountAction(step.name, step.timeScale, step.count, false);
        else if (step.kind == TalkAction::LuaParam)
            CallLuaFunctionWithString((personName + "_TalkActionById").c_str(), step.name);

        if (step.runHearts) {
            AddMessageToLastAction(Message("RunHearts"), step.textStartTime);
            continue;
        }
        if (step.textId.empty())
            continue;
        Message text("TalkText", step.textId);
        if (activeForm)
            text.getVariables().setBool("needAction", false);
        if (step.textStartTime < 0.0f)
            AddEndMessageToLastAction(text);
        else if (activeForm)
            AddTalk(text, step.textStartTime);
        else
            AddMessageToLastAction(text, step.textStartTime);
    }
}

// Outside a dialogue the current behaviour is finished fast; inside one it is cut to the current
// action, except that "d0" finishes it and queues nothing. This happens before the lookup, so an
// unknown name still interrupts the character.
void PeopleParent::StartActiveTalk(const std::string& name)
{
    if (dialogState == 0) {
        FastFinishCurrentBehaviour(true);
    } else if (name == "d0") {
        FastFinishCurrentBehaviour(false);
        return;
    } else {
        CutToCurrentAction();
    }
    if (auto talk = activeTalks.find(name); talk != activeTalks.end())
        queueTalkActions(talk->second, true);
}

void PeopleParent::StartDialogTalk(const std::string& phrase)
{
    if (phrase == "d0") {
        FastFinishCurrentBehaviour(false);
        return;
    }
    CutToCurrentAction();
    if (dialogState == 0)
        reportSpeech("Person StartDialogTalk, but not in dialog. Phrase: " + phrase);
    if (activeTalks.count(phrase))
        StartActiveTalk(phrase);
    else
        CallLuaFunctionWithString((personName + "_TalkActionById").c_str(), phrase);
}

// The closing message must be added after the phrase has queued its actions, so that it hangs on
// the last of them. With both flags set only "FinishDialogAction" is sent.
void PeopleParent::DialogTalk(const std::string& phrase, bool finishDialogAction, bool finishDialog)
{
    StartDialogTalk(phrase);
    if (finishDialogAction)
        AddEndMessageToLastAction(Message("FinishDialogAction"));
    else if (finishDialog)
        AddEndMessageToLastAction(Message("FinishDialog"));
}

void PeopleParent::ReadClickVoice(const rapidxml::xml_node<char>& root)
{
    const rapidxml::xml_node<char>* sound = root.first_node("sound");
    if (!sound)
        return;
    // A missing attribute reads as an empty string, from which sscanf converts nothing, so the
    // zeros set below stay.
    auto attribute = [sound](const char* name) {
        const rapidxml::xml_attribute<char>* found = sound->first_attribute(name);
        return found ? found->value() : "";
    };
    clickSampleBase = attribute("prefix");
    clickSampleVariants = 0;
    clickSamplePause = 0.0f;
    std::sscanf(attribute("count"), "%d", &clickSampleVariants);
    std::sscanf(attribute("delay"), "%f", &clickSamplePause);
    // Below 0 means ready: PlayClickVoice refuses while the cooldown is 0 or more.
    clickSampleCooldown = -1.0f;
}

void PeopleParent::PlayClickVoice()
{
    if (clickSampleVariants <= 0 || clickSampleCooldown >= 0.0f)
        return;
    if (math::randomInt(3u) != 0)
        return;
    // Set only when a sample really plays, so a click that lost the draw doesn't delay the next
    // one.
    clickSampleCooldown = clickSamplePause;
    const int variant = 1 + math::randomInt(static_cast<unsigned>(clickSampleVariants));
    sceneSounds().PlaySample(clickSampleBase + std::to_string(variant), false);
}

void PeopleParent::AddTalkToCurrentAction(const Message& message, float delay)
{
    firstActionOrNewWait().duringMessages.push_back(ActionMessage{message, delay});
}
