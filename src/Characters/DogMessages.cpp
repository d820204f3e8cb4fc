// The dog's message handler: the estate's, the butler's, the scripts' and its own queue's messages,
// tried in a fixed order; the first that knows a message handles it. The stick game runs on them:
// the butler calls the dog ("StartPlayDog"), throws ("GoToPalka"), the dog picks the stick up
// ("TakePalka"), brings it back and hands it over ("GivePalkaToPeople"), and the butler answers
// ("GivePalka"). Feeding, digging, the new kennel, shopping and the dialogue hand-offs are plans
// here too. A message none of them knows goes to the character's own handler.
#include "Characters/Dog.h"
#include "Characters/Coordinates.h"

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/ShopLink.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "math/Random.h"

namespace {

// trunc(rand() / 32768 * n): 0 to n - 1.
int dogMessageDraw(int n)
{
    return static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * static_cast<float>(n));
}

// Where the new dog comes from and sits down when the kennel has been bought.
const IPoint kArrivalStart(1050, -10);
const IPoint kArrivalSeat(637, 253);
const IPoint kKennelSeat(375, 574);
// Beyond this many units on either axis from its play point the dog runs there first.
constexpr int kPlayPointSlack = 3;
// The spot beside the butler on the balcony where the dog brings the stick.
const IPoint kBalconyStickOffset(50, 30);
constexpr int kBalconyStickDirection = 5;
// The passive waits that keep the dog in place until a later message ends them.
constexpr float kDogWaitForRelease = 1000.0f;

