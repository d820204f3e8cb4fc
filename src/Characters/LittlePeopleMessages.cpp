// The butler's message handler: the estate's messages in their order of recognition. He passes the
// scenes' and the shop's business on, switches his modes, reacts to shopping and purchases, talks,
// dreams, answers the developer keys, runs his phone calls, plays with the dog and does his chores.
// Anything he does not know reaches the script hook "Velmer_AcceptMessage" and then the character's
// own handler.
#include "Characters/LittlePeople.h"

#include <algorithm>
#include <set>

#include "Characters/CharacterHall.h"
#include "Characters/Coordinates.h"
#include "Characters/ShopLink.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Platform/KeyCodes.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/Widgets/WidgetXml.h"
#include "math/Random.h"

namespace {

// Whole names are compared, so a message whose name merely begins like one in the set does not
// match.
bool butlerMessageIn(const Message& message, const std::set<std::string>& names)
{
    return names.count(message.getPublisher()) != 0;
}

// The release messages the hall passes to every character.
const std::set<std::string>& hallReleaseNames()
{
    // forwardToHall looks here to decide which messages need its guard against coming back.
    static const std::set<std::string> names = {"ToTomFinishOnlyCurAction", "ToVelmerFinishOnlyCurAction",
                                                "ToDogFinishOnlyCurAction", "TomStopWaitDog"};
    return names;
}

// The scripts "k" runs again, in this order.
const char* const kReloadedScripts[] = {"Person_Logic.lua",         "gui.lua",         "history.lua",
                                        "Velmer.lua",               "Velmer_ActiveTalk.lua", "TalkAbsent.lua",
                                        "TalkAppear.lua",           "TalkGood.lua",    "Dialog_Logic.lua"};

// Keys the path-map editor takes as well.
bool isEditorKey(int key)
{
    // The range test comes before the cast: virtual keys arrive as negative numbers and can never
    // match a letter.
    static const std::string keys = "aqwblzxrt[]";
    return key > 0 && key < 128 && keys.find(static_cast<char>(key)) != std::string::npos;
}

// The dream picture that matches the furniture bought; other names unchanged.
std::string furnitureDreamName(const std::string& name)
{
    // The kind whose purchase state picks the picture. "KaminChairDream" uses kind 12 but shares
    // the base "ChairDream", so with state 2 it becomes "ChairDream2".
    int kind = -1;
    std::string base;
    if (name == "ChairDream" || name == "KaminChairDream") {
        base = "ChairDream";
        kind = name == "ChairDream" ? 0 : 12;
    } else if (name == "DivanDream") {
        base = "DivanDream";
        kind = 0;
    } else
        return name;
    const CharacterHall* hall = characterHall();
    // Without a hall the state counts as 0, which gives picture 1. States 2 and 3 give their own
    // number; any other state leaves the name as it came.
    const int state = hall ? hall->GetPurchaseState(kind) : 0;
    if (state == 0 || state == 1)
        return base + "1";
    if (state == 2 || state == 3)
        return base + std::to_string(state);
    return name;
}

constexpr int kKeyReload = 'k';
constexpr int kKeyHideBubble = 't';
constexpr int kKeyEditor = 's';
// Virtual keys are negated, which keeps them apart from the character codes that share the same
// integer.
constexpr int kKeyF8 = -Platform::VirtualKey::F8;
constexpr int kKeyRight = -Platform::VirtualKey::Right;
constexpr int kKeyLeft = -Platform::VirtualKey::Left;
constexpr int kKeyUp = -Platform::VirtualKey::Up;

} // namespace

// The groups are asked in turn, and the first that returns true ends the matter, so a name known
// to two groups belongs to the earlier one. The returning releases must stay in front: the scene
// group would pass some of them to the hall again.
void LittlePeople::AcceptMessage(const Message& message)
{
    if (acceptReturningRelease(message) || acceptSceneMessage(message) || acceptPlayMessage(message) ||
        acceptBehaviourMessage(message) || acceptPhoneMessage(message) ||
        acceptChoreMessage(message) || acceptShoppingMessage(message) ||
        acceptTalkMessage(message) || acceptPurchaseAndKeyMessage(message))
        return;
    CallLuaFunctionWithMessage("Velmer_AcceptMessage", message);
    PeopleParent::AcceptMessage(message);
}

