// The shop's story pop-ups: the story started after a level (a newspaper issue, a story movie, a
// letter, a phone call of the butler or a hidden-object movie) and the messages that start, skip
// and end pop-ups. While one is on screen the shop is in mode 5 with popupKind saying which; its
// end hands the story's name to the scripts ("AfterHistory", "SkipHistory", and first
// "AfterHistoryToQuest").
#include "Shop/Shop.h"

#include <exception>
#include <set>
#include <utility>

#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/ShopPanelSet.h"

namespace {

constexpr int kNewspaperPopup = 1;
constexpr int kPhonePopup = 2;
constexpr int kStoryMoviePopup = 3;
constexpr int kHiddenObjectMoviePopup = 4;
constexpr int kLetterPopup = 5;
// The letter is open and can be read.
constexpr int kLetterOpenState = 5;
constexpr float kStoryDelay = 5.0f;
constexpr float kFadeSpeed = 0.5f;

void storyLog(const std::string& text)
{
    Core::Log::instance().write(text, "Green");
}

bool isQuestStart(const std::string& story)
{
    static const std::set<std::string> kQuestStarts = {"Quest1Start", "Quest2Start", "Quest3Start", "Quest4Start"};
    return kQuestStarts.count(story) > 0;
}

// The skip-history panel slides out with the story's end message to the shop. A panel already out
// refuses the slide and would keep the message for its next slide: the next story's panel coming in
// would end that story at once. It is not asked then; the caller decides what ends the story.
bool slideSkipPanelOut(ShopPanelSet& panel, const Message& end, Shop* shop)
{
    return panel.GetState() != ShopPanelSet::Out && panel.Move("out", &end, shop);
}

// A row of the shop's message table that runs one of the story handlers.
template <void (Shop::*Handler)(const Message&)>
void runStoryRow(Shop& shop, const Message& message)
{
    (shop.*Handler)(message);
}

} // namespace

// --- The story after a level ------------------------------------------------------------------------

void Shop::StartStoryAfterLevel(const std::string& typeHistory)
{
    if (!typeHistory.empty() || !storyName.empty())
        logMessage("Shop: the story after the level is \"" + typeHistory + "\" \"" + storyName + "\"");
    if (storyName.empty()) {
        if (typeHistory == "ISpyMult") {
            mode = PopupMode;
            popupKind = kHiddenObjectMoviePopup;
            HidePanelsNow();
        }
        return;
    }
    gameInfo.SetShowHistory(storyName);
    if (typeHistory == "newspaper") {
        storyLog("GetNewspaper " + storyName);
        startNewspaper(kStoryDelay);
    } else if (typeHistory == "mult") {
        StartStoryMovie();
    } else if (typeHistory == "letter") {
        storyLog("StartLetter " + storyName);
        letterStory = storyName;
    } else if (typeHistory == "phone") {
        storyLog("StartPhone " + storyName);
        startPhoneCall(true);
    }
    // The story counts from its start (the scripts tell it once): it is kept at once, with what its
    // start marked (a call lets the butler phone by himself), or a kill before the next save would
    // tell it again. After a level the level's end saved just before: this adds the story's start.
    gameInfo.SaveMarksNow();
}

// After a level the page waits as long as the dim does and the hall hears of it; "ShowNewspaperNow"
// shows it at once and its fade slides the panels out. An unknown issue would leave the player in
// a dim screen with nothing to click: the dim is undone and the story ends at once.
void Shop::startNewspaper(float delay)
{
    const bool afterLevel = delay > 0.0f;
    mode = PopupMode;
    popupKind = kNewspaperPopup;
    if (!newspaper.ShowByName(storyName, delay)) {
        storyLog("Shop: no newspaper \"" + storyName + "\"; the story ends at once");
        if (afterLevel)
            HidePanelsNow();
        StartFade(false, 0.0f, kFadeSpeed);
        AcceptMessage(Message("EndHistory"));
        return;
    }
    StartFade(true, delay, kFadeSpeed);
    if (afterLevel) {
        hall().AcceptMessage(Message("StartNewspaper"));
        HidePanelsNow();
    }
}

// After a level the butler walks to a phone point first and the skip panel comes in; a call asked
// for by a script rings where he stands. Without a butler nobody answers: the call ends at once.
void Shop::startPhoneCall(bool afterLevel)
{
    const bool butlerHere = butler().Exists();
    // A call the dialogue file lacks would leave the pop-up waiting for an end that never comes.
    const bool answered = butlerHere && butler().StartPhoneDialog(storyName, 1.0f, afterLevel);
    idleTime = 0.0f;
    mode = PopupMode;
    popupKind = kPhonePopup;
    if (afterLevel)
        HidePanelsNow();
    if (!answered) {
        if (butlerHere)
            logError("Shop", "\"PhoneDialog.xml\" has no call \"" + storyName + "\"; the call ends at once");
        else
            storyLog("Shop: no butler to take the call \"" + storyName + "\"; the call ends at once");
        AcceptMessage(Message("EndHistoryMode"));
        return;
    }
    if (afterLevel)
        skipHistoryPanel->Move("in");
}

// --- Messages ---------------------------------------------------------------------------------------

