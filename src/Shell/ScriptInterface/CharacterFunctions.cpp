// The script functions that drive the current butler and dog. Before "SelectGarden" or "SelectHall"
// (or when the selected scene has no such character) they log once per function and do nothing.
#include "Shell/ScriptInterface/ScriptFunctions.h"


#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "math/CheckedMath.h"

namespace ScriptInterface {

namespace {

using Lua::def;
using S = const std::string&;

// Looks the butler up afresh on each call, so a change of scene takes effect at once and no
// pointer is held between calls. The argument is the script's name for the function and appears
// only in the log. The result may be null, and each caller has to test it.
LittlePeople* butler(const char* function)
{
    LittlePeople* b = ScriptCharacters::currentButler();
    if (!b)
        logOnce(std::string(function) + ": no butler is selected; nothing happens");
    return b;
}

// The dog's counterpart of butler(), with the same rule: null comes back after the log entry, and
// the caller tests for it.
Dog* dog(const char* function)
{
    Dog* d = ScriptCharacters::currentDog();
    if (!d)
        logOnce(std::string(function) + ": no dog is selected; nothing happens");
    return d;
}

// Gives scripts the character itself, so that they can call the methods of the "PeopleParent"
// class on it. The names are matched exactly, including case. Null has two causes: a known name
// whose character is not selected, which is logged under "GetPers", and an unknown name, which is
// reported as an assertion failure.
PeopleParent* GetPers(S name)
{
    if (name == "Velmer")
        return butler("GetPers");
    if (name == "Dog")
        return dog("GetPers");
    ReportAssertionFailure("Assertion failed", "No such person us " + name, __FILE__, __LINE__);
    return nullptr;
}

// Builds the message shared by the two talk actions. "needAction" is set in both cases, while
// "upToDown" is present only when true; an ordinary talk carries no such variable rather than a
// false one.
Message talkText(S text, bool upToDown, bool needAction)
{
    Message talk("TalkText", text);
    if (upToDown)
        talk.getVariables().setBool("upToDown", true);
    talk.getVariables().setBool("needAction", needAction);
    return talk;
}

// The commas here are the binding library's operator: they chain the def results into a single
// scope. The same pattern builds the other groups below.
Lua::Scope selectionAndQueries()
{
    return (def("SelectGarden", [] { ScriptCharacters::SelectGarden(); }),
            def("SelectHall", [] { ScriptCharacters::SelectHall(); }),
            def("IsHall", [] { return ScriptCharacters::IsHall(); }),
            def("GetPers", [](S name) { return GetPers(name); }),
            def("LP_getPos", [] {
                const LittlePeople* b = butler("LP_getPos");
                // Without a butler the script still gets a point, made from a default FPoint, so
                // it need not handle a nil result.
                const FPoint p = b ? b->GetPosition() : FPoint();
                // Converting a float outside the range of int is undefined in C++, hence the
                // clamping conversion instead of a plain cast.
                return IPoint(math::toIntClamped(p.x), math::toIntClamped(p.y));
            }),
            def("LP_getX", [] {
                // Unlike LP_getPos, this keeps the fraction. A result of 0 can mean either that
                // the butler stands at 0 or that there is none.
                const LittlePeople* b = butler("LP_getX");
                return b ? b->GetPosition().x : 0.0f;
            }),
            def("LP_getY", [] {
                // Same rule as LP_getX: the unrounded coordinate, or 0 without a butler.
                const LittlePeople* b = butler("LP_getY");
                return b ? b->GetPosition().y : 0.0f;
            }));
}

// Binds the functions that give the butler something to do. Each name is written twice, once for
// Lua and once for butler(), and the two must match or the log blames the wrong function. Apart
// from LP_KaminOff with its flag set, everything here needs a butler.
Lua::Scope butlerActions()
{
    return (def("LP_SetPosition", [](const IPoint& p) { if (auto* b = butler("LP_SetPosition")) b->SetPosition(p); }),
            def("LP_WalkTo", [](const IPoint& p, int direction, float speed) {
                if (auto* b = butler("LP_WalkTo"))
                    b->AddWalkAction(p, direction, speed);
            }),
            def("LP_WalkToObject", [](S object, S place, int direction, float speed) {
                if (auto* b = butler("LP_WalkToObject"))
                    b->AddWalkToObjectAction(object, place, direction, speed);
            }),
            def("LP_AddTakeAction", [](S object) { if (auto* b = butler("LP_AddTakeAction")) b->AddTakeAction(object); }),
            def("LP_AddDropAction", [](S object) { if (auto* b = butler("LP_AddDropAction")) b->AddDropAction(object); }),
            def("LP_PlayAnim", [](S animation, float timeScale, int count, bool mirrored) {
                if (auto* b = butler("LP_PlayAnim"))
                    b->AddAnimByCountAction(animation, timeScale, count, mirrored);
            }),
            def("LP_PlayReversedAnim", [](S animation, float timeScale, int count, bool mirrored) {
                if (auto* b = butler("LP_PlayReversedAnim"))
                    b->AddReversedAnimByCountAction(animation, timeScale, count, mirrored);
            }),
            def("RunIdle", [](float time, int direction, bool mirrored) {
                // Scripts choose only the time, the direction and the mirroring; the last two
                // arguments are fixed here.
                if (auto* b = butler("RunIdle"))
                    b->AddWaitAction(time, direction, mirrored, false, 1.0f);
            }),
            def("LP_AddAction", [](const VariableSet& parameters) {
                if (auto* b = butler("LP_AddAction"))
                    b->AddParamAction(parameters);
            }),
            def("LP_FastFinishCurrentBehav", [] {
                // The flag is fixed to true here. A script that wants to choose it has to call the
                // method on the object from GetPers.
                if (auto* b = butler("LP_FastFinishCurrentBehav"))
                    b->FastFinishCurrentBehaviour(true);
            }),
            def("LP_SetNotShowPhraseTime", [](float seconds) {
                if (auto* b = butler("LP_SetNotShowPhraseTime"))
                    b->SetNotShowPhraseTime(seconds);
            }),
            def("LP_PutInHouse", [](float time) { if (auto* b = butler("LP_PutInHouse")) b->PutInHouse(time); }),
            def("LP_ShowDream", [](S picture, bool needAction) {
                if (auto* b = butler("LP_ShowDream"))
                    b->AddShowDreamAction(picture, needAction);
            }),
            def("LP_KaminOn", [](float time) {
                // The fire is not started from here. The message is handed to the butler to go
                // with his last action, and its "time" variable carries the script's value:
                // LP_KaminOn(30) attaches "StartKaminFire" with time 30. Without a butler the
                // message is simply dropped.
                Message light("StartKaminFire");
                light.getVariables().setFloat("time", time);
                if (auto* b = butler("LP_KaminOn"))
                    b->AddEndMessageToLastAction(light);
            }),
            def("LP_KaminOff", [](bool now) {
                // With the flag set the message goes straight to the hall, so the fire can be put
                // out even when no butler is selected, and nothing is logged. Otherwise it is
                // attached to the butler's last action, as in LP_KaminOn, and is dropped without
                // one.
                if (now)
                    hallScriptLink().AcceptMessage(Message("StopKaminFire"));
                else if (auto* b = butler("LP_KaminOff"))
                    b->AddEndMessageToLastAction(Message("StopKaminFire"));
            }),
            def("LP_ResetDialog", [] { if (auto* b = butler("LP_ResetDialog")) b->AcceptMessage(Message("ResetDialog")); }));
}

// Binds the butler's larger behaviours, which are passed straight to the method of the matching
// name. Only LP_RunRandomWalking hands a result back to the script; the others give no sign of
// whether the behaviour began.
Lua::Scope butlerBehaviours()
{
    return (def("LP_RunRandomWalking", [](int count, S phrase) {
                auto* b = butler("LP_RunRandomWalking");
                // Without a butler the answer is false, so a script sees the same value as when
                // the call itself returns false.
                return b ? b->RunRandomWalking(count, phrase) : false;
            }),
            def("LP_RunHelloPlayer", [](S point) { if (auto* b = butler("LP_RunHelloPlayer")) b->RunHelloPlayer(point); }),
            def("LP_RunPlayWithDog", [] { if (auto* b = butler("LP_RunPlayWithDog")) b->RunPlayWithDog(true, ""); }),
            def("LP_RunPlayWithDogInPoint", [](S place) {
                // Shares RunPlayWithDog with the function above, but passes on the place that the
                // script names.
                if (auto* b = butler("LP_RunPlayWithDogInPoint"))
                    b->RunPlayWithDog(true, place);
            }),
            def("LP_RunTalkWithDog", [](S point, S text) {
                if (auto* b = butler("LP_RunTalkWithDog"))
                    b->RunTalkWithDog(point, text);
            }),
            def("LP_RunFeedDog", [](S text) { if (auto* b = butler("LP_RunFeedDog")) b->RunFeedDog(text); }),
            def("LP_PlayButterfly", [](S text) { if (auto* b = butler("LP_PlayButterfly")) b->PlayButterfly(text); }),
            def("LP_RunPiano", [](S text) { if (auto* b = butler("LP_RunPiano")) b->RunPiano(text); }),
            def("LP_RunDrums", [](S text) { if (auto* b = butler("LP_RunDrums")) b->RunDrums(text); }),
            def("LP_RunRockingChair", [](S text) { if (auto* b = butler("LP_RunRockingChair")) b->RunRockingChair(text); }),
            def("LP_RunTalkPhone", [](S text) { if (auto* b = butler("LP_RunTalkPhone")) b->RunTalkPhone(text); }));
}

// Binds talk in two ways: most functions go through the butler, while the last three go to the
// garden or hall link. Those three work without a butler and so log nothing when he is missing.
Lua::Scope talkAndDialogue()
{
    // The phrase is given to the butler at once. AddPhraseToLastAction below sends the same kind
    // of message, but ties it to his last action with a time.
    return (def("TalkPhrase", [](S textId) { if (auto* b = butler("TalkPhrase")) b->AcceptMessage(Message("TalkPhrase", textId)); }),
            def("LP_AddTalkAction", [](float time, S text, bool needAction) {
                // Scripts pass the time first, whereas AddTalk takes the message first; the order
                // is turned round here.
                if (auto* b = butler("LP_AddTalkAction"))
                    b->AddTalk(talkText(text, false, needAction), time);
            }),
            def("LP_AddUpToDownTalkAction", [](float time, S text, bool needAction) {
                // Differs from LP_AddTalkAction only in the extra "upToDown" variable that
                // talkText adds.
                if (auto* b = butler("LP_AddUpToDownTalkAction"))
                    b->AddTalk(talkText(text, true, needAction), time);
            }),
            def("AddTalkWindowToLastAction", [](float time, S text) {
                if (auto* b = butler("AddTalkWindowToLastAction"))
                    b->AddTalkWindowToLastAction(time, text);
            }),
            def("AddPhraseToLastAction", [](float time, S textId) {
                if (auto* b = butler("AddPhraseToLastAction"))
                    b->AddMessageToLastAction(Message("TalkPhrase", textId), time);
            }),
            def("LP_AddShowDreamCloudToLastAction", [](float time, S picture, float showTime) {
                // Two different times are in play. The show time travels inside the message as
                // "time", while the first argument goes to the action: a call with 2, a picture
                // and 5 attaches a cloud with "time" 5, using 2 as the time of the attachment.
                Message cloud("ShowDreamCloud", picture);
                cloud.getVariables().setFloat("time", showTime);
                if (auto* b = butler("LP_AddShowDreamCloudToLastAction"))
                    b->AddMessageToLastAction(cloud, time);
            }),
            def("LP_AddMessageToLastAction", [](const Message& message, float time) {
                // The general form: the script supplies a finished message, so no kind or variable
                // is filled in here.
                if (auto* b = butler("LP_AddMessageToLastAction"))
                    b->AddMessageToLastAction(message, time);
            }),
            def("SetTalkActivePerson", [](S name) { gardenScriptLink().AcceptMessage(Message("SetTalkActivePerson", name)); }),
            def("StartDialogWithPerson", [](S dialog, int value, S person) { hallScriptLink().StartDialog(dialog, value, person); }),
            def("StartDialog", [](S dialog, int value) { hallScriptLink().StartDialog(dialog, value, ""); }));
}

// Binds the dog's functions. All but Dog_SetName go through dog() and do nothing without a
// selected dog.
Lua::Scope dogFunctions()
{
    return (def("Dog_WalkTo", [](const IPoint& p, int direction, float speed, bool run) {
                // Looked up once and kept, so that the missing-dog message does not depend on the
                // run flag. Both branches then have to test the pointer.
                Dog* d = dog("Dog_WalkTo");
                if (d && run)
                    d->AddRunAction(p, direction, speed);
                else if (d)
                    d->AddWalkAction(p, direction, speed);
            }),
            def("Dog_RunRandomWalking", [](int count) { if (Dog* d = dog("Dog_RunRandomWalking")) d->RunRandomWalking(count); }),
            def("Dog_GoInKennel", [] { if (Dog* d = dog("Dog_GoInKennel")) d->GoInKennel(1.0f); }),
            def("Dog_PlayAnim", [](S animation, float timeScale, int count, bool mirrored) {
                if (Dog* d = dog("Dog_PlayAnim"))
                    d->AddAnimByCountAction(animation, timeScale, count, mirrored);
            }),
            def("Dog_PlayReversedAnim", [](S animation, float timeScale, int count, bool mirrored) {
                if (Dog* d = dog("Dog_PlayReversedAnim"))
                    d->AddReversedAnimByCountAction(animation, timeScale, count, mirrored);
            }),
            def("Dog_ShowDreamIn", [](S picture, int x, int y) {
                // Takes the coordinates as two numbers, unlike Dog_WalkTo, and joins them into a
                // point here.
                if (Dog* d = dog("Dog_ShowDreamIn"))
                    d->ShowDreamCloud(picture, IPoint(x, y));
            }),
            def("Dog_FastFinishCurrentBehav", [] {
                if (Dog* d = dog("Dog_FastFinishCurrentBehav"))
                    d->FastFinishCurrentBehaviour(true);
            }),
            // The name lives in the player's profile; texts that show it are refreshed.
            def("Dog_SetName", [](S name) {
                // Works without a selected dog, because only game data changes. The name is stored
                // in two places that must agree, and the refresh comes last, since texts rebuilt
                // earlier would still show the old name.
                gameInfo.SetDogName(name);
                gameInfo.setString("local:DogName", name);
                Core::ResourceManagerImpl::instance().UpdateTexts();
            }));
}

} // namespace

// Joins the five groups into one scope. Nothing reaches Lua until the caller hands that scope to a
// module.
Lua::Scope CharacterFunctions()
{
    return (selectionAndQueries(), butlerActions(), butlerBehaviours(), talkAndDialogue(), dogFunctions());
}

} // namespace ScriptInterface
