// The butler's play and chores as his messages run them: the stick game with the dog, the walks to
// objects and drop points, the broom put away and his reactions to the player's clicks on the
// bench, the kennel, the phone and the rocking chair.
#include "Characters/LittlePeople.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "Characters/CharacterHall.h"
#include "Characters/Coordinates.h"
#include "Core/Util/Log.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Shell/Widgets/WidgetXml.h"
#include "math/Random.h"

namespace {

// The pressed look waits this long between two click reactions.
constexpr float kClickReactionPause = 2.0f;
// hideBroom writes this point straight into the broom's scene object; the broom's own record keeps
// its start point.
const IPoint kHiddenBroomPlace(93, 360);

// Where the stick leaves his hand, by the way he faces at the play point.
IPoint stickOffset(int arrowPeople, bool& fromBalcony)
{
    // Ways 3 and 5 are also the two whose offsets below add 45 to y, so the flag and the lower
    // start of the throw go together.
    fromBalcony = arrowPeople == 3 || arrowPeople == 5;
    switch (arrowPeople) {
    case 1: return IPoint(-35, 0);
    case 7: return IPoint(40, 0);
    case 3: return IPoint(-35, 45);
    case 5: return IPoint(40, 45);
    default: return IPoint(0, 0);
    }
}

} // namespace

// Plays the sample once and pans it by where the butler stands: at x = 600 the pan is 200 / 400 *
// 0.7 = 0.35. The pan is set through the handle, so the sample has to be started first.
void LittlePeople::playCallSound(const std::string& sample)
{
    SceneSoundSource& sounds = sceneSounds();
    const int handle = sounds.PlaySample(sample, false);
    // The 800-unit screen centred on 400: -0.7 at the left edge, +0.7 at the right.
    sounds.SetSamplePan(handle, (x - 400.0f) / 400.0f * 0.7f);
}

// The voice is heard only while he is at least partly visible, but the dog gets its message either
// way. Outside a quest one of the samples 1 to 3 is picked, as RandomIntRange leaves out its upper
// bound.
void LittlePeople::callDog()
{
    if (alpha > 0.0f)
        playCallSound(Quest::runningQuest() ? std::string("PeopleCallDog1")
                                             : "PeopleCallDog" + std::to_string(math::RandomIntRange(1, 4)));
    Message start("StartPlayDog");
    // The index is tested at both ends before use. Without a valid play point the message still
    // goes out, but carries neither "pos" nor "arrow".
    if (playPointIndex >= 0 && playPointIndex < static_cast<int>(playPoints.size())) {
        const PlayPoint& point = playPoints[playPointIndex];
        start.getVariables().setPoint("pos", point.PosDog);
        start.getVariables().setInt("arrow", point.arrowDog);
    } else
        logNothingToDo("\"CallDog\" without a play point: the dog is called to no place");
    sendToPlayScene(start);
}

// Tells the play scene about a throw: where the stick starts and lands, where the dog goes and the
// bound of the play point. With no valid play point or no stick point it sends nothing.
void LittlePeople::dropStick()
{
    if (playPointIndex < 0 || playPointIndex >= static_cast<int>(playPoints.size()) ||
        playPoints[playPointIndex].PointPalka.empty()) {
        logNothingToDo("\"DropPalka\" without a stick point: nothing is thrown");
        return;
    }
    const PlayPoint& point = playPoints[playPointIndex];
    // Stick and dog points belong together by index, so the draw covers only the length of the
    // shorter list: three stick points and two dog points give index 0 or 1. With no dog points
    // the index is 0 and the dog is sent to PosDog instead.
    const int pairs = static_cast<int>(std::min(point.PointPalka.size(), point.PointDog.size()));
    const int i = pairs > 0 ? math::RandomIntRange(0, pairs) : 0;
    bool fromBalcony = false;
    const IPoint offset = stickOffset(point.arrowPeople, fromBalcony);
    Message go("GoToPalka");
    VariableSet& variables = go.getVariables();
    variables.setBool("balkon", fromBalcony);
    variables.setPoint("posDog", i < static_cast<int>(point.PointDog.size()) ? point.PointDog[i] : point.PosDog);
    variables.setPoint("posPalka", point.PointPalka[i]);
    // The start is his present position cut to whole pixels plus the hand offset: at (300, 200)
    // facing 3 the stick starts at (265, 245).
    variables.setPoint("startPosPalka",
                       IPoint(truncatedCoordinate(x) + offset.x, truncatedCoordinate(y) + offset.y));
    variables.setInt("yBound", point.yBound);
    sendToPlayScene(go);
}