// Writes each distinct text once and remembers it, so a situation that keeps recurring does not
// flood the log.
void LittlePeople::logNothingToDo(const std::string& what)
{
    if (std::find(reportedNothingToDo.begin(), reportedNothingToDo.end(), what) != reportedNothingToDo.end())
        return;
    reportedNothingToDo.push_back(what);
    Core::Log::instance().write("LittlePeople: " + what, "Green");
}

// Claims a message only while he is himself passing that name to the hall. The same name arriving
// at any other time goes on to the later groups.
bool LittlePeople::acceptReturningRelease(const Message& message)
{
    const std::string name = message.getPublisher();
    if (!IsPassingToHall(forwardingToHall, name))
        return false;
    // The hall passes its release messages to every character, him included: the one addressed
    // releases its current action, the others let it be; it is never passed on again.
    if (name == "ToTomFinishOnlyCurAction" || name == "ToVelmerFinishOnlyCurAction" || name == "TomStopWaitDog")
        ReleaseCurrentAction();
    return true;
}

// The hall hands release messages back to every character, him included. PassToHall records the
// name in forwardingToHall, by which acceptReturningRelease knows it again; without that he would
// forward it endlessly.
void LittlePeople::forwardToHall(const Message& message)
{
    if (hallReleaseNames().count(message.getPublisher()) != 0) {
        PassToHall(message, forwardingToHall);
        return;
    }
    if (CharacterHall* hall = characterHall())
        hall->AcceptMessage(message);
}

// Mode 8 is set by "QuestMode", and while it lasts the garden's script link takes the place of the
// hall.
void LittlePeople::sendToPlayScene(const Message& message)
{
    if (mode == 8)
        gardenScriptLink().AcceptMessage(message);
    else
        forwardToHall(message);
}

// Mostly passes messages on to the hall or the garden, and keeps his own chair, drum and mode
// flags in step with them. True means recognised, even where the receiver was not there.
bool LittlePeople::acceptSceneMessage(const Message& message)
{
    static const std::set<std::string> toHall = {"ToTomFinishOnlyCurAction", "ToDogFinishOnlyCurAction", "GetChair",
                                                 "GetDrums", "StartSprinkler", "ClickInDialog"};
    static const std::set<std::string> hallThings = {"TVOn", "TVOff", "trigger", "LightOn", "LightOff",
                                                     "ShowNowEnterDogName"};
    if (butlerMessageIn(message, toHall))
        forwardToHall(message);
    else if (message.is("SitChair") || message.is("StandChair")) {
        forwardToHall(message);
        // One branch serves both messages: the flag becomes true for sitting down and false for
        // standing up.
        chairPose = message.is("SitChair");
    } else if (message.is("SitDrums")) {
        forwardToHall(message);
        drumsPose = true;
    } else if (message.is("StandDrums")) {
        forwardToHall(message);
        // FastFinishCurrentBehaviour sends "StandDrums" while this flag is set and he is in a drum
        // pose, so clearing it prevents a repeat.
        drumsPose = false;
        // The handle is forgotten, the sample plays out.
        drumsSound = 0;
    } else if (message.is("FinishRain")) {
        // The garden is told only while its layer is on screen; the hall is told whenever there is
        // one.
        if (Core::screen && Core::screen->isLayerOnScreen("Garden"))
            gardenScriptLink().FinishRain();
        if (CharacterHall* hall = characterHall())
            hall->FinishRain();
    } else if (message.is("PushFinishGamePanel"))
        Core::MessageManagerImpl::putMessage(Message("PushFinishGamePanel"));
    else if (message.is("QuestMode")) {
        // The mode is set before finishing, because FastFinishCurrentBehaviour returns at once in
        // mode 10 and his old actions would stay queued.
        mode = 8;
        FastFinishCurrentBehaviour(true);
    } else if (message.is("EndQuestMode"))
        mode = 0;
    else if (message.is("StartSalute") || message.is("KillSalute"))
        gardenScriptLink().AcceptMessage(message);
    else if (butlerMessageIn(message, hallThings))
        forwardToHall(message);
    else
        return false;
    return true;
}

