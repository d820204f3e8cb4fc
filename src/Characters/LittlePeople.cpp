#include "Characters/LittlePeople.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

void neutral(const char* operation)
{
    reportUnavailable(std::string("LittlePeople::") + operation);
}

} // namespace

void LittlePeople::AddParamAction(const VariableSet&) { neutral("AddParamAction"); }
void LittlePeople::PutInHouse(float) { neutral("PutInHouse"); }
bool LittlePeople::RunRandomWalking(int, const std::string&)
{
    neutral("RunRandomWalking");
    return true;
}
void LittlePeople::RunHelloPlayer(const std::string&) { neutral("RunHelloPlayer"); }
void LittlePeople::RunPlayWithDog(bool, const std::string&) { neutral("RunPlayWithDog"); }
void LittlePeople::RunTalkWithDog(const std::string&, const std::string&) { neutral("RunTalkWithDog"); }
void LittlePeople::RunFeedDog(const std::string&) { neutral("RunFeedDog"); }
void LittlePeople::PlayButterfly(const std::string&) { neutral("PlayButterfly"); }
void LittlePeople::RunPiano(const std::string&) { neutral("RunPiano"); }
void LittlePeople::RunDrums(const std::string&) { neutral("RunDrums"); }
void LittlePeople::RunRockingChair(const std::string&) { neutral("RunRockingChair"); }
void LittlePeople::RunTalkPhone(const std::string&) { neutral("RunTalkPhone"); }
void LittlePeople::RunReadNewspaper() { neutral("RunReadNewspaper"); }
void LittlePeople::SetNotShowPhraseTime(float) { neutral("SetNotShowPhraseTime"); }
