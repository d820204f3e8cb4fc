#pragma once
// The butler: a character with the behaviours only he has. Neutral until the estate's butler
// overrides them (see PeopleParent).
#include "Characters/PeopleParent.h"
#include "Core/App/VariableSet.h"

class LittlePeople : public PeopleParent
{
public:
    using PeopleParent::PeopleParent;

    virtual void AddParamAction(const VariableSet& parameters);
    virtual void PutInHouse(float time);
    // `count` random walks, saying the phrase (a text id) on the way when it is not empty; true.
    virtual bool RunRandomWalking(int count, const std::string& phrase);
    virtual void RunHelloPlayer(const std::string& stayPoint);
    virtual void RunPlayWithDog(bool flag, const std::string& place);
    virtual void RunTalkWithDog(const std::string& point, const std::string& text);
    // For these six, a non-empty text is what the butler says during the behaviour.
    virtual void RunFeedDog(const std::string& text);
    virtual void PlayButterfly(const std::string& text);
    virtual void RunPiano(const std::string& text);
    virtual void RunDrums(const std::string& text);
    virtual void RunRockingChair(const std::string& text);
    virtual void RunTalkPhone(const std::string& text);
    virtual void RunReadNewspaper();
    // While above zero the butler shows no phrases; it counts down with the frame time.
    virtual void SetNotShowPhraseTime(float seconds);
};