// A count from the data text: 0 for text that is not a number (a missing point or value of a
// message reads as 0 and is logged by the message readers).
int dataCount(const std::string& data)
{
    try {
        return std::stoi(data);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

const std::vector<IPoint>& Dog::feedPlaces()
{
    // Each clear of the boxes and the shop's panels drawn in front of a dog standing there, in both
    // scenes: a place past the hall's right edge or behind a box hid the dog the butler fed.
    static const std::vector<IPoint> places = {IPoint(501, 172), IPoint(505, 292), IPoint(729, 288), IPoint(740, 300),
                                               IPoint(672, 314), IPoint(405, 212), IPoint(317, 106), IPoint(751, 200)};
    return places;
}

void Dog::AcceptMessage(const Message& message)
{
    const bool developer = gameInfo.getBool("DevMode");
    if (message.is("KeyPress") && developer)
        return;
    // In developer mode the log follows the dog's messages (the stick game, the bone, the dialogues).
    if (developer)
        Core::Log::instance().write("Dog: message [" + message.getPublisher() + "]");
    if (acceptPlayMessage(message) || acceptBehaviourMessage(message) || acceptShopMessage(message) ||
        acceptRelayMessage(message))
        return;
    AcceptCharacterMessage(message);
}

void Dog::sendToHall(const Message& message)
{
    if (CharacterHall* hall = characterHall())
        hall->AcceptMessage(message);
}

void Dog::passToHall(const Message& message)
{
    // The hall hands what it does not know to every character: coming back while it is being
    // passed on, the message is the butler's to act on, not the dog's.
    if (IsPassingToHall(passingToHall, message.getPublisher()))
        return;
    PassToHall(message, passingToHall);
}

// --- The butler's games: talking, the stick ------------------------------------------------------------

bool Dog::acceptPlayMessage(const Message& message)
{
    if (message.is("TalkWithDog")) {
        FastFinishCurrentBehaviour(false);
        AddRunAction(MessagePoint(message, "posDog"), MessageInt(message, "arrowDog"), 1.0f);
        play("Dog_ToSit", 1);
        for (int step = 0; step < 15; ++step)
            play(dogMessageDraw(4) == 0 ? "Dog_SitTail" : "Dog_Sit", 2);
    } else if (message.is("QuestMode")) {
        mode = 8;
        FastFinishCurrentBehaviour(true);
    } else if (message.is("ClearAllActions")) {
        FastFinishCurrentBehaviour(true);
    } else if (message.is("EndQuestMode")) {
        mode = 0;
        FastFinishCurrentBehaviour(true);
    } else if (message.is("StartPlayDog")) {
        startPlay(message);
    } else if (message.is("GoToPalka")) {
        goToStick(message);
    } else if (message.is("TakePalka")) {
        takeStick();
    } else if (message.is("GivePalka")) {
        ClearQueue();
        play("Dog_SitTail", 15);
    } else if (message.is("GivePalkaToPeople")) {
        carryingStick = false;
        if (LittlePeople* butler = ScriptCharacters::currentButler())
            butler->AcceptMessage(Message("TakePalka"));
    } else {
        return false;
    }
    return true;
}

void Dog::startPlay(const Message& message)
{
    const IPoint pos = MessagePoint(message, "pos");
    const int arrow = MessageInt(message, "arrow");
    FastFinishCurrentBehaviour(false);
    if (std::abs(truncatedCoordinate(x) - pos.x) > kPlayPointSlack || std::abs(truncatedCoordinate(y) - pos.y) > kPlayPointSlack)
        AddRunAction(pos, arrow, 1.3f);
    play("Dog_ToPlay", 1);
    play("Dog_Play", 20, math::RandomFloatRange(1.0f, 1.5f));
    playPoint = pos;
    playDirection = arrow;
}

void Dog::goToStick(const Message& message)
{
    const bool balcony = MessageBool(message, "balkon");
    FastFinishCurrentBehaviour(false);
    play("Dog_PlayToRun", 1);
    AddRunAction(MessagePoint(message, "posDog"), -1, 0.9f);
    if (balcony)
        Wait(4.0f);
    play("Dog_TakePalka", 1);
    addEndMessage("TakePalka");
    if (mode == 8) {
        Wait(kDogWaitForRelease);
        return;
    }
    play("Dog_TakePalkaUp", 1);
    if (balcony)
        AddWalkAction(IPoint(playPoint.x - kBalconyStickOffset.x, playPoint.y - kBalconyStickOffset.y),
                      kBalconyStickDirection, 1.5f);
    else
        AddWalkAction(playPoint, playDirection, 1.5f);
    play("Dog_SitPalka", 1);
    addEndMessage("GivePalkaToPeople");
    play("Dog_SittingPalka", 15);
}

void Dog::takeStick()
{
    // In a quest the stick lies in the garden; otherwise the hall holds it, the dog now carries it.
    if (mode == 8) {
        gardenScriptLink().AcceptMessage(Message("DeletePalka"));
        return;
    }
    carryingStick = true;
    sendToHall(Message("DeletePalka"));
}

// --- Behaviours: the kennel, digging, rain, eating --------------------------------------------------

bool Dog::acceptBehaviourMessage(const Message& message)
{
    if (message.is("SatNearKennel")) {
        SetPosition(kKennelSeat);
        play("Dog_Sitting1", dataCount(message.getData()));
    } else if (message.is("EnterDogName")) {
        SceneSoundSource& sounds = sceneSounds();
        const int handle = sounds.PlaySample("ClickOnDog3", false);
        sounds.SetSamplePan(handle, (x - 400.0f) / 400.0f * 0.7f);
        SendToShop(Message("EnterDogName"));
    } else if (message.is("SturtBuy")) {
        SetPosition(kArrivalStart);
        Wait(4.0f);
        AddRunAction(kArrivalSeat, 7, 1.0f);
        play("Dog_Sit", 1);
        addEndMessage("EnterDogName");
        play("Dog_Sitting", 100);
    } else if (message.is("StartDig")) {
        FastFinishCurrentBehaviour(true);
        AddRunAction(MessagePoint(message, "pos"), -1, 1.0f);
        play("Dog_ToDig", 1);
        play("Dog_Dig", math::RandomIntRange(1, 4));
        play("Dog_FromDig", 1);
    } else if (message.is("StartRain")) {
        FastFinishCurrentBehaviour(false);
        GoInKennel(0.0f);
    } else if (message.is("EndRain")) {
        FastFinishCurrentBehaviour(false);
    } else if (message.is("ShowDreamCloud")) {
        const std::string& id = message.getData();
        const std::string texture = !id.empty() && id[0] == '#' ? id : "#" + id;
        AddDreamCloudItem(MessageFloat(message, "time"), Core::ResourceManagerImpl::instance().getTexture(texture, true),
                          MessageInt(message, "x"), MessageInt(message, "y"));
    } else if (message.is("ToDog_StartFeedDog")) {
        FastFinishCurrentBehaviour(true);
        const std::vector<IPoint>& places = feedPlaces();
        AddWalkAction(places[static_cast<std::size_t>(math::RandomIntRange(0, static_cast<int>(places.size())))], -1, 1.0f);
    } else if (message.is("GoEat")) {
        goEat(message);
    } else if (message.is("TakeKost")) {
        sendToHall(Message("StartEatKost"));
    } else if (message.is("EndEat")) {
        sendToHall(Message("DeleteKost"));
    } else if (message.is("LoadSettings")) {
        LoadSettings();
    } else {
        return false;
    }
    return true;
}

void Dog::goEat(const Message& message)
{
    FastFinishCurrentBehaviour(true);
    play("Dog_ToPlay", 1);
    play("Dog_Play", 1);
    AddRunAction(MessagePoint(message, "posDog"), 3, 1.0f);
    play("Dog_ToEat", 1);
    addEndMessage("TakeKost");
    play("Dog_Eat", math::RandomIntRange(2, 5));
    playBackwards("Dog_ToEat", 1);
    addEndMessage("EndEat");
    if (math::RandomIntRange(0, 3) == 0) {
        play("Dog_ToSit", 1);
        play("Dog_SitTail", 3);
        playBackwards("Dog_ToSit", 1);
    } else {
        play("Dog_Shake", 1);
    }
    RunRandomWalking(1);
}

// --- Shopping ------------------------------------------------------------------------------------------

bool Dog::acceptShopMessage(const Message& message)
{
    if (message.is("BeginShopping")) {
        beginShopping(message.getData());
    } else if (message.is("EndBuy") || message.is("IsBuy")) {
        // The tutorial keeps the dog where it is.
        if (mode == 10)
            return true;
        mode = 0;
        FastFinishCurrentBehaviour(true);
        if (message.is("IsBuy")) {
            play("Dog_ToPlay", 1);
            play("Dog_Play", 1);
            playBackwards("Dog_ToPlay", 1);
        }
    } else if (message.is("RunFunction")) {
        CallLuaFunction(message.getData().c_str());
    } else {
        return false;
    }
    return true;
}

void Dog::beginShopping(const std::string& purchase)
{
    FastFinishCurrentBehaviour(true);
    const OutPurchasePoint point = NearestOutPurchasePoint(purchase);
    AddWalkAction(IPoint(point.x, point.y), point.direction, 2.0f);
    Wait(kDogWaitForRelease);
}

// --- Dialogues and the hall's release messages -------------------------------------------------------

bool Dog::acceptRelayMessage(const Message& message)
{
    static const std::set<std::string> relayed = {"ToTomFinishOnlyCurAction", "ToVelmerFinishOnlyCurAction",
                                                  "TomStopWaitDog", "ClickInDialog"};
    if (message.is("ReadyToDialog")) {
        sendToHall(Message("PersReadyToDialog", "Dog"));
    } else if (message.is("FinishDialogAction")) {
        sendToHall(Message("FinishDialogAction", "Dog"));
    } else if (message.is("TalkWithMan")) {
        FastFinishCurrentBehaviour(true);
        AddRunAction(MessagePoint(message, "pos"), MessageInt(message, "arrow"), 1.0f);
        play("Dog_Sit", 1);
        play("Dog_Sitting", math::RandomIntRange(10, 12));
        playBackwards("Dog_Sit", 1);
    } else if (message.is("DogGoToPoint")) {
        FastFinishCurrentBehaviour(true);
        AddRunAction(MessagePoint(message, "pos"), MessageInt(message, "arrow"), 1.0f);
        addEndMessage("ToTomFinishOnlyCurAction");
        play("Dog_SitTail1", 10);
    } else if (relayed.count(message.getPublisher())) {
        if (message.is("ClickInDialog"))
            sendToHall(message);
        else
            passToHall(message);
    } else {
        return false;
    }
    return true;
}
