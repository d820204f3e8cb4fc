// The shop layer's stand-in widget: made by the game's factory from the layer file, it answers the
// player's cash and notes the shop messages it receives.
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Shop/StandInDialogList.h"
#include "Shop/StandInShop.h"
#include "Core/App/MessageManagerImpl.h"

#include <gtest/gtest.h>

namespace {

class StandInShopTest : public gamewidgets::GameWidgetTest
{
protected:
    void TearDown() override
    {
        gameInfo.setLocalInt("Cash", 0);
        gamewidgets::GameWidgetTest::TearDown();
    }

    filetest::LogCapture log {folder.path() / "log.htm"};
};

} // namespace

TEST_F(StandInShopTest, AnswersTheCashAndLogsTheShopMessages)
{
    auto shop = gamewidgets::make<StandInShop>("<StandInShop name='Shop'><position x='410' y='400'/></StandInShop>");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getName(), "Shop");
    EXPECT_EQ(shop->getPosition(), IPoint(410, 400));

    gameInfo.setLocalInt("Cash", 465);
    EXPECT_EQ(shop->QueryState(Message("Cash")).getData(), "465");
    EXPECT_TRUE(shop->QueryState(Message("Other")).getPublisher().empty());

    shop->AcceptMessage(Message("AfterBonusLevel"));
    shop->AcceptMessage(Message("Buy", "Bench"));
    EXPECT_EQ(log.count("Shop: AfterBonusLevel"), 1u);
    EXPECT_EQ(log.count("Shop: Buy Bench"), 1u);
    shop->Render(); // draws without a loaded font
}

TEST_F(StandInShopTest, BackUpPanelBringsThePurchaseRowBackUnlessAQuestRuns)
{
    auto shop = gamewidgets::make<StandInShop>("<StandInShop name='Shop'/>");
    ASSERT_NE(shop, nullptr);
    Core::MessageManagerImpl::ClearAll();
    const auto queued = [] {
        std::vector<std::string> texts;
        while (Core::MessageManagerImpl::hasMessages()) {
            const Message m = Core::MessageManagerImpl::popMessage();
            texts.push_back(m.getTargetLayer() + ":" + m.getPublisher());
        }
        return texts;
    };
    shop->AcceptMessage(Message("BackUpPanel", "0.5"));
    shop->Update(0.4f);
    EXPECT_TRUE(queued().empty());
    shop->Update(0.2f);
    EXPECT_EQ(queued(), (std::vector<std::string> {"Shop:PurchaseRowBack"}));
    shop->Update(1.0f);
    EXPECT_TRUE(queued().empty());

    gameInfo.setLocalString("QuestName", "Quest1");
    shop->AcceptMessage(Message("BackUpPanel", "0.5"));
    shop->Update(1.0f);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(log.count("Shop: a quest runs; the purchase row stays away"), 1u);
    gameInfo.setLocalString("QuestName", "");

    auto list = gamewidgets::make<StandInDialogList>("<StandInDialogList name='DialogList'/>");
    ASSERT_NE(list, nullptr);
    list->AcceptMessage(Message("SwitchMode"));
    EXPECT_EQ(log.count("DialogList: SwitchMode"), 1u);
}
