/*
 * Gives a scene character its starting state, neutral defaults for the hooks that derived
 * characters override, and small operations built from the action queue and messages. Changes of
 * place, tutorial or dialogue call the virtual FastFinishCurrentBehaviour, empty here, so a
 * derived character can end what it is doing at that step. What follows then depends on shared
 * state: mode, dialogState and the queue. Work is queued as waits and walks, or handed to the
 * scripts by function name.
 */
#include "Characters/PeopleParent.h"

#include "Characters/Coordinates.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"

namespace {

// Keys 0, middle, 1: a middle of 1.1 takes the curve past full size before it settles at 1, while
// 1.0 reaches full size at the middle key. The gradient comes last because it depends on all three
// keys.
void setCurve(SplinePath<float>& curve, float middle)
{
    curve.Clear();
    for (const float key : {0.0f, middle, 1.0f})
        curve.addKey(key);
    curve.CalculateGradient(false);
}

} // namespace

void PeopleParent::AddTalkWindowToLastAction(float time, const std::string& text)
{
    AddMessageToLastAction(Message("TalkText", text), time);
}

void PeopleParent::Wait(float time)
{
    AddWaitAction(time, -1, false, false, 1.0f);
}

void PeopleParent::ShowDreamCloud(const std::string& picture, const IPoint& point)
{
    Message message("ShowDreamCloud", picture);
    message.getVariables().setFloat("time", 3.0f);
    message.getVariables().setInt("x", point.x);
    message.getVariables().setInt("y", point.y);
    // Goes through the virtual AcceptMessage, so a derived character's own handler receives it
    // too.
    AcceptMessage(message);
}

PeopleParent::PeopleParent(std::string objectName, int personNumber, bool inGarden)
    : GardenObject(std::move(objectName)), PersParent(personNumber, inGarden)
{
    setUp();
}

PeopleParent::PeopleParent(const rapidxml::xml_node<char>& node, std::string objectName, int personNumber,
                           bool inGarden)
    : GardenObject(node, std::move(objectName)), PersParent(personNumber, inGarden)
{
    setUp();
}

PeopleParent::~PeopleParent() = default;

void PeopleParent::setUp()
{
    activeObject = true;
    // Keeps the depth the base constructor gave, so setUp has to run after GardenObject is built.
    standYBound = yBound;
    setCurve(bubbleScaleCurve, 1.0f);
    setCurve(dreamScaleCurve, 1.1f);
}

// The walk animations are the dog's and the butler's own.
void PeopleParent::DrawAlternateAnimation() {}
void PeopleParent::SetWalkAnimation(int, float) {}
void PeopleParent::DrawWalkAnimation(int) {}

bool PeopleParent::MouseDown(const IPoint&) { return false; }
void PeopleParent::MouseMove(const IPoint&) {}
void PeopleParent::MouseUp(const IPoint&) {}

std::string PeopleParent::GetState() { return "Unknown"; }
FPoint PeopleParent::GetPosition() const { return FPoint(x, y); }
bool PeopleParent::InMainMenu() { return mode == 3; }

void PeopleParent::FastFinishCurrentBehaviour(bool) {}

void PeopleParent::StopBehaviour()
{
    // Cleared before the finish, so an override already sees the character out of the dialogue.
    // LeaveDialog is not called on this way out.
    dialogState = 0;
    FastFinishCurrentBehaviour(false);
}

void PeopleParent::ChooseIdleAnimation(float)
{
    playReversed = false;
    moveMode = 0;
}

void PeopleParent::OnActionFinished(const std::string&) {}
void PeopleParent::FindPath(const IPoint& from, const IPoint& to) { PersParent::FindPath(from, to); }

void PeopleParent::SetPosition(const IPoint& point)
{
    // Finished before the queue is cleared, so anything an override queues while ending is dropped
    // as well.
    FastFinishCurrentBehaviour(false);
    ClearQueue();
    idleSequenceActive = false;
    pathPoints.clear();
    moveMode = 1;

    // The pose is recognised by the animation still playing, so this must come before
    // currentAnimation is replaced below. Any animation name starting with "Drums" counts while
    // drumsPose is set.
    if (currentAnimation == "ToHammock5" || currentAnimation == "Hammock5" || currentAnimation == "FromHammock5")
        AcceptMessage(Message("StandGamak"));
    else if (currentAnimation == "ToKreslo1" || currentAnimation == "Kreslo1" || chairPose)
        AcceptMessage(Message("StandChair"));
    else if (drumsPose && currentAnimation.rfind("Drums", 0) == 0)
        AcceptMessage(Message("StandDrums"));

    if (name == "Dog")
        currentAnimation = "Dog_SitTail1";
    else if (name == "LittlePeople")
        currentAnimation = "Neytral1";
    x = static_cast<float>(point.x);
    y = static_cast<float>(point.y);

    // A held object does not travel along: its record gets a fixed place and facing, whatever the
    // new position. The lookup creates a record if the name has none.
    if (!heldObject.empty()) {
        CarriedObject& carried = carriedObjects[heldObject];
        carried.point = IPoint(203, 455);
        carried.direction = 1;
        heldObject.clear();
    }
}

