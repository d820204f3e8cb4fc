/*
 * Replaces the effects of script calls with lines of text, so that a test can compare what a
 * script asked for with what it expected. The overrides hand their arguments to record, which
 * renders them through the show overloads and appends one line to the list behind journal. All
 * recorders share that list, so its order is the order of calls across characters, hall, garden
 * and quests. Plain queries return constants and leave no entry. Nothing here empties the list, so
 * a test comparing it whole has to clear it first.
 */
#pragma once
// Stand-ins for the subsystems behind the game's script interface: each records the calls that reach
// it, as "Name(arg,arg)", into one journal, and answers with fixed values.
#include <string>
#include <vector>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/Util/Parse.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "tinyxml.h"

namespace scripttest {

// Returns a reference, so callers can read and clear the list itself. The static of an inline
// function is one object for the whole program, even when several source files include this
// header.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

inline std::string show(const std::string& v) { return v; }
// Needed beside the std::string overload: without it a literal would pick the bool one, since
// pointer to bool is a built-in conversion, and print "true". The pointer must not be null, as a
// std::string is built from it.
inline std::string show(const char* v) { return v; }
inline std::string show(bool v) { return v ? "true" : "false"; }
inline std::string show(int v) { return std::to_string(v); }
// Uses the program's own FloatToString, so expected texts must follow its format and not the six
// decimals of std::to_string.
inline std::string show(float v) { return FloatToString(v); }
// Parts the coordinates with a space because record parts arguments with commas: x 3 and y 4 give
// "(3 4)", still readable as one argument.
inline std::string show(const IPoint& p) { return "(" + show(p.x) + " " + show(p.y) + ")"; }

// The variables' texts for the plain kinds, "?" for the rest.
struct ValueText : boost::static_visitor<std::string>
{
    std::string operator()(bool v) const { return show(v); }
    std::string operator()(int v) const { return show(v); }
    std::string operator()(float v) const { return show(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const IPoint& v) const { return show(v); }
    // Lets the visitor compile for every kind the variable can hold. It also wins over a
    // conversion: a kind that matches none of the overloads above exactly lands here and shows as
    // "?" instead of being turned into a bool or number.
    template <class T>
    std::string operator()(const T&) const { return "?"; }
};

// The variables in name order, "name=value".
inline std::string show(const VariableSet& set)
{
    std::string text = "{";
    // The text already holds "{", so a size above 1 means a pair has been written and a space is
    // due. Variables a=1 and b=true give "{a=1 b=true}", and an empty set gives "{}".
    for (const auto& [name, value] : set.values())
        text += (text.size() > 1 ? " " : "") + name + "=" + boost::apply_visitor(ValueText(), value);
    return text + "}";
}

inline std::string show(const Message& m)
{
    // Variables are added only when there are some: publisher "p" with data "d" gives "p/d", and
    // with a variable n=1 it gives "p/d{n=1}".
    return m.getPublisher() + "/" + m.getData() + (m.getVariables().values().empty() ? "" : show(m.getVariables()));
}

// Takes any number of arguments, each of a type that show accepts. An overload for a further type
// from outside this namespace must be declared above this template, or the call below will not
// find it.
template <class... A>
void record(const std::string& who, const char* operation, const A&... args)
{
    std::string text = who + "." + operation + "(";
    // Goes false after the first argument, so commas stand only between arguments; the fold runs
    // from left to right and keeps their order. With no arguments it does nothing, which gives
    // entries such as "butler.WaitText()".
    bool first = true;
    ((text += (first ? "" : ",") + show(args), first = false), ...);
    journal().push_back(text + ")");
}

// Records every operation of a character under its name ("butler", "dog").
template <class Base>
class RecordingCharacter : public Base
{
public:
    // The base is initialised before the members, so it gets the name while the parameter still
    // holds it; only then is the parameter moved into the member. In the initialisers the
    // parameter hides the member of the same name.
    explicit RecordingCharacter(std::string who) : Base(who), who(std::move(who)) {}
    std::string who;

