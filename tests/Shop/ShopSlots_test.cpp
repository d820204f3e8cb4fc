// The shop's purchase slots and variant buttons: the sale purchase's price and price line in each
// sale state, affordability at exactly the cash against the strict tick rule, the click feedback of
// available, bought and locked slots, the sale appearance (with and without its settings), and the
// variant buttons' placement on one or two rows, their prices, flights and press rules.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyCounter.h"
#include "Shop/PurchaseCatalogue.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ShopSlots : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Every test of the process sees the same picture for an id: these sizes are the shop tests'.
        for (const char* id : {"ShadowSlot", "ShadowDesignSlot", "ShadowSlotTick", "SignMoney", "p8sale"})
            widgettest::declareTexture(id, 40, 40);
        widgettest::declareTexture("HintMarket", 120, 120);
        widgettest::declareTexture("HintMarketTriangle", 20, 12);
        widgettest::declareTexture("DesignLock", 44, 50);
        widgettest::declareTexture("DesignLock2", 12, 14);
        widgettest::declareTexture("SlotIcon", 80, 60);
        cell = widgettest::declareTexture("Cell", 98, 78);
        savedPriceMul = gameInfo.getGlobalFloat("priceMul", 5.0f);
        gameInfo.setGlobalFloat("priceMul", 1.0f);
        gameInfo.setLocalInt("NeedShowSale", 0);
        gameInfo.setLocalInt("Cash", 0);
        // Purchase 0 has six variants, purchase 1 three; purchase 5 (the sale purchase) costs 20 at
        // the least, 40 at the most.
        const auto icon = [](int price, int designPrice) {
            return "<Icon tex='SlotIcon' text='VariantText' posTriangle='0.5' price='" + std::to_string(price)
                   + "' designPrice='" + std::to_string(designPrice) + "'/>";
        };
        std::string purchases;
        for (int p = 0; p < 7; ++p) {
            std::string icons;
            const int count = p == 0 ? 6 : 3;
            for (int i = 0; i < count; ++i)
                icons += p == 5 ? icon(20 + 10 * i, 8) : icon(100 + 10 * i, 30 + i);
            purchases += "<Purchase Name='Slot" + std::to_string(p) + "' StateToolTip='Top' numObjects='4'>" + icons
                         + "<PosIcons x='400' y='300'/></Purchase>";
        }
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + purchases + "</Purchases>");
        catalogue.LoadFile("SlotIcons.xml");
        ASSERT_EQ(catalogue.GetPurchaseCount(), 7);
        cash = std::make_unique<MoneyCounter>();
        tip = std::make_unique<ShopToolTip>("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", false);
    }
    void TearDown() override
    {
        ShopSlot::saleFlight() = SaleStickerFlight();
        gameInfo.setGlobalFloat("priceMul", savedPriceMul);
        gameInfo.setLocalInt("NeedShowSale", 0);
        gameInfo.setLocalInt("Cash", 0);
        WidgetFixture::TearDown();
    }

    void setCash(int amount) { cash->Set(amount); }
    ShopSlot slot(int index, bool designRow = false)
    {
        return ShopSlot(catalogue, *cash, cell, nullptr, 100, 50, index, designRow);
    }
    VariantButton variant(int purchase, int index, float targetX = -1.0f, float targetY = -1.0f, int kind = 0)
    {
        return VariantButton(catalogue, 100.0f, 50.0f, purchase, index, 0.0f, kind, tip.get(), &hoveredPrice, targetX,
                             targetY, [this](const Message& m) { toHall.push_back(widgettest::describe(m)); });
    }
    // A button that has flown in and been drawn (which places its hit rectangle).
    static void flyIn(VariantButton& button, float seconds = 1.5f)
    {
        for (float t = 0.0f; t < seconds; t += 0.125f)
            button.Update(0.125f);
        button.Draw();
    }
    static IPoint centreOf(const VariantButton& button)
    {
        return IPoint(static_cast<int>(button.GetPosition().x), static_cast<int>(button.GetPosition().y));
    }
    bool drew(const std::string& prefix) const
    {
        const std::vector<std::string> calls = device.callTexts();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    // A colour of that red, green and blue was set, whatever its alpha.
    bool setColour(const std::string& rgb) const
    {
        const std::vector<std::string> calls = device.callTexts();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind("SetColor(0x", 0) == 0 && c.find(rgb + ")") != std::string::npos;
        });
    }

    Render::Texture* cell = nullptr;
    float savedPriceMul = 5.0f;
    PurchaseCatalogue catalogue;
    std::unique_ptr<MoneyCounter> cash;
    std::unique_ptr<ShopToolTip> tip;
    int hoveredPrice = 0;
    std::vector<std::string> toHall;
};

} // namespace