void LittlePeople::takeStick()
{
    FastFinishCurrentBehaviour(false);
    // Only ways 1 and 7 use the stroking animation; facing any other way he just waits. Either
    // branch queues an action, which the end messages below need to hang on.
    if (standDirection == 1 || standDirection == 7)
        AddAnimByCountAction("GladitDog", 1.0f, 1, false);
    else
        AddWaitAction(1.0f, -1, false, false, 1.0f);
    AddEndMessageToLastAction(Message("GivePalka"));
    // Counted down once for each stick brought back: from 2 it drops to 1 and another round is
    // run, from 1 it drops to 0 and the game is closed below.
    --stickThrowsLeft;
    if (stickThrowsLeft > 0) {
        RunPlayWithDog(false, "");
        return;
    }
    // These join "GivePalka" on the same last action, while the Lua function is called right away.
    AddEndMessageToLastAction(Message("SetBehaviour", "None"));
    AddEndMessageToLastAction(Message("ToDogClearAction"));
    CallLuaFunction("AfterPlayDog");
}

void LittlePeople::changeDropPosition(const std::string& data)
{
    if (actions.empty()) {
        logNothingToDo("\"ChangeDropPos\" with nothing queued: no drop to move");
        return;
    }
    Action& front = actions.front();
    // The default target lies left of the screen. The front action is changed in place, so it
    // stays there unless a broom point is found below.
    front.target = IPoint(-500, 0);
    front.direction = 1;
    if (data != "Broom")
        return;
    auto list = broomDropPoints.find("RandomPoint");
    if (list == broomDropPoints.end() || list->second.empty())
        return;
    const DropPoint& point = list->second[NearestPointIndex(list->second)];
    front.target = IPoint(point.x, point.y);
    front.direction = point.direction;
}

// Puts a walk to the object ahead of everything already queued. If the object lies on one of the
// other drop points, he goes to the one of them nearest to him, still facing as the object's
// record says.
void LittlePeople::walkToObjectBeforeAll(const std::string& objectName)
{
    const CarriedObject record = carriedObject(objectName);
    IPoint point = record.point;
    if (IsOtherDropPoint(point.x, point.y)) {
        const DropPoint& nearest = otherDropPoints[NearestPointIndex(otherDropPoints)];
        point = IPoint(nearest.x, nearest.y);
    }
    queueChanged = true;
    std::deque<Action> previous;
    // The queue is emptied first because the walk is added at its end; the old actions are then
    // put back behind it in their old order.
    previous.swap(actions);
    AddWalkAction(point, record.direction, 1.0f);
    for (const Action& action : previous)
        actions.push_back(action);
}

void LittlePeople::hideBroom()
{
    auto broom = carriedObjects.find("Broom");
    if (broom == carriedObjects.end() || !broom->second.object) {
        logNothingToDo("\"HideBroom\" without the scene's broom: nothing is moved");
        return;
    }
    broom->second.object->x = static_cast<float>(kHiddenBroomPlace.x);
    broom->second.object->y = static_cast<float>(kHiddenBroomPlace.y);
}

void LittlePeople::startClickAction(const Message& message)
{
    // A click that comes too early, say after 1.5, is dropped whole, without even the pressed
    // cursor.
    if (clickPause < kClickReactionPause)
        return;
    if (behaviourName == "PhoneDialog") {
        phoneDialogClick();
        return;
    }
    VariableSet variables = message.getVariables();
    const std::string name = variables.getString("name");
    const bool chair = name == "Kreslo";
    if (name != "Bench" && name != "Kennel" && name != "Phone" && !chair)
        return;
    // The running behaviour of the clicked object goes on; feeding and rocking are known by
    // either of the names their behaviours set.
    const bool busy = (name == "Bench" && behaviourName == "Sit") ||
                      (name == "Kennel" && (behaviourName == "FeedDog" || behaviourName == "DogFeed")) ||
                      (name == "Phone" && behaviourName == "TalkPhone") ||
                      (chair && (behaviourName == "Kreslo" || behaviourName == "RockingChair"));
    // A click on what he is already busy with leaves his queue and the pause alone and only shows
    // the pressed cursor.
    if (!busy) {
        clickPause = 0.0f;
        // Logged before the fast finish, while the queue still holds the actions to be counted.
        Core::Log::instance().write("LittlePeople: a click on \"" + name + "\" cuts " +
                                    std::to_string(actions.size()) + " queued actions short");
        FastFinishCurrentBehaviour(true);
        if (name == "Bench")
            CallLuaFunctionWithString("Velmer_RunRandomAction", "Sitting");
        else if (name == "Kennel")
            RunFeedDog("");
        else if (name == "Phone")
            RunTalkPhone("TalkPhone" + std::to_string(math::RandomIntRange(1, 11)));
        else
            RunRockingChair("RockingInChair" + std::to_string(math::RandomIntRange(1, 11)));
    }
    ShellWidgets::cursorPressed();
}