void Shop::addStoryRows(MessageTable& table)
{
    table["StartLetter"] = {nullptr, &runStoryRow<&Shop::storyStartLetter>};
    table["CloseLetter"] = {nullptr, &runStoryRow<&Shop::storyCloseLetter>};
    table["DeleteLetter"] = {nullptr, &runStoryRow<&Shop::storyDeleteLetter>};
    table["ReleaseResources"] = {nullptr, &runStoryRow<&Shop::storyReleaseResources>};
    table["ShowNewspaperNow"] = {nullptr, &runStoryRow<&Shop::storyShowNewspaperNow>};
    table["ShowPhoneNow"] = {nullptr, &runStoryRow<&Shop::storyShowPhoneNow>};
    table["StartMult"] = {nullptr, &runStoryRow<&Shop::storyStartMult>};
    table["FromMultToShop"] = {nullptr, &runStoryRow<&Shop::storyFromMultToShop>};
    table["SkipHistoryButtonPress"] = {nullptr, &runStoryRow<&Shop::storySkipHistoryButtonPress>};
    table["EndHistoryMode"] = {nullptr, &runStoryRow<&Shop::storyEndHistoryMode>};
    table["EndHistory"] = {nullptr, &runStoryRow<&Shop::storyEndHistory>};
    table["EndHistoryToQuest"] = {nullptr, &runStoryRow<&Shop::storyEndHistoryToQuest>};
    table["UnFadeGarden"] = {nullptr, &runStoryRow<&Shop::storyUnFadeGarden>};
    table["OnKillDialog"] = {nullptr, &runStoryRow<&Shop::storyOnKillDialog>};
    table["StartDialog"] = {nullptr, &runStoryRow<&Shop::storyStartDialog>};
}

void Shop::storyStartLetter(const Message&)
{
    previousMode = mode;
    mode = PopupMode;
    popupKind = kLetterPopup;
    SlidePanelsOut();
    StartFade(true, 0.0f, kFadeSpeed);
    if (tutorial.IsCurrentStep("TrainLetter"))
        tutorial.HideTutorial(false);
}

void Shop::storyCloseLetter(const Message&)
{
    if (letter.GetState() == kLetterOpenState)
        letter.Close();
}

void Shop::storyDeleteLetter(const Message&)
{
    letter.SetState(0);
}

void Shop::storyReleaseResources(const Message&)
{
    AcceptMessage(Message("DeleteLetter"));
    spentText.Clear();
}

void Shop::storyShowNewspaperNow(const Message& message)
{
    storyName = message.getData();
    startNewspaper(0.0f);
}

void Shop::storyShowPhoneNow(const Message& message)
{
    storyName = message.getData();
    startPhoneCall(false);
}

void Shop::storyStartMult(const Message& message)
{
    setDesignButtons(false);
    storyName = message.getData();
    StartStoryMovie();
}

void Shop::storyFromMultToShop(const Message&)
{
    HidePanelsNow();
    mode = EstateMode;
}

void Shop::storySkipHistoryButtonPress(const Message&)
{
    if (popupKind != kPhonePopup && popupKind != kStoryMoviePopup)
        return;
    if (popupKind == kPhonePopup) {
        // The cut call reports its end at once; the story still ends as skipped.
        skippingStory = true;
        butler().AcceptMessage(Message("ResetDialog"));
        skippingStory = false;
    }
    const Message skipped("EndHistory", "skip");
    // Without the panel (a quest start's movie shows none) the skip ends the story at once.
    if (!slideSkipPanelOut(*skipHistoryPanel, skipped, this))
        AcceptMessage(skipped);
}

void Shop::storyEndHistoryMode(const Message&)
{
    if (skippingStory)
        return;
    const Message ended("EndHistory");
    const bool sliding = slideSkipPanelOut(*skipHistoryPanel, ended, this);
    if (!sliding && popupKind == kStoryMoviePopup)
        AcceptMessage(ended);
    if (popupKind == kPhonePopup)
        AcceptMessage(ended);
    if (beforeLevelDialogs->IsActive())
        butler().AcceptMessage(Message("EndTutorial"));
}

// Ended twice (a skip panel's end message after the story's own end), the second end finds no
// story and calls no script.
void Shop::storyEndHistory(const Message& message)
{
    if (mode != QuestMode) {
        AcceptMessage(Message("EndHistoryToQuest"));
        if (!isQuestStart(storyName)) {
            mode = EstateMode;
            EnterModePanels();
        }
    }
    popupKind = 0;
    const std::string story = std::exchange(storyName, std::string());
    if (message.getData() == "skip")
        CallLuaFunctionWithString("SkipHistory", story);
    else if (!story.empty())
        CallLuaFunctionWithString("AfterHistory", story);
    gameInfo.setLocalString("TarnelISpy", "");
}

void Shop::storyEndHistoryToQuest(const Message&)
{
    if (!storyName.empty())
        CallLuaFunctionWithString("AfterHistoryToQuest", storyName);
}

void Shop::storyUnFadeGarden(const Message&)
{
    StartFade(false, 0.0f, kFadeSpeed);
}

void Shop::storyOnKillDialog(const Message&)
{
    if (mode == EndGameMode)
        AcceptMessage(Message("StartCloseEyes"));
}

void Shop::storyStartDialog(const Message& message)
{
    VariableSet variables = message.getVariables();
    try {
        questDialogs->StartDialog(message.getData(), variables.getString("EndHandler"), variables.getInt("Fade"));
    } catch (const std::exception&) {
        logError("Shop", "\"StartDialog\" " + message.getData()
                             + ": \"EndHandler\" must be a string and \"Fade\" an int; the dialogue is not started");
    }
}
