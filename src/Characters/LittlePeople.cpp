#include "Characters/LittlePeople.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

void littlePeopleUnavailable(const char* operation)
{
    reportUnavailable(std::string("LittlePeople::") + operation);
}

} // namespace

void LittlePeople::AddParamAction(const VariableSet&) { littlePeopleUnavailable("AddParamAction"); }
void LittlePeople::PutInHouse(float) { littlePeopleUnavailable("PutInHouse"); }
bool LittlePeople::RunRandomWalking(int, const std::string&)
{
    littlePeopleUnavailable("RunRandomWalking");
    return true;
}
void LittlePeople::RunHelloPlayer(const std::string&) { littlePeopleUnavailable("RunHelloPlayer"); }
void LittlePeople::RunPlayWithDog(bool, const std::string&) { littlePeopleUnavailable("RunPlayWithDog"); }
void LittlePeople::RunTalkWithDog(const std::string&, const std::string&) { littlePeopleUnavailable("RunTalkWithDog"); }
void LittlePeople::RunFeedDog(const std::string&) { littlePeopleUnavailable("RunFeedDog"); }
void LittlePeople::PlayButterfly(const std::string&) { littlePeopleUnavailable("PlayButterfly"); }
void LittlePeople::RunPiano(const std::string&) { littlePeopleUnavailable("RunPiano"); }
void LittlePeople::RunDrums(const std::string&) { littlePeopleUnavailable("RunDrums"); }
void LittlePeople::RunRockingChair(const std::string&) { littlePeopleUnavailable("RunRockingChair"); }
void LittlePeople::RunTalkPhone(const std::string&) { littlePeopleUnavailable("RunTalkPhone"); }
void LittlePeople::RunReadNewspaper() { littlePeopleUnavailable("RunReadNewspaper"); }
void LittlePeople::SetNotShowPhraseTime(float) { littlePeopleUnavailable("SetNotShowPhraseTime"); }
