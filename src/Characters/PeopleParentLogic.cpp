// The character's link to the game's scripts: whenever its queue runs dry it asks the global script
// function named by its person name and its mode for the next behaviour; idle actions are drawn by
// weight; the walk into the house is queued here. The scripts answer by queuing actions through the
// character's script members, re-entering the script lock they already hold.
#include "Characters/PeopleParent.h"

#include <algorithm>

#include "Characters/Coordinates.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "math/Random.h"

namespace {

// A fresh uniform number in [0, 1).
float uniform() { return math::RandomFloat(1.0f); }

} // namespace

bool PeopleParent::RunsAsScreensaver() { return gameInfo.IsScreenSaver(); }

void PeopleParent::CallLuaFunctionWithCString(const char* function, const char* argument)
{
    CallLuaFunctionWithString(function, argument ? argument : "");
}

int PeopleParent::RunLogic()
{
    if (!actions.empty())
        return static_cast<int>(actions.size());
    if (!heldObject.empty()) {
        // The behaviour ended with the object still in hand: it belongs back at its home spot.
        CarriedObject& record = carriedObject(heldObject);
        record.point = IPoint(203, 455);
        record.direction = 1;
        heldObject.clear();
    }

    if (RunsAsScreensaver()) {
        RunRandomAction(false);
        ensureQueued(screensaverFunction());
    } else if (gameInfo.getLocalInt("ResetEndGameMode", 0) == 1) {
        callLogic(personName + "_RunRandomActionEndGame", nullptr);
    } else if (mode == 3) {
        callLogic(personName + "_RunRandomActionInMainMenu", nullptr);
    } else if (mode == 8) {
        AcceptMessage(Message("SetBehaviour", "Quest"));
        callLogic(personName + "_Quest_Logic", nullptr);
    } else if (mode == 10) {
        callLogic(personName + "_Tutorial_Logic", &tutorialName);
    } else if (dialogState != 0) {
        callLogic(personName + "_Dialog_Action", nullptr);
    } else {
        AcceptMessage(Message("SetBehaviour", ""));
        callLogic(personName + (inGarden ? "_Garden_Logic" : "_Logic"), nullptr);
    }
    return static_cast<int>(actions.size());
}

void PeopleParent::callLogic(const std::string& function, const std::string* argument)
{
    if (argument)
        CallLuaFunctionWithString(function.c_str(), *argument);
    else
        CallLuaFunction(function.c_str());
    ensureQueued(function);
}

// The scripts are expected to queue a behaviour; one that queued nothing (a script error, a missing
// function) must not leave the runner asking again within the same frame.
void PeopleParent::ensureQueued(const std::string& function)
{
    if (!actions.empty())
        return;
    logOnce(personName + ": the script logic \"" + function + "\" queued no action; the character waits a second");
    Wait(1.0f);
}

std::string PeopleParent::screensaverFunction() const
{
    return personName + (inGarden ? "_RunRandomActionScreensaver_Garden" : "_RunRandomActionScreensaver_Hall");
}

std::string PeopleParent::DrawRandomAction(float r)
{
    float total = 0.0f;
    for (const auto& entry : actionWeights)
        total += entry.second.weight;
    const float drawn = r * total;

    std::string chosen;
    float start = 0.0f;
    for (auto& entry : actionWeights) {
        ActionWeight& weight = entry.second;
        const bool contains = drawn >= start && drawn < start + weight.weight;
        start += weight.weight;
        if (contains && entry.first != lastRandomAction) {
            chosen = entry.first;
            weight.weight *= weight.onSelectMul;
        } else {
            // Every other entry recovers a tenth of its base weight, up to it.
            weight.weight = std::min(weight.weight + 0.1f * weight.baseWeight, weight.baseWeight);
        }
    }
    if (chosen.empty())
        chosen = "RandomWalking";
    lastRandomAction = chosen;
    return chosen;
}

void PeopleParent::RunRandomAction(bool silently)
{
    const std::string action = DrawRandomAction(uniform());
    if (RunsAsScreensaver()) {
        Message message;
        message.getVariables().setString("nameAction", action);
        message.getVariables().setBool("silenty", silently);
        CallLuaFunctionWithMessage(screensaverFunction().c_str(), message);
        return;
    }
    const std::string function = personName + (silently ? "_RunRandomActionMolcha" : "_RunRandomAction");
    CallLuaFunctionWithCString(function.c_str(), action.c_str());
}

void PeopleParent::RunGoInHouse(const std::string& textId, float time)
{
    const IPoint start(truncatedCoordinate(x), truncatedCoordinate(y));
    if (!textId.empty()) {
        AddWaitAction(1.0f + 2.0f * uniform(), -1, false, false, 1.0f);
        AddStartMessageToLastAction(Message("TalkText", textId));
    }
    AddWalkAction(IPoint(512, 722), -1, 1.0f);
    AddStartMessageToLastAction(Message("SetBehaviour", "GoInHouse"));
    const float stay = time >= 0.0f ? time : 15.0f + 10.0f * uniform();
    AddWaitAction(stay, -1, false, false, 1.0f);
    AddMessageToLastAction(Message("LightOnWindow"), 0.5f + 0.5f * uniform());
    AddWaitAction(0.5f + 1.5f * uniform(), -1, false, false, 1.0f);
    AddStartMessageToLastAction(Message("LightOffWindow"));
    AddWalkAction(start, -1, 1.0f);
}
