// The character's own message handler: the messages every character knows (taking and dropping the
// things it carries, hurrying a phrase, resetting its speech, the house-window light) and those it
// only passes on to the garden or the shop. The butler's and the dog's handlers fall back to it;
// anything it does not know is ignored quietly.
#include "Characters/PeopleParent.h"

#include <set>
#include <utility>

#include "Characters/CharacterHall.h"
#include "Characters/Coordinates.h"
#include "Characters/ShopLink.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneSounds.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

bool isOneOf(const Message& message, const std::set<std::string>& names)
{
    return names.count(message.getPublisher()) != 0;
}

} // namespace

void PeopleParent::AcceptMessage(const Message& message)
{
    if (acceptObjectMessage(message) || acceptForwardedMessage(message))
        return;
    acceptTalkAndQueueMessage(message);
}

bool PeopleParent::acceptObjectMessage(const Message& message)
{
    const std::string& data = message.getData();
    if (message.is("TakeObject"))
        takeObject(data);
    else if (message.is("SetArrow"))
        standDirection = MessageInt(message, "arrow");
    else if (message.is("PlaySample"))
        sceneSounds().PlaySample(data, false);
    else if (message.is("OnMouseDown"))
        PlayClickVoice();
    else if (message.is("StartEnterYouName"))
        Core::MessageManagerImpl::putMessage(Message("AddFirstPlayer"));
    else if (message.is("SkipCurrentPhrase"))
        skipCurrentPhrase();
    else if (message.is("Reset")) {
        talkQueue.clear();
        newPurchases.clear();
        textCut = false;
        // Hidden at once, without the closing transition.
        bubbleState = 1;
        dreamState = 1;
        tutorialName.clear();
    } else
        return false;
    return true;
}

bool PeopleParent::acceptForwardedMessage(const Message& message)
{
    static const std::set<std::string> questRows = {"Quest Command",       "SetShowQuestHelp", "SetNotShowQuestHelp",
                                                    "BenchStartAction",    "Script Quest Command",
                                                    "Find Quest Item",     "Use Quest Item"};
    static const std::set<std::string> gardenRows = {"PlayBuildSound", "SetTalkActivePerson", "EndWaitPerson",
                                                     "FinishQuest"};
    if (isOneOf(message, questRows))
        gardenScriptLink().AcceptMessage(message);
    else if (message.is("StartEndGameDialog") || message.is("SetLockQuestTime"))
        SendToShop(message);
    else if (message.is("LightOnWindow") || message.is("LightOffWindow")) {
        windowLightOn = message.is("LightOnWindow");
        if (!forwardingWindowLight) {
            forwardingWindowLight = true;
            gardenScriptLink().AcceptMessage(message);
            forwardingWindowLight = false;
        }
    } else if (isOneOf(message, gardenRows))
        gardenScriptLink().AcceptMessage(message);
    else if (message.is("EndHistoryMode"))
        SendToShop(message);
    else
        return false;
    return true;
}

bool PeopleParent::acceptTalkAndQueueMessage(const Message& message)
{
    const std::string& data = message.getData();
    if (message.is("FinishOnlyCurAction"))
        ReleaseCurrentAction();
    else if (message.is("DeleteLastBuyingPurchase")) {
        if (!newPurchases.empty())
            newPurchases.erase(newPurchases.begin());
    } else if (message.is("AddWalkToObjectAction"))
        walkToObjectFirst(data);
    else if (message.is("TakeSimpleObject"))
        heldObject = data;
    else if (message.is("DropObject"))
        dropHeldObject();
    else if (message.is("DropSimpleObject"))
        heldObject.clear();
    else if (message.is("ActiveTalkText")) {
        StartActiveTalk(data);
        // A first action the talk queued starts at once.
        UpdateAction(0.0f);
    } else if (message.is("ClearAction"))
        FastFinishCurrentBehaviour(true);
    else if (message.is("FinishDialog")) {
        if (dialogState != 0) {
            dialogState = 0;
            LeaveDialog();
        }
    } else
        return false;
    return true;
}

PeopleParent::CarriedObject& PeopleParent::carriedObject(const std::string& objectName)
{
    auto found = carriedObjects.find(objectName);
    if (found == carriedObjects.end()) {
        logOnce(personName + ": no record of the carried object \"" + objectName + "\"; an empty one is made");
        found = carriedObjects.emplace(objectName, CarriedObject()).first;
    }
    return found->second;
}

void PeopleParent::takeObject(const std::string& objectName)
{
    if (!heldObject.empty())
        ReportAssertionFailure("Assertion failed", name + " already has this object in hand: " + heldObject,
                               __FILE__, __LINE__);
    heldObject = objectName;
    if (heldObject.empty())
        return;
    // The object in hand is drawn with the character; its scene object waits off screen.
    if (GardenObject* object = carriedObject(heldObject).object)
        object->x = -500.0f;
}

void PeopleParent::skipCurrentPhrase()
{
    // A text must have run for a while (more than 0.7 s of its bubble time) before a click skips it.
    if (talkQueue.empty() || bubbleState != 0 || !(bubbleDuration - talkQueue.front().time > 0.7f))
        return;
    talkQueue.front().time = 0.0f;
    bubbleTime = bubbleDuration;
    if (actions.empty())
        return;
    Action& current = actions.front();
    if (current.count > 1)
        current.count = 1;
    if (current.time > 0.0f)
        current.time = 0.0f;
    current.untilReleased = false;
    current.timeScale = 2.0f;
}

void PeopleParent::walkToObjectFirst(const std::string& objectName)
{
    const CarriedObject record = carriedObject(objectName);
    std::deque<Action> previous;
    previous.swap(actions);
    frontChanged();
    queueChanged = true;
    AddWalkAction(record.point, record.direction, 1.0f);
    // The interrupted action starts again after the walk (its start messages went already): a walk
    // finds its path anew instead of ending where the detour left the character.
    for (Action& action : previous) {
        action.started = false;
        appendAction(action);
    }
}

void PeopleParent::dropHeldObject()
{
    if (heldObject.empty())
        return;
    const IPoint standing(truncatedCoordinate(x), truncatedCoordinate(y));
    // A character off to the left (walking in from outside) drops with the butler's offset.
    const IPoint offset = standing.x < 0 ? IPoint(-135, -108) : PersonDrawOffset(currentAnimation, mirrored);
    const IPoint dropPoint(standing.x + offset.x, standing.y + offset.y);

    CarriedObject& record = carriedObject(heldObject);
    record.point = standing;
    record.direction = standDirection;
    if (GardenObject* object = record.object) {
        object->x = static_cast<float>(dropPoint.x);
        object->y = static_cast<float>(dropPoint.y);
        Message project("SetProject");
        project.getVariables().setInt("arrow", 1);
        project.getVariables().setBool("mirror", standDirection > 4);
        object->AcceptMessage(project);
    }
    heldObject.clear();
}

void PeopleParent::NotifyDialogState()
{
    if (CharacterHall* hall = characterHall())
        hall->AcceptMessage(Message("UpdateDialogState"));
}