// Handles instruments, dog play, the shop and the fireplace. The sample handles are kept in
// drumsSound and pianoSound, where the fast finish finds them to fade them out.
bool LittlePeople::acceptPlayMessage(const Message& message)
{
    static const std::set<std::string> toShop = {"ShowNewspaperNow", "ShowPhoneNow", "StartMult"};
    static const std::set<std::string> fireplace = {"StartKaminFire", "StopKaminFire", "KillKaminFire",
                                                    "StartKaminFireFast"};
    // The number in the message completes the sample name, so a parameter of 2 plays "Drums2".
    if (message.is("StartSoundDrums"))
        drumsSound = sceneSounds().PlaySample("Drums" + std::to_string(message.getIntegerParam()), false);
    else if (message.is("StartSoundPiano"))
        pianoSound = sceneSounds().PlaySample("LP_Piano" + std::to_string(math::RandomIntRange(1, 4)), true);
    else if (message.is("EndPianoPlay")) {
        // Fades first and forgets the handle afterwards, since the fade needs it.
        sceneSounds().FadeSample(pianoSound, 1.0f, 0.0f);
        pianoSound = 0;
    } else if (message.is("CallDog"))
        callDog();
    else if (message.is("DropPalka"))
        dropStick();
    else if (message.is("TakePalka"))
        takeStick();
    else if (message.is("GivePalka") || message.is("ToDogClearAction"))
        sendToPlayScene(message);
    else if (butlerMessageIn(message, toShop))
        SendToShop(message);
    else if (message.is("ChangeDropPos"))
        changeDropPosition(message.getData());
    else if (butlerMessageIn(message, fireplace))
        forwardToHall(message);
    else if (message.is("StartHelloPlayer"))
        CallLuaFunctionWithMessage("StartHelloPlayer", message);
    else if (message.is("AddWalkToObjectAction"))
        walkToObjectBeforeAll(message.getData());
    else if (message.is("ReadyToDialog"))
        forwardToHall(Message("PersReadyToDialog", "Velmer"));
    else if (message.is("FinishDialogAction"))
        forwardToHall(Message("FinishDialogAction", "Velmer"));
    else if (message.is("StartBuyDog")) {
        // Added behind whatever is already queued: nothing is cut short here. The wait keeps him
        // at the spot for 15 seconds after he arrives.
        AddWalkAction(IPoint(695, 258), 1, 1.0f);
        AddWaitAction(15.0f, -1, false, false, 1.0f);
    } else
        return false;
    return true;
}

// Messages that rename or end his current behaviour. Those that end it use the fast finish, so he
// still puts things down and leaves his pose before doing something new.
bool LittlePeople::acceptBehaviourMessage(const Message& message)
{
    if (message.is("SetBehaviour"))
        behaviourName = message.getData();
    else if (message.is("ToGarden_ScareFountain")) {
        // The second message follows at once, so the scare is lifted as soon as it has been given.
        forwardToHall(Message("ScareButterflies", "Fountain"));
        forwardToHall(Message("UnScareButterflies", "Fountain"));
    } else if (message.is("DogClearPeopleAction")) {
        // Any other behaviour goes on undisturbed, though the message still counts as handled.
        if (behaviourName == "StayWithDog")
            FastFinishCurrentBehaviour(false);
    } else if (message.is("StartReadLetter")) {
        // The finish must precede the wait, as it clears the queue. "EndReadLetter" relies on the
        // same effect to drop what is left of the 1000 seconds.
        FastFinishCurrentBehaviour(true);
        // Held still while the letter is open.
        AddWaitAction(1000.0f, -1, false, false, 1.0f);
    } else if (message.is("EndReadLetter"))
        FastFinishCurrentBehaviour(true);
    else if (message.is("EndTutorial")) {
        // The tutorial's mode 10 has to go first, or the finish below would return without doing
        // anything.
        mode = 0;
        FastFinishCurrentBehaviour(true);
    } else
        return false;
    return true;
}

