// The shop layer's stand-in widget: made by the game's factory from the layer file, it answers the
// player's cash and notes the shop messages it receives.
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Shop/StandInShop.h"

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