    void AcceptMessage(const Message& m) override { record(who, "AcceptMessage", m); }
    std::string GetState() override { return "Walk"; }
    // Fractions and signs are chosen so that ways of making integers differ: cutting gives 10 and
    // -3, rounding to nearest gives 11 and -4, and flooring gives 10 and -4.
    FPoint GetPosition() const override { return FPoint(10.9f, -3.7f); }
    bool InMainMenu() override { return true; }
    void FastFinishCurrentBehaviour(bool now) override { record(who, "FastFinishCurrentBehaviour", now); }
    void SetPosition(const IPoint& p) override { record(who, "SetPosition", p); }
    void AddWalkAction(const IPoint& p, int d, float s) override { record(who, "AddWalkAction", p, d, s); }
    // Two neighbouring strings are recorded in signature order, so a caller that swaps them
    // produces a different entry.
    void AddWalkToObjectAction(const std::string& o, const std::string& p, int d, float s) override
    {
        record(who, "AddWalkToObjectAction", o, p, d, s);
    }
    void AddTakeAction(const std::string& o) override { record(who, "AddTakeAction", o); }
    void AddDropAction(const std::string& o) override { record(who, "AddDropAction", o); }
    void AddDropActionInPoint(const std::string& o, const std::string& p, float v) override
    {
        record(who, "AddDropActionInPoint", o, p, v);
    }
    void AddAnimByCountAction(const std::string& a, float t, int c, bool m) override
    {
        record(who, "AddAnimByCountAction", a, t, c, m);
    }
    void AddReversedAnimByCountAction(const std::string& a, float t, int c, bool m) override
    {
        record(who, "AddReversedAnimByCountAction", a, t, c, m);
    }
    void AddWaitAction(float t, int d, bool m, bool w, float s) override { record(who, "AddWaitAction", t, d, m, w, s); }
    void AddShowDreamAction(const std::string& p, bool n) override { record(who, "AddShowDreamAction", p, n); }
    void RunRandomAction(bool s) override { record(who, "RunRandomAction", s); }
    // Records and also answers true, so a test can check both the call and the result handed back
    // to the script.
    bool RunTalkingAboutPurchase(const std::string& t) override
    {
        record(who, "RunTalkingAboutPurchase", t);
        return true;
    }
    void WaitText() override { record(who, "WaitText"); }
    void WaitOtherPerson() override { record(who, "WaitOtherPerson"); }
    // Answers without an entry, unlike RunTalkingAboutPurchase, so only the returned value shows
    // that the call arrived.
    bool RunNewAction() override { return true; }
    void RunGoInHouse(const std::string& t, float time) override { record(who, "RunGoInHouse", t, time); }
    void SetTutorial(const std::string& n, bool f) override { record(who, "SetTutorial", n, f); }
    void ResetTutorial(const std::string& n) override { record(who, "ResetTutorial", n); }
    void AddMessageToLastAction(const Message& m, float t) override { record(who, "AddMessageToLastAction", m, t); }
    void AddStartMessageToLastAction(const Message& m) override { record(who, "AddStartMessageToLastAction", m); }
    void AddEndMessageToLastAction(const Message& m) override { record(who, "AddEndMessageToLastAction", m); }
    void AddTextToFirstAction(const std::string& t) override { record(who, "AddTextToFirstAction", t); }
    void AddTalk(const Message& m, float t) override { record(who, "AddTalk", m, t); }
    void ClearTalkAction(float t) override { record(who, "ClearTalkAction", t); }
    void ClearAllText(float t) override { record(who, "ClearAllText", t); }
    void AddTalkText(const std::string& t) override { record(who, "AddTalkText", t); }
    void AddTalkTextByTime(const std::string& t, float time) override { record(who, "AddTalkTextByTime", t, time); }
    void AddTalkActionByTime(const std::string& t, float time) override { record(who, "AddTalkActionByTime", t, time); }
};

class RecordingButler : public RecordingCharacter<LittlePeople>
{
public:
    RecordingButler() : RecordingCharacter("butler") {}
    void AddParamAction(const VariableSet& v) override { record(who, "AddParamAction", v); }
    void PutInHouse(float t) override { record(who, "PutInHouse", t); }
    // Kept out of the shared template because the two characters differ: this one takes a string
    // as well and returns a bool, while the dog's takes the number alone and returns nothing.
    bool RunRandomWalking(int c, const std::string& p) override
    {
        record(who, "RunRandomWalking", c, p);
        return true;
    }
    void RunHelloPlayer(const std::string& p) override { record(who, "RunHelloPlayer", p); }
    void RunPlayWithDog(bool f, const std::string& p) override { record(who, "RunPlayWithDog", f, p); }
    bool RunTalkWithDog(const std::string& p, const std::string& t) override
    {
        record(who, "RunTalkWithDog", p, t);
        return true;
    }
    bool RunFeedDog(const std::string& t) override
    {
        record(who, "RunFeedDog", t);
        return true;
    }
    void PlayButterfly(const std::string& t) override { record(who, "PlayButterfly", t); }
    void RunPiano(const std::string& t) override { record(who, "RunPiano", t); }
    void RunDrums(const std::string& t) override { record(who, "RunDrums", t); }
    void RunRockingChair(const std::string& t) override { record(who, "RunRockingChair", t); }
    void RunTalkPhone(const std::string& t) override { record(who, "RunTalkPhone", t); }
    void SetNotShowPhraseTime(float s) override { record(who, "SetNotShowPhraseTime", s); }
};

class RecordingDog : public RecordingCharacter<Dog>
{
public:
    RecordingDog() : RecordingCharacter("dog") {}
    void AddRunAction(const IPoint& p, int d, float s) override { record(who, "AddRunAction", p, d, s); }
    void RunRandomWalking(int c) override { record(who, "RunRandomWalking", c); }
    void GoInKennel(float t) override { record(who, "GoInKennel", t); }
};

class RecordingHall : public HallScriptLink
{
public:
    void AcceptMessage(const Message& m) override { record("hall", "AcceptMessage", m); }
    // The garden answers true to the same question, so a query sent to the wrong place gives a
    // visibly different result.
    bool IsRain() override { return false; }
    // Progress and speed differ, so a mix-up of the two shows. Both 0.5 and 0.25 are exact in
    // binary and can be compared without a tolerance.
    float GetRainProgress() override { return 0.5f; }
    float GetRainSpeed() override { return 0.25f; }
    void StartRain(float d, float p, float s) override { record("hall", "StartRain", d, p, s); }
    bool IsKaminOn() override { return true; }
    // Depends on the name, so both answers can be reached and a test can tell that the argument
    // was passed through.
    bool IsLanternOn(const std::string& l) override { return l == "L1"; }
    int GetPurchaseStateByName(const std::string& k) override { return k == "Kamin" ? 3 : 0; }
    void SetNewPurchases(int p) override { record("hall", "SetNewPurchases", p); }
    void StartDialog(const std::string& d, int v, const std::string& p) override { record("hall", "StartDialog", d, v, p); }
};

class RecordingGarden : public GardenScriptLink
{
public:
    void AcceptMessage(const Message& m) override { record("garden", "AcceptMessage", m); }
    bool IsRain() override { return true; }
    bool IsPowerRain() override { return false; }
    void StartRain(float d, float p, float s) override { record("garden", "StartRain", d, p, s); }
    // The four purchase queries return 1 to 4, so the number alone tells which of them was called.
    int GetRandomGoodPurchase() override { return 1; }
    int GetRandomVeryGoodPurchase() override { return 2; }
    int GetRandomBadPurchase() override { return 3; }
    int GetRandomBadPurchaseFrom4() override { return 4; }
};

class RecordingQuests : public QuestScriptLink
{
public:
    // Only the element's name is recorded, not its content. TinyXML returns null for an absent
    // attribute and show builds a string from the pointer, so the element passed in must have a
    // "name".
    void CreateQuest(const TiXmlElement& q) override { record("quests", "CreateQuest", q.Attribute("name")); }
    void FinishQuest() override { record("quests", "FinishQuest"); }
    void LockHint() override { record("quests", "LockHint"); }
    void CloseArea(int v) override { record("quests", "CloseArea", v); }
    void AddText(const std::string& i, const std::string& t) override { record("quests", "AddText", i, t); }
    void ChangeText(const std::string& i, const std::string& t) override { record("quests", "ChangeText", i, t); }
    void RemoveText(const std::string& i) override { record("quests", "RemoveText", i); }
    bool TextExist(const std::string& i) override { return i == "t1"; }
    void VelmerAddNeed(const std::string& n) override { record("quests", "VelmerAddNeed", n); }
    void DogAddNeed(const std::string& n) override { record("quests", "DogAddNeed", n); }
    void ItemAddNeed(const std::string& i, const std::string& n) override { record("quests", "ItemAddNeed", i, n); }
    void ItemSetWork(const std::string& i, bool w) override { record("quests", "ItemSetWork", i, w); }
    void ItemSetPosition(const std::string& i, const IPoint& p) override { record("quests", "ItemSetPosition", i, p); }
    FPoint ItemGetPosition(const std::string& i) override
    {
        // The halves tell rounding rules apart: 2.5 becomes 3 when rounded away from zero but 2
        // when rounded to even, and 10.5 becomes 11 or 10. The negative halves do the same below
        // zero. Any other name gets (-2.4, 7.5), where cutting gives -2 and flooring gives -3.
        return i == "key" ? FPoint(2.5f, -2.5f) : i == "half" ? FPoint(10.5f, -10.5f) : FPoint(-2.4f, 7.5f);
    }
    void ItemSetVisible(const std::string& i, bool v, bool n) override { record("quests", "ItemSetVisible", i, v, n); }
    void ItemUserGet(const std::string& i) override { record("quests", "ItemUserGet", i); }
    void PermanentItemSetVisible(const std::string& i, bool v) override { record("quests", "PermanentItemSetVisible", i, v); }
};

} // namespace scripttest