// Starts chores and translates messages into the names the hall's other characters listen for.
// Apart from the started action and the broom, it mostly forwards, plays a sound or sets his
// direction.
bool LittlePeople::acceptChoreMessage(const Message& message)
{
    if (message.is("StartAction"))
        startClickAction(message);
    else if (message.is("CallBirdToEat"))
        forwardToHall(Message("CallBirdToCage"));
    else if (message.is("TalkWithDog")) {
        // The original message goes on unchanged, and one of his calling sounds is played along
        // with it.
        forwardToHall(message);
        sceneSounds().PlaySample("PeopleCallDog" + std::to_string(math::RandomIntRange(1, 4)), false);
    } else if (message.is("HideBroom"))
        hideBroom();
    else if (message.is("CallButterfly")) {
        // The call goes out under a new name and takes over the position alone; any other
        // variables of the incoming message are left behind.
        Message call("PeopleCallButterfly");
        VariableSet variables = message.getVariables();
        call.getVariables().setPoint("pos", variables.getPoint("pos"));
        forwardToHall(call);
    } else if (message.is("ScareButterfly"))
        forwardToHall(Message("PeopleScareButterfly"));
    else if (message.is("Rotate"))
        standDirection = StringToInt(message.getData());
    else if (message.is("FeedDog"))
        forwardToHall(Message("ToDog_GoEat"));
    else if (message.is("StartFeedDogSound"))
        playCallSound("PeopleCallDog" + std::to_string(math::RandomIntRange(1, 4)));
    else if (message.is("StartFeedDog"))
        forwardToHall(Message("ToDog_StartFeedDog"));
    else
        return false;
    return true;
}

// Moves him between shopping, the main menu and ordinary life by way of mode.
bool LittlePeople::acceptShoppingMessage(const Message& message)
{
    if (message.is("LoadSettings"))
        LoadSettings();
    else if (message.is("BeginShopping"))
        beginShopping(message.getData());
    else if (message.is("EndBuy") || message.is("IsBuy")) {
        // In mode 10 the end of a purchase is swallowed: it neither interrupts him nor reaches the
        // scripts.
        if (mode == 10)
            return true;
        // Finished and back in mode 0 before the script is called, so actions the script may queue
        // are not cleared again.
        FastFinishCurrentBehaviour(true);
        mode = 0;
        if (message.is("EndBuy"))
            CallLuaFunction("Velmer_NotBuy");
        else
            CallLuaFunctionWithString("Velmer_IsBuy", message.getData());
    } else if (message.is("StartMainMenuMode"))
        startMainMenuMode();
    else if (message.is("EndMainMenuMode")) {
        FastFinishCurrentBehaviour(true);
        mode = 0;
        // The finish leaves the name standing when it stops early for a phone call or a dialogue,
        // so it is cleared here in any case.
        behaviourName.clear();
    } else
        return false;
    return true;
}

// Sends him to the nearest place out of the way of the purchase. A second call while he is already
// shopping does nothing, so the walk is not restarted.
void LittlePeople::beginShopping(const std::string& purchase)
{
    if (mode == 1 || mode == 10)
        return;
    FastFinishCurrentBehaviour(true);
    mode = 1;
    const OutPurchasePoint point = NearestOutPurchasePoint(purchase);
    AddWalkAction(IPoint(point.x, point.y), point.direction, 2.0f);
    // Longer than he is meant to stand: "EndBuy" or "IsBuy" clears the queue and this wait with
    // it.
    Wait(1000.0f);
}