TEST_F(ShopSlots, TheSalePurchaseCostsFiveTimesItsCheapestUntilTheSaleIsShown)
{
    struct Case
    {
        int saleState;
        int price;
        bool salePriceLine;
        bool oldPriceStruck;
    };
    const Case cases[] = {{0, 100, true, false}, {1, 100, true, false}, {2, 20, false, true}, {3, 20, false, false}};
    setCash(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saleState);
        gameInfo.setLocalInt("NeedShowSale", c.saleState);
        ShopSlot sale = slot(ShopSlot::kSalePurchase);
        EXPECT_EQ(sale.GetPrice(), c.price);
        EXPECT_EQ(sale.HasSale(), c.saleState > 0);
        EXPECT_EQ(sale.PriceLineText(), c.salePriceLine ? sale.GetSalePriceText() : sale.GetPriceText());
        // The struck-through bar (145, 52, 15) is drawn with the visible tip only at state 2.
        sale.GetToolTip().Show(false);
        sale.Update(0.5f); // the wait before showing ends
        sale.Update(0.5f); // and the fade in
        ASSERT_EQ(sale.GetToolTip().GetAlpha(), 1.0f);
        device.clearCalls();
        sale.DrawToolTip();
        EXPECT_EQ(setColour("91340F"), c.oldPriceStruck);
        // Any other purchase ignores the sale state.
        EXPECT_EQ(slot(4).GetPrice(), 100);
        EXPECT_FALSE(slot(4).HasSale());
    }
    EXPECT_EQ(slot(ShopSlot::kSalePurchase).GetSalePriceText(), "100 - 200");
}

// The slot shows the purchase's third look, or its last when it has fewer (the fireplace, the
// television and the garden tree offer two, the kennel one): never an empty cell.
TEST_F(ShopSlots, ASlotShowsTheThirdLookOrTheLastOfAPurchaseWithFewer)
{
    const char* looks[] = {"LookA", "LookB", "LookC", "LookD"};
    for (const char* id : looks)
        widgettest::declareTexture(id, 30, 30);
    std::string purchases;
    for (int count = 1; count <= 4; ++count) {
        std::string icons;
        for (int i = 0; i < count; ++i)
            icons += std::string("<Icon tex='") + looks[i] + "' text='VariantText' posTriangle='0' price='10'/>";
        purchases += "<Purchase Name='Looks" + std::to_string(count) + "' StateToolTip='Top' numObjects='4'>" + icons +
                     "<PosIcons x='400' y='300'/></Purchase>";
    }
    filetest::writeFile("FewLooks.xml", "<Purchases>" + purchases + "</Purchases>");
    PurchaseCatalogue few;
    few.LoadFile("FewLooks.xml");
    ASSERT_EQ(few.GetPurchaseCount(), 4);
    for (int p = 0; p < 4; ++p) {
        const ShopSlot slot(few, *cash, cell, nullptr, 100, 50, p, false);
        ASSERT_NE(slot.GetIcon(), nullptr) << p + 1 << " looks";
        EXPECT_EQ(slot.GetIcon(), few.GetIconTexture(p, std::min(p, 2))) << p + 1 << " looks";
    }
}

