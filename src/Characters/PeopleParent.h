#pragma once
// A walking character of an estate scene (the butler, the dog) as the rest of the game and the
// scripts drive it: its message handler, its action queue, its talk and the behaviours scripts
// start. The scenes' characters derive from it and override what they do; what is not overridden
// is neutral: it logs once (reportUnavailable) and does nothing, answering false, "None" or the
// origin. Scripts hold characters by reference; a character that its scene destroyed is an error
// in the script, not a crash (WeakLinked). A character is a scene object too: the scenes keep the
// butler and the dog in their object maps under the names "LittlePeople" and "Dog".
#include <memory>
#include <string>

#include "Core/App/Message.h"
#include "Estate/GardenObject.h"
#include "Lua/Binding.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

class PeopleParent : public GardenObject, public Lua::WeakLinked
{
public:
    explicit PeopleParent(std::string name) : GardenObject(std::move(name)) {}

    // --- Messages and state -----------------------------------------------------------------------
    void AcceptMessage(const Message& message) override;
    virtual std::string GetState();
    virtual FPoint GetPosition() const;
    virtual bool InMainMenu();

    // --- Behaviours and the action queue ----------------------------------------------------------
    virtual void FastFinishCurrentBehaviour(bool now);
    virtual void SetPosition(const IPoint& point);
    virtual void AddWalkAction(const IPoint& point, int direction, float speed);
    virtual void AddWalkToObjectAction(const std::string& object, const std::string& place, int direction,
                                       float speed);
    virtual void AddTakeAction(const std::string& object);
    virtual void AddDropAction(const std::string& object);
    virtual void AddDropActionInPoint(const std::string& object, const std::string& point, float value);
    virtual void AddAnimByCountAction(const std::string& animation, float timeScale, int count, bool mirrored);
    virtual void AddReversedAnimByCountAction(const std::string& animation, float timeScale, int count,
                                              bool mirrored);
    // time -1: until released; direction 1 or more turns the character first; waitText waits for the
    // current text instead of the time.
    virtual void AddWaitAction(float time, int direction, bool mirrored, bool waitText, float timeScale);
    virtual void AddShowDreamAction(const std::string& picture, bool needAction);
    virtual void RunRandomAction(bool silently);
    virtual bool RunTalkingAboutPurchase(const std::string& talkType);
    virtual void WaitText();
    virtual void WaitOtherPerson();
    virtual bool RunNewAction();
    virtual void RunGoInHouse(const std::string& text, float time);
    virtual void SetTutorial(const std::string& name, bool finishFirst);
    virtual void ResetTutorial(const std::string& name);

    // --- Messages attached to queued actions (an empty queue gets a one-second wait first) -------
    virtual void AddMessageToLastAction(const Message& message, float time);
    virtual void AddStartMessageToLastAction(const Message& message);
    virtual void AddEndMessageToLastAction(const Message& message);
    virtual void AddTextToFirstAction(const std::string& text);

    // --- Talk -------------------------------------------------------------------------------------
    virtual void AddTalk(const Message& talk, float time);
    virtual void ClearTalkAction(float time);
    virtual void ClearAllText(float time);
    virtual void AddTalkText(const std::string& textId);
    virtual void AddTalkTextByTime(const std::string& textId, float time);
    virtual void AddTalkActionByTime(const std::string& textId, float time);

    // --- Built from the operations above ----------------------------------------------------------
    // The message ("TalkText", text) attached to the last queued action.
    void AddTalkWindowToLastAction(float time, const std::string& text);
    // A plain wait of that many seconds.
    void Wait(float time);
    // The character sends itself "ShowDreamCloud" with "time" 3 and the point.
    void ShowDreamCloud(const std::string& picture, const IPoint& point);
};

// A character reference that reads as null once the character is gone.
template <class T>
class CharacterRef
{
public:
    CharacterRef() = default;
    CharacterRef(T* character) : object(character), life(character ? character->lifeLink() : std::weak_ptr<void>()) {}
    T* get() const { return life.expired() ? nullptr : object; }

private:
    T* object = nullptr;
    std::weak_ptr<void> life;
};
