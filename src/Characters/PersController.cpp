#include "Characters/PersController.h"

#include "Core/Util/Log.h"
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
void PersController::FastFinishCurrentBehaviour(const std::string&)
{
    reportUnavailable("PersController::FastFinishCurrentBehaviour");
}
void PersController::OnPersonClick(const std::string&) { reportUnavailable("PersController::OnPersonClick"); }

// Each start is logged, so that a script author sees which tree would run.
void PersController::StartDialogTree(const std::string& dialog)
{
    logMessage("PersController: dialogue \"" + dialog + "\" (no dialogue trees yet)");
}

void PersController::StartDialogTreeWithPerson(const std::string& dialog, const std::string& person)
{
    logMessage("PersController: dialogue \"" + dialog + "\" with \"" + person + "\" (no dialogue trees yet)");
}
