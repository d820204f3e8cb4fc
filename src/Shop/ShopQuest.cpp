// The shop in quest mode: its quest panels in place of the estate's, and the running quest driven
// by the shop's frame.
#include "Shop/Shop.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Shell/Cursor/MyCursor.h"
#include "Render/Texture.h"
#include "Shop/ShopPanelSet.h"

#include <algorithm>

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
    Quest::Manager* quest = Quest::runningQuest();
    if (mode != QuestMode || !quest)
        return;
    questPanel->DrawTextures();
    DrawScreenFrame();
    questLeftPanel->Draw();
    if (quest->hintCharge >= 1.0f)
        questRightPanel->Draw();
    else
        drawHintGauge(quest->hintCharge);
    quest->Draw();
}

void Shop::drawHintGauge(float charge)
{
    if (!questTexturesRead) {
        questTexturesRead = true;
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        questRightTexture = resources.getTexture("#QuestRightPanel", true);
        questHintBackground = resources.getTexture("#QuestHintBackground", true);
        questHintFront = resources.getTexture("#QuestHintFront", true);
    }
    const FPoint at = questRightPanel->GetPosition("");
    if (questRightTexture)
        questRightTexture->DrawAtF(at);
    if (!questHintBackground)
        return;
    const IRect back = questHintBackground->getBitmapRect();
    const FPoint gauge(at.x + 72.0f - 0.5f * static_cast<float>(back.width),
                       at.y + 20.0f - 0.5f * static_cast<float>(back.height));
    questHintBackground->DrawAtF(gauge);
    if (!questHintFront || charge <= 0.0f)
        return;
    // The front's tip narrows as the charge nears full, so that it meets the rounded end cleanly.
    const float pull = charge < 0.8f ? 1.0f : (charge < 0.9f ? (0.9f - charge) * 10.0f : 0.0f);
    const IRect front = questHintFront->getBitmapRect();
    const float width = std::max(static_cast<float>(front.width) * charge - pull, 0.0f);
    const float height = static_cast<float>(front.height);
    FRect xy(gauge.x, gauge.x + width, gauge.y, gauge.y + height);
    FRect uv(0.0f, charge, 0.0f, 1.0f);
    questHintFront->scaleUVRect(xy, uv);
    questHintFront->DrawRectF(gauge.x, gauge.y, width, height, uv);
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
