// The shop in quest mode: its quest panels in place of the estate's, and the running quest driven
// by the shop's frame.
#include "Shop/Shop.h"

#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shop/ShopPanelSet.h"

namespace {

void slide(const std::initializer_list<ShopPanelSet*>& panels, const char* direction)
{
    for (ShopPanelSet* panel : panels)
        if (panel)
            panel->Move(direction);
}

} // namespace

void Shop::EnterQuestMode()
{
    if (mode == QuestMode)
        return;
    mode = QuestMode;
    slide({moneyPanel.get(), shopPanelLeft.get(), shopPanel.get(), shopPanelRight.get(), menuPanel.get()}, "out");
    slide({questPanel.get(), questLeftPanel.get(), questRightPanel.get()}, "in");
}

void Shop::LeaveQuestMode(const std::string& questName)
{
    slide({moneyPanel.get(), shopPanelLeft.get(), shopPanel.get(), shopPanelRight.get(), menuPanel.get()}, "in");
    slide({questPanel.get(), questLeftPanel.get(), questRightPanel.get()}, "out");
    mode = EstateMode;
    CallLuaFunctionWithString("AfterQuest", questName);
}

void Shop::UpdateQuest(float dt)
{
    Quest::Manager* quest = Quest::runningQuest();
    if (mode != QuestMode || !quest)
        return;
    quest->Update(dt);
    // A script may have started the next quest during the update: only this one ends here.
    if (quest->IsFinished() && Quest::runningQuest() == quest)
        Quest::EndRunningQuest();
}

void Shop::DrawQuest()
{
    if (mode == QuestMode)
        if (Quest::Manager* quest = Quest::runningQuest())
            quest->Draw();
}

// The hint button lies on the right quest panel: pressed with a full charge it sends the hint
// sparkle. Any other press is offered to the running quest.
bool Shop::questMouseDown(const IPoint& point)
{
    Quest::Manager* quest = Quest::runningQuest();
    if (questRightPanel->MouseDown(point)) {
        if (quest && quest->hintCharge >= 1.0f)
            quest->ShowHint();
        return true;
    }
    return quest && quest->MouseDown(point);
}

void Shop::questMouseMove(const IPoint& point)
{
    if (Quest::Manager* quest = Quest::runningQuest())
        if (quest->MouseMove(point) && gameCursor)
            gameCursor->SetActive();
    questRightPanel->MouseMove(point, nullptr);
}
