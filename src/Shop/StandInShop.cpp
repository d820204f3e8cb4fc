#include "Shop/StandInShop.h"

#include "Core/Util/Log.h"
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
}

Message StandInShop::QueryState(const Message& message)
{
    if (!message.is("Cash"))
        return Message();
    Message answer(getName(), std::to_string(cash()));
    return answer;
}
