// The dog's life as a scene object: its making, its save, its walk builders, the logic that keeps
// its queue filled and the fast finish that gets it up from its pose.
#include "Characters/Dog.h"

#include <algorithm>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "math/Random.h"

namespace {

// Where the hall's bone lies for the dog to eat.
const IPoint kDogBonePlace(507, 300);

// rfind given position 0 can match only at the very start of the name, so this tests the prefix
// without scanning the rest.
bool dogPoseStartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// How the dog gets up from a pose: the poses by the start of their name, and the animations that
// end them, played backwards where marked.
struct GetUpRow
{
    const char* pose;
    // Played in order, undoing the way into the pose last step first: scratching is entered by
    // Dog_ToSit then Dog_ToScratch, so it is left by Dog_ToScratch then Dog_ToSit, both reversed.
    std::vector<PeopleParent::IdleStep> steps;
};

const std::vector<GetUpRow>& getUpRows()
{
    // Built once, on the first call. No prefix here begins another, so the order of the rows does
    // not matter; a new row that overlaps one would make it matter, as the first match wins.
    static const std::vector<GetUpRow> rows = {
        {"Dog_Sitting", {{"Dog_ToSit", true}}},
        {"Dog_Tail", {{"Dog_FromTail", false}}},
        {"Dog_Scratch", {{"Dog_ToScratch", true}, {"Dog_ToSit", true}}},
        {"Dog_Play", {{"Dog_ToPlay", true}}},
        {"Dog_Sleep", {{"Dog_ToSleep", true}, {"Dog_ToSit", true}}},
        {"Dog_Eat", {{"Dog_ToEat", true}}},
    };
    return rows;
}

} // namespace

Dog::Dog(const rapidxml::xml_node<char>& node, std::string objectName, bool inGardenScene)
    : PeopleParent(node, std::move(objectName), kPerson, inGardenScene)
{
    setUpDog();
}

Dog::Dog(std::string objectName, bool inGardenScene) : PeopleParent(std::move(objectName), kPerson, inGardenScene)
{
    setUpDog();
}

Dog::~Dog() = default;

void Dog::setUpDog()
{
    personName = "Dog";
    defaultStayBase = "Dog_Sit";
    currentAnimation = "Dog_Sit1";
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    cloudSmallTexture = resources.getTexture("#CloudSmall", true);
    cloudMiddleTexture = resources.getTexture("#CloudMiddle", true);
    cloudBigTexture = resources.getTexture("#CloudBig", true);
    ScriptCharacters::SetCurrentDog(this);
    LoadSettings();
}

void Dog::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    // Set after the base has written its attributes, so this value replaces any type written
    // there.
    element->SetAttribute("type", "Dog");
}

// --- Walk builders -----------------------------------------------------------------------------------

void Dog::AddWalkAction(const IPoint& point, int direction, float speed)
{
    Action action;
    action.kind = Action::ActionWalk;
    action.target = point;
    action.direction = direction;
    action.speed = speed;
    appendAction(action);
}

void Dog::AddRunAction(const IPoint& point, int direction, float speed)
{
    AddWalkAction(point, direction, speed);
    // Changes the walk just queued in place, so it must still be the last entry at this point.
    actions.back().kind = Action::ActionRun;
}

void Dog::AddDropAction(const std::string& object)
{
    if (object != "Palka") {
        ReportAssertionFailure("Assertion failed", "Dog haven't such object: " + object, "Dog", 755);
        return;
    }
    // The drop is no action of its own: it rides on the last queued action and happens when that
    // one ends.
    AddEndMessageToLastAction(Message("DropSimpleObject", "Palka"));
}

// --- Logic ----------------------------------------------------------------------------------------------

int Dog::RunLogic()
{
    ScriptCharacters::SetCurrentDog(this);
    // Quest mode returns from this branch, so neither the hall's bone nor the ordinary script nor
    // the random walks can interrupt a quest.
    if (mode == 8) {
        // The quest logic that queues nothing gets a second's wait, so it is not asked every frame.
        if (actions.empty())
            callLogic("Dog_Quest_Logic", nullptr);
        return static_cast<int>(actions.size());
    }
    // New behaviour is planned only once the queue has run dry.
    if (!actions.empty())
        return static_cast<int>(actions.size());
    const CharacterHall* hall = characterHall();
    if (!inGarden && hall && hall->HasBone()) {
        Message eat("GoEat");
        eat.getVariables().setPoint("posDog", kDogBonePlace);
        AcceptMessage(eat);
        // A zero step lets the runner take up the new plan at once, without any time passing.
        UpdateAction(0.0f);
        return static_cast<int>(actions.size());
    }
    CallLuaFunction("Dog_Logic");
    if (actions.empty())
        RunRandomWalking(math::RandomIntRange(1, 7));
    return static_cast<int>(actions.size());
}

void Dog::FastFinishCurrentBehaviour(bool full)
{
    queueChanged = true;
    if (!actions.empty()) {
        // A copy, because clearing the queue below destroys the original. Its messages are emptied
        // so that a behaviour cut short does not announce itself as done.
        Action front = actions.front();
        front.time = 0.0f;
        front.count = 1;
        front.duringMessages.clear();
        front.endMessages.clear();
        actions.clear();
        actions.push_back(front);
    }
    if (!heldObject.empty())
        AddEndMessageToLastAction(Message("DropSimpleObject", heldObject));
    // During a dialogue, or when not full, the butler is left alone and the stick flag keeps its
    // value.
    if (full && dialogState == 0) {
        if (carryingStick)
            if (LittlePeople* butler = ScriptCharacters::currentButler())
                butler->FastFinishCurrentBehaviour(false);
        carryingStick = false;
    }
    if (CharacterHall* hall = characterHall(); hall && hall->HasBone())
        hall->PauseBone();
    pathPoints.clear();

    if (!animations.count(currentAnimation))
        return;
    const auto& rows = getUpRows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [this](const GetUpRow& r) { return dogPoseStartsWith(currentAnimation, r.pose); });
    // A pose without a row needs no getting up, so the shortened front action stays queued; with a
    // row, the get-up steps replace it.
    if (row == rows.end())
        return;
    actions.clear();
    for (const IdleStep& step : row->steps) {
        if (step.reversed)
            AddReversedAnimByCountAction(step.animation, 1.0f, 1, false);
        else
            AddAnimByCountAction(step.animation, 1.0f, 1, false);
    }
}

void Dog::logProblemOnce(const std::string& text)
{
    // Compares whole texts, so a message containing a changing number would be logged each time
    // and lengthen the list.
    if (std::find(loggedProblems.begin(), loggedProblems.end(), text) != loggedProblems.end())
        return;
    loggedProblems.push_back(text);
    Core::Log::instance().write("Dog: " + text, "Green");
}