void LittlePeople::startMainMenuMode()
{
    FastFinishCurrentBehaviour(true);
    const CharacterHall* hall = characterHall();
    // Without a hall, without the purchase of kind 0, or with "ResetEndGameMode" at 1, no actions
    // are queued and just the mode and the name change.
    if (gameInfo.getLocalInt("ResetEndGameMode", 0) != 1 && hall && hall->GetPurchaseState(0) > 0) {
        // He sleeps on the sofa while the player is in the menu.
        AddWalkToObjectAction("Mebel", "Sleep", -1, 1.0f);
        // Queued in the order of the movement: sitting down, lying down, then ten rounds of sleep.
        AddAnimByCountAction("ToSitting", 1.0f, 1, false);
        AddAnimByCountAction("ToSleep", 1.0f, 1, false);
        AddAnimByCountAction("Sleep", 1.0f, 10, false);
    }
    mode = 3;
    // Set after the finish, which would otherwise clear it.
    behaviourName = "MainMenu";
}

// Mode 3, the main menu, silences plain texts, phrases and dreams, yet their messages count as
// handled and go no further. Timed texts, dream clouds and hearts are not held back by the mode.
bool LittlePeople::acceptTalkMessage(const Message& message)
{
    const std::string data = message.getData();
    if (message.is("TalkText"))
        talkText(message);
    else if (message.is("TalkTextByTime")) {
        if (data != "Empty") {
            VariableSet variables = message.getVariables();
            AddTalkTextByTime(data, variables.getFloat("time"));
        }
    } else if (message.is("ShowDream")) {
        if (mode != 3)
            AddShowDreamAction(data, true);
    } else if (message.is("ShowDreamCloud"))
        showDreamCloud(message);
    else if (message.is("TalkPhrase")) {
        if (mode != 3)
            talkPhrase(data);
    } else if (message.is("RunHearts"))
        runHearts();
    else
        return false;
    return true;
}

// Looks the text up and adds it to the talk queue. The id "Empty" stands for saying nothing and is
// dropped before the lookup, so it is not reported as missing.
void LittlePeople::talkText(const Message& message)
{
    const std::string id = message.getData();
    if (mode == 3 || id == "Empty")
        return;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // The unknown id is stored in the game info before the texts are updated, so the update runs
    // with it in place. Then the general missing text is spoken, if there is one.
    if (!resources.hasText(id)) {
        Core::Log::instance().write("No such text: " + id, "Red");
        gameInfo.setString("local:NoSuchText", id);
        resources.UpdateTexts();
        if (missingText)
            AddTalkItem(missingText);
        return;
    }
    TText* text = resources.getText(id);
    // The mere presence of the variable decides; its value is not read.
    if (message.getVariables().findName("upToDown"))
        AddTalkItemBelow(text);
    else
        AddTalkItem(text);
}

// Speaks one phrase from the named pack. An unknown pack is reported, while a pack from which
// PickPhrase yields nothing leaves him silent.
void LittlePeople::talkPhrase(const std::string& packName)
{
    auto found = phrasePacks.find(packName);
    if (found == phrasePacks.end()) {
        ReportAssertionFailure("Assertion failed", "try to talkPhrase: " + packName, __FILE__, __LINE__);
        return;
    }
    std::string textId;
    float pause = 0.0f;
    if (PickPhrase(found->second, textId, pause))
        AddTalkItem(Core::ResourceManagerImpl::instance().getText(textId));
}

void LittlePeople::showDreamCloud(const Message& message)
{
    VariableSet variables = message.getVariables();
    const float time = variables.getFloat("time");
    const std::string name = furnitureDreamName(message.getData());
    // Texture ids begin with "#", which is added only when absent. "DivanDream" with purchase
    // state 3 thus becomes "DivanDream3" and then "#DivanDream3".
    const std::string id = !name.empty() && name[0] == '#' ? name : "#" + name;
    AddDreamCloudItem(time, Core::ResourceManagerImpl::instance().getTexture(id, true), 0, 0);
}

void LittlePeople::runHearts()
{
    ParticleEffect* heart = overlayEffects.AddEffect("Heart");
    if (!heart)
        return;
    // The sideways shift follows the way he faces: at x 200 the hearts rise at 210, or at 195 when
    // he is mirrored. Without the effect nothing happens.
    heart->SetPosition(FPoint(x + (mirrored ? -5.0f : 10.0f), y + 80.0f));
    heart->Reset();
}

