// The shop's and the more-games screen's tool tips: the show delay and the fade, a hide that holds
// a visible tip and a show that cancels it, a hide before the first update, the width from the
// text, and the flips at the screen's top and right edges.
#include "Shop/MyToolTip.h"
#include "Shop/ShopToolTip.h"
#include "Support/RichTextSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ToolTips : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("HintMarket", 120, 120);
        widgettest::declareTexture("HintMarketTriangle", 20, 12);
        widgettest::declareTexture("QuestTooltipTexture", 40, 40);
        style.font = richtext::makeMonoFont("tipmono", 10, 10, 20); // every character 10 wide
    }

    // Updates in steps of 1/64 s (exact in binary) for the given number of steps.
    template <class Tip>
    static void run(Tip& tip, int steps)
    {
        for (int i = 0; i < steps; ++i)
            tip.Update(1.0f / 64.0f);
    }

    richtext::FontState fonts;
    TextStyle style;
};

} // namespace

TEST_F(ToolTips, AnAutomaticTipWaitsHalfASecondThenFadesInATenth)
{
    MyToolTip tip("", IPoint(100, 100), IPoint(10, 10), 200, "#HintMarket", true);
    tip.Show(true);
    run(tip, 32); // 0.5 s
    EXPECT_EQ(tip.GetAlpha(), 0.0f);
    run(tip, 4);
    EXPECT_GT(tip.GetAlpha(), 0.0f);
    EXPECT_LT(tip.GetAlpha(), 1.0f);
    run(tip, 4); // 0.625 s: the wait ends within a frame after 0.5 s, the fade takes 0.1 s
    EXPECT_EQ(tip.GetAlpha(), 1.0f);

    // The quest frame shows without a delay.
    MyToolTip quest("", IPoint(100, 100), IPoint(10, 10), 200, "#QuestTooltipTexture", true);
    quest.Show(true);
    run(quest, 8);
    EXPECT_EQ(quest.GetAlpha(), 1.0f);
}

TEST_F(ToolTips, AHideHoldsAVisibleTipForItsExtraTimeAndAShowInThatTimeCancelsIt)
{
    ShopToolTip shop("", IPoint(100, 100), IPoint(10, 10), 200, "#HintMarket", true);
    MyToolTip my("", IPoint(100, 100), IPoint(10, 10), 200, "#HintMarket", true);
    auto visible = [](auto& tip) {
        tip.Show(true);
        run(tip, 64);
        ASSERT_EQ(tip.GetAlpha(), 1.0f);
    };
    visible(shop);
    visible(my);
    shop.Hide(1.0f);
    my.Hide(1.0f);
    run(shop, 64);
    run(my, 64);
    EXPECT_EQ(shop.GetAlpha(), 1.0f);
    EXPECT_EQ(my.GetAlpha(), 1.0f);
    run(shop, 8);
    run(my, 8);
    EXPECT_EQ(shop.GetAlpha(), 0.0f);
    EXPECT_EQ(my.GetAlpha(), 0.0f);

    visible(shop);
    visible(my);
    shop.Hide(1.0f);
    my.Hide(1.0f);
    run(shop, 32);
    run(my, 32);
    shop.Show(false);
    my.Show(false);
    run(shop, 128);
    run(my, 128);
    EXPECT_EQ(shop.GetAlpha(), 1.0f);
    EXPECT_EQ(my.GetAlpha(), 1.0f);
    EXPECT_TRUE(shop.IsShown());
}

TEST_F(ToolTips, AMoreGamesTipIgnoresAHideBeforeItsFirstUpdate)
{
    MyToolTip tip("", IPoint(100, 100), IPoint(10, 10), 200, "#QuestTooltipTexture", true);
    tip.Show(true);
    tip.Hide(0.0f);
    run(tip, 16);
    EXPECT_EQ(tip.GetAlpha(), 1.0f);
    tip.Hide(0.0f);
    run(tip, 16);
    EXPECT_EQ(tip.GetAlpha(), 0.0f);
}

