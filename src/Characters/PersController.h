#pragma once
// Stand-in for the dialogue-tree controller each estate scene owns for its butler and dog, until
// the dialogue trees arrive: it keeps the two characters and accepts only "NoBody" as the talking
// person (any other name is reported once); everything else is neutral.
#include <string>

#include "Core/App/Message.h"

class Dog;
class LittlePeople;

class PersController
{
public:
    void Load(LittlePeople* butler, Dog* dog);
    void SetTalkActivePerson(const std::string& name);
    void AcceptMessage(const Message& message);
    void ResetTalkers();
    void FastFinishCurrentBehaviour(const std::string& person);
    void OnPersonClick(const std::string& person);
    // A dialogue tree with the butler alone, or with the named partner.
    void StartDialogTree(const std::string& dialog);
    void StartDialogTreeWithPerson(const std::string& dialog, const std::string& person);

    LittlePeople* butler = nullptr;
    Dog* dog = nullptr;
    std::string talkActivePerson = "NoBody";
};