// The last group before the script hook. The two tutorial messages with an empty branch are listed
// so that they count as handled and stop here.
bool LittlePeople::acceptPurchaseAndKeyMessage(const Message& message)
{
    if (message.is("BuyNewPurchase"))
        addNewPurchase(message.getData(), false);
    else if (message.is("DesignPurchase"))
        addNewPurchase(message.getData(), true);
    else if (message.is("Sell"))
        newPurchases.clear();
    else if (message.is("KeyPress")) {
        // Outside DevMode the key is ignored, but the message is still used up.
        if (gameInfo.getBool("DevMode"))
            developerKey(message.getData());
    } else if (message.is("StartHelloTutorial") || message.is("SetSkipTutorial"))
        ;
    else if (message.is("AddTutorialAnim")) {
        // Each gesture attaches the next one while the tutorial lasts.
        if (mode == 10)
            AddIdleAction(30);
    } else
        return false;
    return true;
}

// Puts the newest purchase at the front of the list by its kind. A design entry is skipped if its
// kind is already listed, bought or designed; a real purchase is added each time.
void LittlePeople::addNewPurchase(const std::string& purchase, bool design)
{
    const int kind = GetPurchaseType(purchase, true);
    if (design && std::any_of(newPurchases.begin(), newPurchases.end(),
                              [kind](const NewPurchase& entry) { return entry.kind == kind; }))
        return;
    newPurchases.push_back({kind, design});
    // The newest comes first; the one it displaced goes last.
    if (newPurchases.size() > 1)
        std::swap(newPurchases.front(), newPurchases.back());
}

// Runs the command of one key. Outside the reload key, which returns at once, a key may act here
// and then in the path-map editor as well.
void LittlePeople::developerKey(const std::string& data)
{
    const int key = StringToInt(data);
    if (key == kKeyReload) {
        // Finished while dialogState still holds its value, so a running dialogue is told to end
        // before the state is reset and the scripts are run again.
        FastFinishCurrentBehaviour(true);
        dialogState = 0;
        for (const char* script : kReloadedScripts)
            Lua::DoFile(script);
        return;
    }
    if (key == kKeyHideBubble) {
        bubbleText = nullptr;
        bubbleState = 1;
    } else if (key == kKeyF8) {
        // The current name usually belongs to the other set, so the first alternate is taken if
        // the name is not among them.
        useAlternateAnimations = !useAlternateAnimations;
        if (!alternateAnimations.empty() && alternateAnimations.count(currentAnimation) == 0)
            currentAnimation = alternateAnimations.begin()->first;
    } else if ((key == kKeyRight || key == kKeyLeft) && !alternateAnimations.empty()) {
        // Steps through the alternates in a ring. Among A, B and C, right from C gives A and left
        // from A gives C; an unknown name gives A or C. The test for an empty map above is needed
        // because there is no element before its end.
        auto at = alternateAnimations.find(currentAnimation);
        if (key == kKeyRight)
            at = (at == alternateAnimations.end() || std::next(at) == alternateAnimations.end())
                     ? alternateAnimations.begin()
                     : std::next(at);
        else
            at = (at == alternateAnimations.end() || at == alternateAnimations.begin())
                     ? std::prev(alternateAnimations.end())
                     : std::prev(at);
        currentAnimation = at->first;
    } else if (key == kKeyUp)
        mirrored = !mirrored;
    else if ((key >= '0' && key <= '9') || key == '!' || key == '@' || key == '#' || key == '$')
        CallLuaFunctionWithMessage("SomeMult", Message(std::string(1, static_cast<char>(key))));
    else if (key == kKeyEditor) {
        // The flag also hides the butler, since Draw returns while it is set.
        pathEditorKeys = !pathEditorKeys;
        EditorSwitched(pathEditorKeys);
    }
    else if (isPhoneReloadKey(key))
        reloadPhoneDialogs();
    // Separate from the chain above, so with the editor on "t" both hides the bubble and reaches
    // the editor. The switching key "s" is not an editor key and is not passed on.
    if (pathEditorKeys && isEditorKey(key))
        EditorKey(key);
}
