/*
 * Makes the game's functions and classes known to a Lua state and then sets the globals. The class
 * "PeopleParent" is assembled by two helpers that each add methods to the same class object, and
 * its methods are thin lambdas that forward to the C++ object. Registration has to finish before
 * scripts run, because functions such as GetPers return objects whose class is registered in a
 * later step.
 */
#include "Shell/ScriptInterface/GameLuaApi.h"

#include "Characters/PeopleParent.h"
#include "Shell/GameState/GameStateBindings.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"

namespace ScriptInterface {

namespace {

using Lua::class_;
using P = PeopleParent;
using S = const std::string&;

// Takes the class object and returns it with more methods, so that the helpers can be nested.
// These methods work on the object the script holds, without the check for a selected character
// that the free functions make.
class_<P> queueMethods(class_<P> c)
{
    // The strings are the names scripts use, and they need not equal the C++ names:
    // "FastFinishCurrentBehaviuor" is spelled differently from the method it calls. Changing a
    // string breaks the scripts that use it.
    return c.def("AcceptMessage", [](P& p, const Message& m) { p.AcceptMessage(m); })
        .def("FastFinishCurrentBehaviuor", [](P& p, bool now) { p.FastFinishCurrentBehaviour(now); })
        .def("AddEndMessageToLastAction", [](P& p, const Message& m) { p.AddEndMessageToLastAction(m); })
        .def("AddStartMessageToLastAction", [](P& p, const Message& m) { p.AddStartMessageToLastAction(m); })
        .def("AddMessageToLastAction", [](P& p, const Message& m, float time) { p.AddMessageToLastAction(m, time); })
        .def("AddTalkWindowToLastAction", [](P& p, float time, S text) { p.AddTalkWindowToLastAction(time, text); })
        .def("Wait", [](P& p, float time) { p.Wait(time); })
        .def("RunRandomAction", [](P& p, bool silently) { p.RunRandomAction(silently); })
        .def("RunTalkingAboutPurchase", [](P& p, S type) { return p.RunTalkingAboutPurchase(type); })
        .def("WaitText", [](P& p) { p.WaitText(); })
        .def("WaitOtherPerson", [](P& p) { p.WaitOtherPerson(); })
        .def("AddTakeAction", [](P& p, S object) { p.AddTakeAction(object); })
        .def("AddDropAction", [](P& p, S object) { p.AddDropAction(object); })
        .def("AddDropActionInPoint", [](P& p, S object, S point, float v) { p.AddDropActionInPoint(object, point, v); })
        .def("AddAnimByCountAction", [](P& p, S animation, float timeScale, int count, bool mirrored) {
            p.AddAnimByCountAction(animation, timeScale, count, mirrored);
        });
}

// Adds the second half of the methods in the same way. RunNewAction, InMainMenu and GetState pass
// their results back to Lua; the rest return nothing.
class_<P> stateAndTalkMethods(class_<P> c)
{
    return c.def("SetPosition", [](P& p, const IPoint& point) { p.SetPosition(point); })
        .def("RunNewAction", [](P& p) { return p.RunNewAction(); })
        .def("RunGoInHouse", [](P& p, S text, float time) { p.RunGoInHouse(text, time); })
        .def("InMainMenu", [](P& p) { return p.InMainMenu(); })
        .def("ClearTalkAction", [](P& p, float time) { p.ClearTalkAction(time); })
        .def("ClearAllText", [](P& p, float time) { p.ClearAllText(time); })
        .def("AddTalkText", [](P& p, S textId) { p.AddTalkText(textId); })
        .def("AddTalkTextByTime", [](P& p, S textId, float time) { p.AddTalkTextByTime(textId, time); })
        .def("AddTalkActionByTime", [](P& p, S textId, float time) { p.AddTalkActionByTime(textId, time); })
        .def("AddTextToFirstAction", [](P& p, S text) { p.AddTextToFirstAction(text); })
        .def("SetTutorial", [](P& p, S name, bool finishFirst) { p.SetTutorial(name, finishFirst); })
        .def("ResetTutorial", [](P& p, S name) { p.ResetTutorial(name); })
        .def("GetState", [](P& p) { return p.GetState(); });
}

} // namespace

Lua::Scope PeopleParentClass()
{
    // The inner call runs first, so both sets of methods end up on one class.
    return stateAndTalkMethods(queueMethods(class_<P>("PeopleParent")));
}

void RegisterGameLuaApi(lua_State* L, GameInfo& info, const std::function<void()>& engineRegistration)
{
    // The inner parentheses matter: they let the commas join the scopes into one value before the
    // subscript receives it.
    Lua::module(L)[(CharacterFunctions(), EstateFunctions(), UtilityFunctions())];
    Lua::module(L)[(GameState::DataStoreClass(), PeopleParentClass(), GameState::GameInfoClass())];
    Lua::module(L)[QuestFunctions()];
    // Calling an empty std::function throws, so a caller that has nothing to add may pass an empty
    // one.
    if (engineRegistration)
        engineRegistration();
    // Comes last, when the classes above, GameInfo's among them, are already registered.
    GameState::SetGlobals(L, info);
}

} // namespace ScriptInterface
