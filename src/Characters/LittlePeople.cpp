// The butler's life as a scene object: his making, his binding to the scene's broom, his logic
// while a phone call waits, his mouse box, the long idle choice and the newspaper scene.
#include "Characters/LittlePeople.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Characters/CharacterHall.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

namespace {

constexpr int kButlerPerson = 1;
// The scene's broom stands this far left of and below the carried broom's start point.
const IPoint kBroomOffset(-110, -95);
// The butler's mouse box: 60 wide, 80 high on his feet; nothing at or above this height.
constexpr float kMouseHalfWidth = 30.0f;
constexpr float kMouseHeight = 80.0f;
constexpr float kMouseTopLimit = 732.0f;
const IPoint kNewspaperPlace(426, 260);
constexpr int kNewspaperLines = 5;

} // namespace

LittlePeople::LittlePeople(const rapidxml::xml_node<char>& node, std::string objectName, bool inGardenScene)
    : PeopleParent(node, std::move(objectName), kButlerPerson, inGardenScene)
{
    setUpButler();
}

LittlePeople::LittlePeople(std::string objectName, bool inGardenScene)
    : PeopleParent(std::move(objectName), kButlerPerson, inGardenScene)
{
    setUpButler();
}

LittlePeople::~LittlePeople() = default;

void LittlePeople::setUpButler()
{
    defaultStayBase = "Neytral";
    currentAnimation = "Neytral1";
    personName = "Velmer";
    ScriptCharacters::SetCurrentButler(this);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    cloudSmallTexture = resources.getTexture("#CloudSmall", true);
    cloudMiddleTexture = resources.getTexture("#CloudMiddle", true);
    cloudBigTexture = resources.getTexture("#CloudBig", true);
    LoadSettings();
}

void LittlePeople::BindSceneObjects(SceneObjectMap& objects)
{
    GardenObject* broom = findSceneObject(objects, "Broom");
    if (!broom) {
        // Without the scene's broom the butler's broom rows have nothing to move.
        Core::Log::instance().write("LittlePeople: the scene has no object \"Broom\"; the broom is not bound",
                                    "Green");
    } else {
        CarriedObject& carried = carriedObjects["Broom"];
        carried.object = broom;
        broom->x = static_cast<float>(carried.point.x + kBroomOffset.x);
        broom->y = static_cast<float>(carried.point.y + kBroomOffset.y);
    }
    CharacterHall* hall = characterHall();
    phoneDialogs = std::make_unique<DialogContainer>(hall ? hall->DialogOwner() : nullptr);
    phoneDialogs->Load("PhoneDialog.xml");
}

int LittlePeople::RunLogic()
{
    ScriptCharacters::SetCurrentButler(this);
    if (!actions.empty())
        return static_cast<int>(actions.size());
    // While a phone call is pending the scripts are not asked: he waits a second at a time. The
    // scripts' logic always leaves something queued (a one-second wait at worst), so one pass
    // is enough.
    if (phoneDelay > 0.0f)
        Wait(1.0f);
    else
        PeopleParent::RunLogic();
    return static_cast<int>(actions.size());
}

void LittlePeople::WriteXml(TiXmlElement* element)
{
    yBound = standYBound;
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "littlePeople");
}

void LittlePeople::MouseMove(const IPoint& pos)
{
    if (useAlternateAnimations) {
        const CellIndex cell = FindNearestCell(pos);
        if (cell.row >= 0 && cell.column >= 0) {
            const IPoint point = GetCellPoint(cell);
            x = static_cast<float>(point.x);
            y = static_cast<float>(point.y);
        }
    }
    if (phoneDialogs)
        phoneDialogs->MouseMove(pos);
    const float mx = static_cast<float>(pos.x);
    const float my = static_cast<float>(pos.y);
    underMouse = x - kMouseHalfWidth <= mx && mx < x + kMouseHalfWidth && y <= my && my < y + kMouseHeight &&
                 y < kMouseTopLimit;
    activeUnderMouse = underMouse;
    if (pathEditorKeys)
        Paint(pos);
}

void LittlePeople::MouseUp(const IPoint&)
{
    if (pathEditorKeys)
        StopPaint();
}

void LittlePeople::OnSceneMouseDown(const IPoint& pos)
{
    if (phoneDialogs)
        phoneDialogs->MouseDown(pos);
    if (pathEditorKeys)
        StartPaint(pos);
}

bool LittlePeople::IsInPhoneDialog() { return mode == 3 || behaviourName == "PhoneDialog"; }

bool LittlePeople::IsNotBusy() { return !(useAlternateAnimations || pathEditorKeys); }

bool LittlePeople::IsOtherDropPoint(int px, int py)
{
    return std::any_of(otherDropPoints.begin(), otherDropPoints.end(),
                       [px, py](const DropPoint& point) { return point.x == px && point.y == py; });
}

std::string LittlePeople::ChooseLongIdle(float time)
{
    const int most = math::toIntClamped((time - 1.0f) / 3.0f);
    const int pick = gameInfo.getRandom("IdleAction", 0, 5);
    if (pick != 0 && pick != 1)
        return "Neytral";
    const std::string into = pick == 0 ? "ToNeytralOne" : "ToNeytralTwo";
    const std::string hold = pick == 0 ? "NeytralOne" : "NeytralTwo";
    idleSequenceActive = true;
    const int cycles = std::min(1 + static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * 4.0f), most);
    for (int i = 0; i < cycles; ++i)
        idleSequence.push_back({hold, false});
    // The way back out of the pose.
    idleSequence.push_back({into, true});
    return into;
}

void LittlePeople::RunReadNewspaper()
{
    // Placing him cuts the running behaviour short, which clears its name.
    SetPosition(kNewspaperPlace);
    behaviourName = "Newspapper";
    const int line = 1 + static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * kNewspaperLines);
    AddAnimByCountAction("ToWatchPlayer1", 1.0f, 1, false);
    AddAnimByCountAction("WatchToHandUp", 1.0f, 1, false);
    AddTalkWindowToLastAction(0.0f, "VelmerNewspaper" + std::to_string(line));
    AddAnimByCountAction("HandUp", 1.0f, 1, false);
    AddReversedAnimByCountAction("WatchToHandUp", 1.0f, 1, false);
    AddReversedAnimByCountAction("ToWatchPlayer", 1.0f, 1, false);
    AddAnimByCountAction("ToNewspapper", 1.0f, 1, false);
    AddAnimByCountAction("Newspapper", 1.0f, 10, false);
    AddWaitAction(1000.0f, -1, false, false, 1.0f);
}

// A script's own step inside a queued behaviour: the start step calls the function the set names.
// The wait counter of the talk steps is left alone: this action shows nothing.
void LittlePeople::AddParamAction(const VariableSet& parameters)
{
    Action action;
    action.kind = Action::ActionParameterSet;
    action.parameters = parameters;
    appendAction(action);
}

// A pause without phrases; the update counts it down. A number that is not finite would silence
// him for good (or never end the pause), so it is refused.
void LittlePeople::SetNotShowPhraseTime(float seconds)
{
    if (!std::isfinite(seconds)) {
        logError("LP_SetNotShowPhraseTime: " + FloatToString(seconds) + " is not a number of seconds; ignored");
        return;
    }
    quietTime = seconds;
}
