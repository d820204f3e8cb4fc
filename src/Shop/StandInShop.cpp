/*
 * Draws the cash, answers a query for it and runs a countdown that ends in one message to the shop
 * layer. AcceptMessage arms the countdown through rowAway and rowBackIn; Update counts it down and
 * sends.
 */
#include "Shop/StandInShop.h"

#include <algorithm>

#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/GameState/GameInfo.h"

StandInShop::StandInShop(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element) {}

int StandInShop::cash()
{
    return gameInfo.getLocalInt("Cash", 0);
}

void StandInShop::Draw()
{
    Render::BindFont("BigMoney");
    Render::PrintStringXY(position.x, position.y, std::to_string(cash()), 1.0f, 0, true, true);
}

void StandInShop::AcceptMessage(const Message& message)
{
    logMessage("Shop: " + message.getPublisher() + (message.getData().empty() ? "" : " " + message.getData()));
    if (!message.is("BackUpPanel"))
        return;
    if (!gameInfo.getLocalString("QuestName", "").empty()) {
        logMessage("Shop: a quest runs; the purchase row stays away");
        return;
    }
    // Negative data counts as 0, which brings the row back on the next Update. A repeated message
    // restarts the wait.
    rowBackIn = std::max(0.0f, StringToFloat(message.getData()));
    rowAway = true;
}

void StandInShop::Update(float dt)
{
    // rowBackIn is reduced only while rowAway is set, because the first test short-circuits.
    if (!rowAway || (rowBackIn -= dt) > 0.0f)
        return;
    rowAway = false;
    Message back("PurchaseRowBack");
    back.setTargetLayer("Shop");
    Core::MessageManagerImpl::putMessage(back);
}

Message StandInShop::QueryState(const Message& message)
{
    if (!message.is("Cash"))
        return Message();
    Message answer(getName(), std::to_string(cash()));
    return answer;
}