TEST_F(ShopSlots, APriceEqualToTheCashIsAffordableButOnlyACheaperOneTicks)
{
    ShopSlot bench = slot(1);
    setCash(100);
    EXPECT_TRUE(bench.IsAffordable());
    bench.StartTick(2.0f);
    EXPECT_EQ(bench.GetTickTime(), 0.0f);

    setCash(101);
    bench.StartTick(2.0f);
    EXPECT_EQ(bench.GetTickTime(), 2.0f);
    // A second at full speed, then the wobble runs at 0.605 of it (and starts the sparkle once).
    bench.Update(1.0f);
    EXPECT_FLOAT_EQ(bench.GetTickTime(), 1.0f);
    bench.Update(0.5f);
    bench.Update(0.5f);
    EXPECT_NEAR(bench.GetTickTime(), 1.0f - 0.5f - 0.605f * 0.5f, 1e-5f);

    setCash(99);
    EXPECT_FALSE(bench.IsAffordable());
    ShopSlot bought = slot(1);
    bought.SetAvailable(false);
    setCash(1000);
    bought.StartTick(2.0f);
    EXPECT_EQ(bought.GetTickTime(), 0.0f);
}

TEST_F(ShopSlots, APressAnswersForAvailableSlotsAndGivesEachOtherItsOwnFeedback)
{
    struct Case
    {
        const char* what;
        bool designRow;
        bool available;
        int cash;
        bool answer;
        const char* sound;
    };
    const Case cases[] = {
        {"affordable", false, true, 1000, true, "ButtonClick"},
        {"too dear", false, true, 10, true, nullptr},
        {"bought", false, false, 1000, false, "ClickNoActiveSlot"},
        {"locked design slot", true, false, 1000, false, "ClickLock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.clear();
        setCash(c.cash);
        ShopSlot s = slot(2, c.designRow);
        s.SetAvailable(c.available);
        EXPECT_FALSE(s.MouseDown(IPoint(100, 50))) << "a press before any hover";
        bool anyHovered = false;
        s.MouseMove(IPoint(100, 50), anyHovered);
        EXPECT_TRUE(anyHovered);
        EXPECT_EQ(s.MouseDown(IPoint(100, 50)), c.answer);
        EXPECT_EQ(sounds, c.sound ? std::vector<std::string> {c.sound} : std::vector<std::string> {});
        EXPECT_EQ(s.GetLock().GetSpeed() != 0.0f, c.designRow);
        EXPECT_EQ(s.ReleaseTest(IPoint(100, 50)), c.available);
    }
    // Off the cell, or after an earlier slot took the hover, nothing is hovered.
    ShopSlot s = slot(2);
    bool anyHovered = false;
    s.MouseMove(IPoint(100 + 49, 50), anyHovered);
    EXPECT_FALSE(anyHovered);
    anyHovered = true;
    s.MouseMove(IPoint(100, 50), anyHovered);
    EXPECT_FALSE(s.IsHovered());
    // With input off a bought slot is hovered but says nothing.
    ShopSlot quiet = slot(2);
    quiet.SetAvailable(false);
    quiet.SetInputOff(true);
    anyHovered = false;
    quiet.MouseMove(IPoint(100, 50), anyHovered);
    EXPECT_FALSE(quiet.IsHovered());
    sounds.clear();
    EXPECT_FALSE(quiet.MouseDown(IPoint(100, 50)));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ShopSlots, TheSaleAppearsOverItsTimeThenIsShownAndWithoutSettingsAtOnce)
{
    setCash(1000);
    gameInfo.setLocalInt("NeedShowSale", 1);
    SaleStickerFlight& flight = ShopSlot::saleFlight();
    flight.timeJump = 1.0f;
    flight.timeScale = 2.0f;
    flight.TakeSticker();
    EXPECT_EQ(flight.centre, IPoint(20, 20));
    ShopSlot sale = slot(ShopSlot::kSalePurchase);
    sale.StartSaleAppear();
    EXPECT_FLOAT_EQ(sale.GetSaleScale(), 0.0f);
    sale.Update(0.25f); // appear time 0.5
    EXPECT_TRUE(sale.IsAppearing());
    EXPECT_NEAR(sale.GetSaleScale(), 1.0f - std::sin(0.25f * 3.14159265f), 1e-5f);
    device.clearCalls();
    sale.DrawSaleSticker();
    EXPECT_TRUE(drew("BindTexture(p8sale"));
    sale.Update(0.75f); // appear time 2 = time jump + 1
    EXPECT_FALSE(sale.IsAppearing());
    EXPECT_EQ(gameInfo.getLocalInt("NeedShowSale", 0), 2);
    device.clearCalls();
    sale.DrawSaleSticker();
    EXPECT_FALSE(drew("BindTexture(p8sale"));

    // Without "SlotInfo" (no time scale) the sale is shown at the first update.
    flight = SaleStickerFlight();
    gameInfo.setLocalInt("NeedShowSale", 1);
    ShopSlot bare = slot(ShopSlot::kSalePurchase);
    bare.StartSaleAppear();
    bare.Update(0.01f);
    EXPECT_FALSE(bare.IsAppearing());
    EXPECT_EQ(gameInfo.getLocalInt("NeedShowSale", 0), 2);
}

TEST_F(ShopSlots, ABoughtSlotFadesToItsTickAndALockedDesignSlotSwingsWhenScrolled)
{
    setCash(1000);
    ShopSlot bought = slot(3);
    bought.SetAvailable(false);
    for (int i = 0; i < 8; ++i)
        bought.Update(0.25f);
    EXPECT_FLOAT_EQ(bought.GetBoughtFade(), 1.0f);
    device.clearCalls();
    bought.Draw(true);
    EXPECT_TRUE(drew("BindTexture(ShadowSlotTick"));
    // The spotlight pass draws neither the tick nor the plain icon's cell.
    device.clearCalls();
    bought.SetHelpSpotlight(true);
    bought.Draw(false);
    EXPECT_FALSE(drew("BindTexture(ShadowSlotTick"));

    math::srand(7);
    ShopSlot locked = slot(3, true);
    locked.SetAvailable(false);
    locked.SetScrollOffset(-92.0f);
    locked.CommitScroll();
    EXPECT_EQ(locked.GetPosition(), IPoint(8, 50));
    EXPECT_LE(locked.GetLock().GetSpeed(), -2.0f);
    EXPECT_GT(locked.GetLock().GetSpeed(), -3.0f);
    locked.ResetPosition();
    EXPECT_EQ(locked.GetPosition(), IPoint(100, 50));
    EXPECT_TRUE(locked.IsAvailable());
}

TEST_F(ShopSlots, VariantsTakeOneRowUpToFourAndTwoRowsFromFiveOn)
{
    // Six variants: 0..2 at -100, 0, +100 from the catalogue's place, 3..5 at -50, +50, +150 and 80
    // lower; each row starts from its right end, the second after the first.
    const float delays[] = {0.3f, 0.15f, 0.0f, 0.75f, 0.6f, 0.45f};
    const FPoint targets[] = {{300, 300}, {400, 300}, {500, 300}, {350, 220}, {450, 220}, {550, 220}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const VariantButton b = variant(0, i);
        EXPECT_FLOAT_EQ(b.GetDelay(), delays[i]);
        EXPECT_EQ(b.GetTarget(), targets[i]);
        EXPECT_EQ(b.GetPosition(), FPoint(100, 50)) << "starts at the slot";
    }
    // Three variants keep the delay they were given; a given target places the row from it.
    const VariantButton three(catalogue, 100.0f, 50.0f, 1, 2, 0.4f, 0, tip.get(), &hoveredPrice, -1.0f, -1.0f);
    EXPECT_FLOAT_EQ(three.GetDelay(), 0.4f);
    EXPECT_EQ(three.GetTarget(), FPoint(500, 300));
    EXPECT_EQ(variant(1, 2, 200.0f, 90.0f).GetTarget(), FPoint(300, 90));
}

TEST_F(ShopSlots, AVariantCostsByItsKindAndTheUnshownSaleFiveTimesOver)
{
    EXPECT_EQ(variant(1, 1, -1, -1, 0).GetPrice(), 110);
    EXPECT_EQ(variant(1, 1, -1, -1, 1).GetPrice(), 31);
    EXPECT_EQ(variant(1, 1, -1, -1, 2).GetPrice(), 31 / 4 + 1);
    EXPECT_EQ(variant(5, 1).GetPrice(), 150);
    gameInfo.setLocalInt("NeedShowSale", 2);
    EXPECT_EQ(variant(5, 1).GetPrice(), 30);
}

TEST_F(ShopSlots, AVariantTakesNoPressInTheFirstHalfOfItsFlightNorWhileFlyingBack)
{
    VariantButton b = variant(1, 1);
    flyIn(b, 0.5f);
    ASSERT_FLOAT_EQ(b.GetProgress(), 0.5f);
    b.Update(0.0f);
    b.Draw();
    EXPECT_FALSE(b.MouseDownHit(centreOf(b)));
    b.Update(0.125f);
    b.Draw();
    EXPECT_TRUE(b.MouseDownHit(centreOf(b)));
    EXPECT_TRUE(b.MouseUpHit(centreOf(b)));
    EXPECT_FALSE(b.MouseUpHit(centreOf(b))) << "a release needs a press first";
    // The hit rectangle's edges are outside.
    flyIn(b);
    ASSERT_EQ(b.GetState(), VariantButton::kShown);
    EXPECT_FALSE(b.MouseDownHit(IPoint(b.GetHitRect().x, centreOf(b).y)));
    b.SetDisabled(true);
    EXPECT_FALSE(b.MouseDownHit(centreOf(b)));
    b.SetDisabled(false);
    EXPECT_TRUE(b.MouseDownHit(centreOf(b)));
    b.FlyBack(0.0f);
    EXPECT_FALSE(b.MouseUpHit(centreOf(b)));
    EXPECT_FALSE(b.MouseDownHit(centreOf(b)));
    flyIn(b);
    EXPECT_EQ(b.GetState(), VariantButton::kFinished);
    EXPECT_EQ(b.GetPosition(), FPoint(100, 50)) << "back in its slot";
}

TEST_F(ShopSlots, AfterAPurchaseTheChosenVariantLeavesLastAndStaysWhereItIs)
{
    VariantButton chosen = variant(1, 0);
    VariantButton other = variant(1, 1);
    flyIn(chosen);
    flyIn(other);
    const FPoint place = chosen.GetPosition();
    chosen.Leave(true);
    other.Leave(false);
    chosen.Leave(false); // already leaving: unchanged
    EXPECT_FLOAT_EQ(chosen.GetChosen(), 1.0f);
    int frames = 0;
    while (chosen.GetState() != VariantButton::kFinished && frames < 100) {
        chosen.Update(0.05f);
        other.Update(0.05f);
        chosen.Draw();
        other.Draw();
        ++frames;
        EXPECT_TRUE(other.GetState() == VariantButton::kFinished || chosen.GetState() != VariantButton::kFinished);
    }
    EXPECT_EQ(frames, 15); // 1 / (1.35 × 0.05), rounded up
    EXPECT_EQ(chosen.GetPosition(), place);
}

TEST_F(ShopSlots, HoveringAVariantShowsItsPriceAndLeavingItEndsThePreviewUnlessAnotherIsHovered)
{
    VariantButton b = variant(1, 2);
    flyIn(b);
    EXPECT_TRUE(b.MouseMove(centreOf(b), false));
    EXPECT_EQ(hoveredPrice, 120);
    EXPECT_FALSE(b.MouseMove(centreOf(b), false)) << "only the first move onto it counts";
    EXPECT_FALSE(b.MouseMove(IPoint(0, 0), true));
    EXPECT_TRUE(toHall.empty()) << "another variant is under the mouse";
    EXPECT_TRUE(tip->IsShown()) << "the shared tip now shows the other variant's price";
    b.MouseMove(centreOf(b), false);
    b.MouseMove(IPoint(0, 0), false);
    EXPECT_EQ(toHall, std::vector<std::string> {"ChangeTexOfPurchase -1"});
    EXPECT_FALSE(tip->IsShown()) << "left for nothing, the tip goes";

    b.SetDisabled(true); // the variant the hall already shows
    EXPECT_TRUE(b.MouseMove(centreOf(b), false));
    EXPECT_EQ(hoveredPrice, -1);
}