void PeopleParent::WalkOffScene()
{
    const IPoint offScene(512, 722);
    // Exact comparison works because a finished walk leaves the character on whole units. Once
    // there, a five-second wait is queued instead of another walk to the same point.
    if (x == static_cast<float>(offScene.x) && y == static_cast<float>(offScene.y))
        AddWaitAction(5.0f, -1, false, false, 1.0f);
    else
        AddWalkAction(offScene, 1, 2.0f);
}

void PeopleParent::TalkAboutPurchase(const std::string& function, const std::string& purchase)
{
    CallLuaFunctionWithString(function.c_str(), purchase);
}

bool PeopleParent::RunNewAction()
{
    if (newPurchases.empty() || !(alpha > 0.0f))
        return false;
    // Runs before the mode is checked, so the current behaviour ends even when the purchase is not
    // commented on and only a wait is queued.
    FastFinishCurrentBehaviour(true);
    if (mode == 0 || RunsAsScreensaver()) {
        // The front entry counts as the newest, so new purchases must be inserted at the front.
        // The entry is not removed here.
        const NewPurchase& newest = newPurchases.front();
        const std::string purchase = GetPurchaseName(newest.kind);
        if (newest.design) {
            if (alpha > 0.0f)
                TalkAboutPurchase("TalkAfterDesign", purchase);
        } else {
            TalkAboutPurchase("TalkAfterPurchase", purchase);
        }
        return true;
    }
    AddWaitAction(1.0f, -1, false, false, 1.0f);
    return false;
}

void PeopleParent::SetTutorial(const std::string& tutorial, bool finishFirst)
{
    if (finishFirst) {
        // Leaves tutorial mode first, so InTutorial() is false while the old behaviour ends; mode
        // 10 is set only afterwards.
        mode = 0;
        FastFinishCurrentBehaviour(false);
    }
    tutorialName = tutorial;
    mode = 10;
}

// The name is ignored: whichever tutorial is set ends, and mode becomes 0 rather than what it was
// before.
void PeopleParent::ResetTutorial(const std::string&)
{
    tutorialName.clear();
    mode = 0;
}

void PeopleParent::SetDialogState(bool active) { dialogState = active ? 1 : 2; }

void PeopleParent::EnterDialog(bool enter)
{
    if (enter) {
        FastFinishCurrentBehaviour(true);
        // Set after the finish, so an override still sees the previous dialogue state. Leaving
        // does nothing when dialogState is already 0, so LeaveDialog runs once per dialogue.
        dialogState = 1;
    } else if (dialogState != 0) {
        dialogState = 0;
        LeaveDialog();
    }
}

int PeopleParent::SplitDirection(int direction)
{
    if (direction < 5) {
        mirrored = false;
        return direction;
    }
    mirrored = true;
    // For example 5 gives 3 and 7 gives 1, both mirrored; 4 and below pass through unmirrored.
    return 8 - direction;
}

PeopleParent::OutPurchasePoint PeopleParent::NearestOutPurchasePoint(const std::string& purchase)
{
    const auto points = outPurchasePoints.find(purchase);
    if (points == outPurchasePoints.end()) {
        Core::Log::instance().error("No such outPurchasePoints for purchase: " + purchase);
        return OutPurchasePoint{truncatedCoordinate(x), truncatedCoordinate(y), standDirection};
    }
    // Points 2000 units or more away never qualify; the first of equals wins.
    OutPurchasePoint best;
    // Distances stay squared, so the limit is 2000 * 2000: a point 300 across and 400 down
    // compares as 250000.
    float bestDistance = 4000000.0f;
    for (const OutPurchasePoint& point : points->second) {
        const float dx = static_cast<float>(point.x) - x;
        const float dy = static_cast<float>(point.y) - y;
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
        }
    }
    // When no point of a known purchase is near enough, this is the default record: (0, 0) with
    // direction 0.
    return best;
}
