// The dialogue trees ("DialogSettings.xml") read as the hall's controller reads them, twice (the
// second read keeps what the first held), then every tree talked through by the butler alone and
// by the pair from a few start positions, with the ends of each phrase reported in turn and the
// hall's purchases changing on the way.
#include "FuzzSupport.h"

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PersController.h"

#include <string>
#include <vector>

namespace {

class FuzzTreeHall : public CharacterHall
{
public:
    int GetPurchaseState(int index) const override { return (index + round) % 3; }
    void AcceptMessage(const Message& message) override
    {
        if (controller && message.is("AllFinishDialog"))
            controller->ResetTalkers();
    }
    int round = 0;
    PersController* controller = nullptr;
};

void talkThrough(PersController& controller, FuzzTreeHall& hall)
{
    for (int step = 0; step < 12 && controller.state != 0; ++step) {
        hall.round = step;
        controller.AcceptMessage(Message("UpdateDialogState"));
        controller.AcceptMessage(Message("FinishDialogAction", step % 3 == 2 ? "Dog" : "Velmer"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(PersController::kFile, data, size);
    FuzzTreeHall hall;
    setCharacterHall(&hall);
    {
        LittlePeople butler("LittlePeople", false);
        PeopleParent dog("Dog", 2, false);
        dog.personName = "Dog";
        dog.x = 100.0f;
        PersController controller;
        hall.controller = &controller;
        controller.Load(&butler, &dog);
        controller.Load(&butler, &dog);
        std::vector<std::string> names;
        for (const auto& tree : controller.trees)
            names.push_back(tree.first);
        for (const std::string& name : names) {
            for (const int start : {0, 1, 5, -1}) {
                controller.StartDialogTree(name, start);
                controller.AcceptMessage(Message("PersReadyToDialog", "Velmer"));
                talkThrough(controller, hall);
                controller.StartDialogTreeWithPerson(name, start, "Velmer_Dog");
                controller.AcceptMessage(Message("PersReadyToDialog", "Dog"));
                controller.AcceptMessage(Message("PersReadyToDialog", "Velmer"));
                talkThrough(controller, hall);
            }
        }
        controller.OnPersonClick("Dog");
        hall.controller = nullptr;
    }
    setCharacterHall(nullptr);
    return 0;
}
