#include "Characters/PeopleParent.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

void neutral(const char* operation)
{
    reportUnavailable(std::string("PeopleParent::") + operation);
}

} // namespace

void PeopleParent::AcceptMessage(const Message&) { neutral("AcceptMessage"); }
std::string PeopleParent::GetState()
{
    neutral("GetState");
    return "None";
}
FPoint PeopleParent::GetPosition() const
{
    neutral("GetPosition");
    return FPoint();
}
bool PeopleParent::InMainMenu()
{
    neutral("InMainMenu");
    return false;
}

void PeopleParent::FastFinishCurrentBehaviour(bool) { neutral("FastFinishCurrentBehaviour"); }
void PeopleParent::SetPosition(const IPoint&) { neutral("SetPosition"); }
void PeopleParent::AddWalkAction(const IPoint&, int, float) { neutral("AddWalkAction"); }
void PeopleParent::AddWalkToObjectAction(const std::string&, const std::string&, int, float)
{
    neutral("AddWalkToObjectAction");
}
void PeopleParent::AddTakeAction(const std::string&) { neutral("AddTakeAction"); }
void PeopleParent::AddDropAction(const std::string&) { neutral("AddDropAction"); }
void PeopleParent::AddDropActionInPoint(const std::string&, const std::string&, float)
{
    neutral("AddDropActionInPoint");
}
void PeopleParent::AddAnimByCountAction(const std::string&, float, int, bool) { neutral("AddAnimByCountAction"); }
void PeopleParent::AddReversedAnimByCountAction(const std::string&, float, int, bool)
{
    neutral("AddReversedAnimByCountAction");
}
void PeopleParent::AddWaitAction(float, int, bool, bool, float) { neutral("AddWaitAction"); }
void PeopleParent::AddShowDreamAction(const std::string&, bool) { neutral("AddShowDreamAction"); }
void PeopleParent::RunRandomAction(bool) { neutral("RunRandomAction"); }
bool PeopleParent::RunTalkingAboutPurchase(const std::string&)
{
    neutral("RunTalkingAboutPurchase");
    return false;
}
void PeopleParent::WaitText() { neutral("WaitText"); }
void PeopleParent::WaitOtherPerson() { neutral("WaitOtherPerson"); }
bool PeopleParent::RunNewAction()
{
    neutral("RunNewAction");
    return false;
}
void PeopleParent::RunGoInHouse(const std::string&, float) { neutral("RunGoInHouse"); }
void PeopleParent::SetTutorial(const std::string&, bool) { neutral("SetTutorial"); }
void PeopleParent::ResetTutorial(const std::string&) { neutral("ResetTutorial"); }

void PeopleParent::AddMessageToLastAction(const Message&, float) { neutral("AddMessageToLastAction"); }
void PeopleParent::AddStartMessageToLastAction(const Message&) { neutral("AddStartMessageToLastAction"); }
void PeopleParent::AddEndMessageToLastAction(const Message&) { neutral("AddEndMessageToLastAction"); }
void PeopleParent::AddTextToFirstAction(const std::string&) { neutral("AddTextToFirstAction"); }

void PeopleParent::AddTalk(const Message&, float) { neutral("AddTalk"); }
void PeopleParent::ClearTalkAction(float) { neutral("ClearTalkAction"); }
void PeopleParent::ClearAllText(float) { neutral("ClearAllText"); }
void PeopleParent::AddTalkText(const std::string&) { neutral("AddTalkText"); }
void PeopleParent::AddTalkTextByTime(const std::string&, float) { neutral("AddTalkTextByTime"); }
void PeopleParent::AddTalkActionByTime(const std::string&, float) { neutral("AddTalkActionByTime"); }

void PeopleParent::AddTalkWindowToLastAction(float time, const std::string& text)
{
    AddMessageToLastAction(Message("TalkText", text), time);
}

void PeopleParent::Wait(float time)
{
    AddWaitAction(time, -1, false, false, 1.0f);
}

void PeopleParent::ShowDreamCloud(const std::string& picture, const IPoint& point)
{
    Message message("ShowDreamCloud", picture);
    message.getVariables().setFloat("time", 3.0f);
    message.getVariables().setInt("x", point.x);
    message.getVariables().setInt("y", point.y);
    AcceptMessage(message);
}