TEST_F(ToolTips, TheWidthComesFromTheTextAndASpareWidthAddsTen)
{
    // "#HintMarket" margins: 40 either side.
    TText needs300(std::string(22, 'a'), "", &style);
    TText needs310(std::string(23, 'a'), "", &style);
    ShopToolTip first("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", true);
    first.SetText(&needs300, 0);
    EXPECT_EQ(first.GetWidth(), 310);
    ShopToolTip second("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", true);
    second.SetText(&needs310, 0);
    EXPECT_EQ(second.GetWidth(), 310);
    // A minimum width wins over the text's.
    ShopToolTip third("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", true);
    third.SetText(&needs300, 305);
    EXPECT_EQ(third.GetWidth(), 305);

    // The more-games tip has neither rule: the text and its margins (15 either side).
    MyToolTip my("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", true);
    my.SetText(&needs300);
    EXPECT_EQ(my.GetWidth(), 250);
    // An empty text still gives a frame wider than its two borders (20 either side).
    TText empty("", "", &style);
    my.SetText(&empty);
    EXPECT_EQ(my.GetWidth(), 41);
}

TEST_F(ToolTips, AnAutomaticTipFlipsBelowNearTheTopAndLeftNearTheRightEdge)
{
    TText line(std::string(10, 'a'), "", &style); // 100 wide, 20 high
    struct Case {
        IPoint anchor;
        IRect shop; // 180 wide (100 + 80), 100 high (20 + 80)
        IRect my;   // 130 wide (100 + 30), 46 high (20 + 26)
    };
    const Case cases[] = {
        {IPoint(100, 100), IRect(110, 120, 180, 100), IRect(110, 120, 130, 46)},
        // The shop's tip passes 595 from p.y 500; the more-games tip passes 560 from 520.
        {IPoint(100, 480), IRect(110, 360, 180, 100), IRect(110, 500, 130, 46)},
        {IPoint(100, 510), IRect(110, 390, 180, 100), IRect(110, 429, 130, 46)},
        // Right edges: 795 for the shop's tip, 796 for the more-games tip.
        {IPoint(605, 100), IRect(615, 120, 180, 100), IRect(615, 120, 130, 46)},
        {IPoint(660, 100), IRect(470, 120, 180, 100), IRect(520, 120, 130, 46)},
    };
    for (const Case& c : cases) {
        ShopToolTip shop("", c.anchor, IPoint(10, 20), 180, "#HintMarket", true);
        shop.SetText(&line, 0);
        shop.ShowBriefly(1.0f);
        shop.Update(0.0f);
        shop.Draw();
        EXPECT_EQ(shop.GetDrawnRect(), c.shop) << c.anchor.x << "," << c.anchor.y;
        MyToolTip my("", c.anchor, IPoint(10, 20), 130, "#QuestTooltipTexture", true);
        my.SetText(&line);
        my.Show(true);
        my.Update(1.0f);
        my.Update(1.0f);
        my.Draw();
        EXPECT_EQ(my.GetDrawnRect(), c.my) << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(ToolTips, APointerTipIsPlacedBySideAndPosition)
{
    TText line(std::string(10, 'a'), "", &style); // window 180 × 100 with the "#HintMarket" frame
    struct Case {
        const char* side;
        float position;
        IRect window;
        long quads;
    };
    // Anchor (400, 300), no offset: above (pointer at the bottom edge), below, right, left. The
    // frame's nine cells, the edge facing the anchor split in two round the pointer, the pointer;
    // the side edges are 20 long, all of it taken by the 20-wide pointer.
    const Case cases[] = {
        {"Top", 0.5f, IRect(310, 300, 180, 100), 11},
        {"Bottom", 0.5f, IRect(310, 200, 180, 100), 11},
        {"Left", 0.0f, IRect(400, 300, 180, 100), 9},
        {"Left", 0.5f, IRect(400, 250, 180, 100), 9},
        {"Right", 1.0f, IRect(220, 200, 180, 100), 9},
    };
    for (const Case& c : cases) {
        ShopToolTip tip("", IPoint(400, 300), IPoint(0, 0), 180, "#HintMarket", false);
        tip.SetText(&line, 0);
        tip.SetPointer(c.side, c.position);
        tip.ShowBriefly(1.0f);
        tip.Update(0.0f);
        device.clearCalls();
        tip.Draw();
        EXPECT_EQ(tip.GetDrawnRect(), c.window) << c.side << " " << c.position;
        const std::vector<std::string> calls = device.callTexts();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& t) { return t.rfind("DrawQuad", 0) == 0; }),
                  c.quads)
            << c.side;
    }
    ShopToolTip below("", IPoint(400, 300), IPoint(0, 0), 180, "#HintMarket", false);
    below.SetText(&line, 0);
    below.SetPointer("Bottom", 0.5f);
    EXPECT_EQ(below.GetBottomCentre(), IPoint(400, 160));
}
