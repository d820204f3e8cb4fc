#include "Characters/PersController.h"

#include "Shell/ScriptInterface/Unavailable.h"

void PersController::Load(LittlePeople* newButler, Dog* newDog)
{
    butler = newButler;
    dog = newDog;
}

void PersController::SetTalkActivePerson(const std::string& name)
{
    if (name != "NoBody") {
        logOnce("PersController: no dialogue trees yet; talking person \"" + name + "\" refused");
        return;
    }
    talkActivePerson = name;
}

void PersController::AcceptMessage(const Message&) { reportUnavailable("PersController::AcceptMessage"); }
void PersController::ResetTalkers() { reportUnavailable("PersController::ResetTalkers"); }
