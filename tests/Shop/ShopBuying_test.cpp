// Buying on a recording hall: a click on an affordable estate slot slides three panels out and flies
// the variants in, the last "CrossBuyMode" enters the variant choice, hovering previews in the hall,
// a release pays through the money counter and sends "Buy" once, and the slots show the bought look
// when the buttons have left. Unaffordable or right-button releases buy nothing; a click outside
// recalls the buttons unless a mode change is pending, and a recall leaves the slot as it was. The
// row's last purchase begins the estate's next stage, saved at once.
#include "Shop/PurchaseCatalogue.h"
#include "Shop/ShopMouseFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class BuyingShop : public shopmouse::ShopMouse
{
protected:
    // The estate row full but for its third purchase, whose choice is open with the pointer on its
    // first style and cash enough for it.
    void openTheRowsLastPurchase()
    {
        enterMode(Shop::EstateMode);
        setCash(5000);
        for (int i : {0, 1, 3})
            access->estateSlots()[static_cast<std::size_t>(i)].SetAvailable(false);
        openEstateChoice(2);
        restOn(0);
    }
};

// A profile of the list (only such a profile's marks are saved at once) that saves into the test's
// folder; the player before it comes back when it goes.
class SavingProfile
{
public:
    SavingProfile(const std::string& name, const std::filesystem::path& folder)
        : name(name)
        , before(gameInfo.getName())
    {
        gameInfo.AddNewPlayer(name);
        gameInfo.setSaveFolder(folder.string() + "/");
    }
    ~SavingProfile()
    {
        gameInfo.setSaveFolder("");
        gameInfo.DeletePlayer(name);
        gameInfo.setActivePlayer(before);
    }
    SavingProfile(const SavingProfile&) = delete;
    SavingProfile& operator=(const SavingProfile&) = delete;

private:
    std::string name;
    std::string before;
};

} // namespace

TEST_F(BuyingShop, AClickOnAnAffordableSlotOpensTheChoiceWhichBuysOnceAndMarksTheSlotBought)
{
    enterMode(Shop::EstateMode);
    setCash(1000);
    clickAt(estateSlotAt(1));
    EXPECT_EQ(access->panelsMovingRef(), 3) << "shopPanelRight, menuPanel and shopPanel slide out";
    EXPECT_EQ(access->pendingMode(), Shop::VariantMode);
    EXPECT_EQ(hallGot("AcceptMessage SetActivePurchase 1"), 1);
    ASSERT_EQ(access->variants().size(), 3u);
    EXPECT_EQ(access->mode(), Shop::EstateMode) << "the choice waits for the panels";

    run(0.45f);
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    run(0.2f);
    EXPECT_EQ(access->mode(), Shop::VariantMode) << "entered on the third \"CrossBuyMode\"";
    EXPECT_EQ(access->transition(), 0);
    run(1.0f);
    shop->Draw();

    // Preview: onto variant 2, then off it to nowhere.
    shop->MouseMove(variantAt(2));
    EXPECT_EQ(hallGot("AcceptMessage ChangeTexOfPurchase 2"), 1);
    shop->MouseMove(IPoint(700, 200));
    EXPECT_EQ(hallGot("AcceptMessage ChangeTexOfPurchase -1"), 1);

    const int price = access->variants()[1].GetPrice();
    EXPECT_EQ(price, 210);
    restOn(1);
    shop->MouseDown(variantAt(1));
    shop->MouseUp(variantAt(1));
    shop->MouseDoubleClick(variantAt(1));
    shop->MouseUp(variantAt(1));
    EXPECT_EQ(hallGot("AcceptMessage Buy 1"), 1) << "once per purchase";
    EXPECT_EQ(hallGot("AcceptMessage SetDisActivePurchase"), 0) << "a click after buying cancels nothing";
    const Message* buy = lastHallMessage("Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(Message(*buy).getVariables().getBool("from_designe"));
    EXPECT_EQ(access->cash().GetCash(), 1000 - price);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 1000 - price) << "paid through the money counter, which saves it";

    ShopSlot& estate = access->estateSlots()[1];
    EXPECT_TRUE(estate.IsAvailable()) << "bought only when the buttons have left";
    run(1.0f);
    EXPECT_TRUE(access->variants().empty());
    EXPECT_FALSE(estate.IsAvailable());
    EXPECT_TRUE(access->designSlots()[1].IsAvailable());
    EXPECT_EQ(estate.GetIcon(), access->catalogue().GetIconTexture(1, 1));
    EXPECT_EQ(access->designSlots()[1].GetIcon(), access->catalogue().GetIconTexture(1, 1));
    EXPECT_FALSE(gameInfo.getLocalBool("FirstInNewIter", false)) << "three slots of the row are still for sale";
}

TEST_F(BuyingShop, ASlotWhosePurchaseTheSavedGameHoldsBoughtIsShownBoughtAndNotSoldAgain)
{
    // The row was built before the saved game was read: slot 1 still shows for sale.
    enterMode(Shop::EstateMode);
    setCash(1000);
    gameInfo.SetGardenProgress("0200");
    ASSERT_TRUE(access->estateSlots()[1].IsAvailable());
    clickAt(estateSlotAt(1));
    EXPECT_TRUE(access->variants().empty());
    EXPECT_EQ(hallGot("AcceptMessage SetActivePurchase 1"), 0);
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_FALSE(access->estateSlots()[1].IsAvailable());
    EXPECT_TRUE(access->designSlots()[1].IsAvailable());
    EXPECT_EQ(access->estateSlots()[1].GetIcon(), access->catalogue().GetIconTexture(1, 1));
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 1000);
    EXPECT_EQ(log.count("Shop: purchase 1 is bought in the saved game"), 1u);
    gameInfo.SetGardenProgress("");
}

TEST_F(BuyingShop, TheRowOffersNoMoreStylesThanTheHallHasLooksAndSaysSoOnce)
{
    // Purchase 1 has three icons; the hall shows it in two looks.
    fakes.hall.lookCounts = {{0, 3}, {1, 2}, {2, 3}, {3, 3}};
    shop->AcceptMessage(Message("StartInitShop"));
    shop->AcceptMessage(Message("StartInitShop"));
    EXPECT_EQ(log.count("styles of \"MousePurchase1\", the hall has 2 looks"), 1u);
    EXPECT_EQ(log.count("the catalogue offers"), 1u) << "only the purchase with fewer looks";
    enterMode(Shop::EstateMode);
    setCash(1000);
    openEstateChoice(1);
    EXPECT_EQ(access->variants().size(), 2u);
}

TEST_F(BuyingShop, BuyingTheLastPurchaseOfTheRowStartsANewIteration)
{
    openTheRowsLastPurchase();
    clickAt(variantAt(0));
    run(1.5f);
    EXPECT_FALSE(access->estateSlots()[2].IsAvailable());
    EXPECT_TRUE(gameInfo.getLocalBool("FirstInNewIter", false));
}

// The purchase saved itself before its button flew off; the stage it completes begins only then. A
// kill before the next level's end must not leave the old stage's level count on disk, or the new
// stage's level list would be entered part-way after Continue.
TEST_F(BuyingShop, TheStageBegunByTheRowsLastPurchaseIsOnDiskAtOnce)
{
    const SavingProfile profile("RowFiller", folder.path());
    gameInfo.setLocalInt("LevelNumber", 3);
    openTheRowsLastPurchase();
    ASSERT_TRUE(gameInfo.Save()) << "the purchase's own save, as the hall writes it";
    clickAt(variantAt(0));
    run(1.5f);
    ASSERT_TRUE(gameInfo.getLocalBool("FirstInNewIter", false));

    std::ifstream file(folder.path() / GameInfo::kSaveFileName);
    std::stringstream text;
    text << file.rdbuf();
    GameInfo disk;
    std::string reason;
    EXPECT_TRUE(disk.LoadFromText(text.str(), reason)) << reason;
    EXPECT_EQ(disk.getName(), "RowFiller");
    EXPECT_EQ(disk.getLocalInt("LevelNumber", -1), 0);
    EXPECT_TRUE(disk.getLocalBool("FirstInNewIter", false));
}

TEST_F(BuyingShop, AReleaseThatCannotPayOrHasTheRightButtonHeldBuysNothing)
{
    struct Case {
        const char* name;
        int cash;
        bool rightHeld;
    };
    for (const Case& c : {Case{"cash covers the slot's cheapest only", 215, false},
                          Case{"right button held", 5000, true}}) {
        SCOPED_TRACE(c.name);
        remakeShop();
        fakes.hall.calls.clear();
        enterMode(Shop::EstateMode);
        setCash(c.cash);
        openEstateChoice(1);
        ASSERT_EQ(access->mode(), Shop::VariantMode);
        sounds.clear();
        if (c.rightHeld)
            Core::InputState::rightPressed();
        clickAt(variantAt(2));
        Core::InputState::reset();
        EXPECT_EQ(hallGot("AcceptMessage Buy 2"), 0);
        EXPECT_EQ(access->cash().GetCash(), c.cash);
        EXPECT_EQ(access->variants()[2].GetState(), VariantButton::kShown);
        if (!c.rightHeld) {
            EXPECT_EQ(access->noMoneyFlash(), 1.0f) << "the press already told the player";
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), "ClickNoMoney"), sounds.end());
        }
    }
}

TEST_F(BuyingShop, AClickOutsideRecallsTheButtonsUnlessAModeChangeIsPending)
{
    enterMode(Shop::EstateMode);
    setCash(5000);
    openEstateChoice(0);
    Render::Texture* before = access->estateSlots()[0].GetIcon();

    access->modeDelay() = 2.0f;
    clickAt(IPoint(700, 200));
    EXPECT_EQ(access->mode(), Shop::VariantMode);
    EXPECT_EQ(access->variants()[0].GetState(), VariantButton::kShown);

    access->modeDelay() = -1.0f;
    clickAt(IPoint(700, 200));
    EXPECT_EQ(hallGot("AcceptMessage SetDisActivePurchase"), 1);
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->previousModeRef(), Shop::VariantMode);
    for (const VariantButton& button : access->variants())
        EXPECT_EQ(button.GetState(), VariantButton::kFlyingBack);
    run(2.0f);
    EXPECT_TRUE(access->variants().empty());
    EXPECT_EQ(access->estateSlots()[0].GetIcon(), before) << "a recall changes no look";
    EXPECT_TRUE(access->estateSlots()[0].IsAvailable());
    EXPECT_EQ(hallGot("AcceptMessage Buy 0"), 0);
}

TEST_F(BuyingShop, ARecallAfterAPurchaseLeavesTheLeavingButtonsAlone)
{
    enterMode(Shop::EstateMode);
    setCash(5000);
    openEstateChoice(0);
    restOn(1);
    clickAt(variantAt(1));
    shop->RecallVariants();
    for (const VariantButton& button : access->variants())
        EXPECT_EQ(button.GetState(), VariantButton::kLeaving);
    run(1.5f);
    EXPECT_FALSE(access->estateSlots()[0].IsAvailable());
    EXPECT_EQ(access->estateSlots()[0].GetIcon(), access->catalogue().GetIconTexture(0, 1));
}

TEST_F(BuyingShop, TheDesignRowsChoiceBuysWithFromDesigneAndTheShownVariantDisabled)
{
    enterMode(Shop::DesignMode);
    setCash(5000);
    access->estateSlots()[2].SetAvailable(false);
    fakes.hall.shownStates[2] = 1;
    access->firstDesignSlot() = -1;
    clickAt(designSlotAt(2));
    ASSERT_EQ(access->variants().size(), 3u);
    EXPECT_EQ(hallGot("AcceptMessage SetActivePurchase 2"), 2) << "the hover, then the choice";
    EXPECT_TRUE(access->variants()[0].IsDisabled()) << "the hall shows variant 0 already";
    EXPECT_EQ(access->variants()[1].GetPrice(), 5) << "the design price";
    run(1.5f);
    shop->Draw();
    ASSERT_EQ(access->mode(), Shop::VariantMode);
    clickAt(variantAt(2)); // the price comes in
    run(1.0f);
    shop->Draw();
    clickAt(variantAt(2));
    const Message* buy = lastHallMessage("Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getData(), "2");
    EXPECT_TRUE(Message(*buy).getVariables().getBool("from_designe"));
}

TEST_F(BuyingShop, ShopRestyleShowsItsPriceBeforePaying)
{
    // A restyle's price is on no slot of the design row: a player's first click on a style took the
    // money before any price was seen. The first release brings the price in; the next one pays.
    enterMode(Shop::DesignMode);
    setCash(5000);
    openDesignChoice(2);
    ASSERT_EQ(access->mode(), Shop::VariantMode);
    ASSERT_EQ(access->variants().size(), 3u);

    // Pressed with no move onto it, and moved onto and pressed in one go: nothing paid either time.
    shop->MouseDown(variantAt(1));
    shop->MouseUp(variantAt(1));
    EXPECT_EQ(access->hoveredVariantPrice(), access->variants()[1].GetPrice()) << "its price comes in";
    EXPECT_EQ(hallGot("AcceptMessage ChangeTexOfPurchase 1"), 1) << "and the hall shows the style";
    clickAt(variantAt(2));
    EXPECT_EQ(lastHallMessage("Buy"), nullptr);
    EXPECT_EQ(access->cash().GetCash(), 5000);

    // Its price on show, the next click pays, once.
    run(1.0f);
    shop->Draw();
    EXPECT_TRUE(access->variantTipShown()) << "the tip is in";
    EXPECT_TRUE(access->variants()[2].IsHovered());
    EXPECT_EQ(access->hoveredVariantPrice(), access->variants()[2].GetPrice());
    const int price = access->variants()[2].GetPrice();
    clickAt(variantAt(2));
    EXPECT_EQ(hallGot("AcceptMessage Buy 2"), 1);
    EXPECT_EQ(access->cash().GetCash(), 5000 - price);
}

TEST_F(BuyingShop, AStyleReachedAndClickedInOneFrameIsPaidOnlyOnceItsOwnPriceIsDrawn)
{
    // The running game moves the pointer onto a style and clicks it in one frame. The tip, fully in
    // with the price of the style the pointer rested on, still showed that price: the click paid
    // for a style whose price had never been drawn. Both rows' choices: a slot's own price line
    // shows the purchase's range, never one style's price.
    struct Case {
        const char* name;
        int mode;
    };
    for (const Case& c : {Case{"restyle from the design row", Shop::DesignMode},
                          Case{"purchase from the estate row", Shop::EstateMode}}) {
        SCOPED_TRACE(c.name);
        remakeShop();
        fakes.hall.calls.clear();
        fakes.hall.messages.clear();
        enterMode(c.mode);
        setCash(5000);
        if (c.mode == Shop::DesignMode) {
            openDesignChoice(2);
        } else {
            openEstateChoice(2);
        }
        ASSERT_EQ(access->mode(), Shop::VariantMode);
        restOn(2);
        ASSERT_TRUE(access->variantTipShown()) << "the third style's price is on show";
        const std::size_t shownBefore = log.count(" shown for style ");

        clickAt(variantAt(1));
        EXPECT_EQ(lastHallMessage("Buy"), nullptr);
        EXPECT_EQ(access->cash().GetCash(), 5000);
        EXPECT_EQ(hallGot("AcceptMessage ChangeTexOfPurchase 1"), 1) << "the hall shows the style reached";

        // The next frame draws the second style's price in the tip that stayed in; then a click pays.
        shop->Draw();
        const int price = access->variants()[1].GetPrice();
        EXPECT_EQ(log.count(" shown for style "), shownBefore + 1);
        EXPECT_EQ(log.count("Shop: price " + std::to_string(price) + " shown for style 2"), 1u);
        clickAt(variantAt(1));
        EXPECT_EQ(hallGot("AcceptMessage Buy 1"), 1);
        EXPECT_EQ(access->cash().GetCash(), 5000 - price);
    }
}

TEST_F(BuyingShop, AClickPaysOnlyWhenTheTipDrewNothingButThatStylesPriceSinceItWasDrawn)
{
    // The tip drew a style's price fully in, then something else in its place: "Bought", the tip of
    // the style the room already has, or the no-money notice while the cash fell short. A click on
    // the priced style as the pointer gets back to it paid with that other line on screen: it
    // brings the price back in, and the next click pays.
    struct Case {
        const char* name;
        int mode;
        int cash;
    };
    for (const Case& c : {Case{"\"Bought\" in the design row", Shop::DesignMode, 5000},
                          Case{"the no-money notice in the estate row", Shop::EstateMode, 305}}) {
        SCOPED_TRACE(c.name);
        remakeShop();
        fakes.hall.calls.clear();
        fakes.hall.messages.clear();
        enterMode(c.mode);
        setCash(c.cash);
        if (c.mode == Shop::DesignMode)
            openDesignChoice(2);
        else
            openEstateChoice(2);
        ASSERT_EQ(access->mode(), Shop::VariantMode);
        const int price = access->variants()[1].GetPrice();
        const std::string priced = "Shop: price " + std::to_string(price) + " shown for style 2";
        restOn(1);
        ASSERT_EQ(log.count(priced), 1u);

        if (c.mode == Shop::DesignMode) {
            ASSERT_TRUE(access->variants()[0].IsDisabled()) << "the room has the first style";
            restOn(0);
            EXPECT_EQ(log.count("Shop: style 1 shown as bought"), 1u);
        } else {
            // The style costs 310: the click shakes the notice in, then the money comes.
            clickAt(variantAt(1));
            run(0.5f);
            shop->Draw();
            setCash(1000);
        }
        const int cash = access->cash().GetCash();
        clickAt(variantAt(1));
        EXPECT_EQ(lastHallMessage("Buy"), nullptr);
        EXPECT_EQ(access->cash().GetCash(), cash);

        shop->Draw();
        EXPECT_EQ(log.count(priced), 2u) << "the price came back in";
        clickAt(variantAt(1));
        EXPECT_EQ(hallGot("AcceptMessage Buy 1"), 1);
        EXPECT_EQ(access->cash().GetCash(), cash - price);
    }
}

TEST_F(BuyingShop, AnEndOfASlideAtZeroChangesNothingAndAChoiceWithoutSlidesOpensAtOnce)
{
    enterMode(Shop::EstateMode);
    access->pendingMode() = Shop::VariantMode;
    access->transition() = 2;
    access->panelsMovingRef() = 0;
    shop->AcceptMessage(Message("CrossBuyMode"));
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->panelsMovingRef(), 0);

    // The panels are out already: no slide starts, nothing will report.
    access->transition() = 0;
    for (const char* name : {"ShopPanelRight", "MenuPanel"})
        access->panel(name)->SetState("out");
    setCash(5000);
    access->estateSlots()[0].SetAvailable(true);
    shop->OpenEstateVariants(0);
    EXPECT_EQ(access->panelsMovingRef(), 1) << "only shopPanel slides";
    access->panel("ShopPanel")->SetState("out");
    access->variants().clear();
    access->mode() = Shop::EstateMode;
    shop->OpenEstateVariants(0);
    EXPECT_EQ(access->panelsMovingRef(), 0);
    EXPECT_EQ(access->mode(), Shop::VariantMode);
}

TEST_F(BuyingShop, AProgressDigitPastTheLastIconShowsTheLastIconAndIsLogged)
{
    filetest::writeFile("Icons.xml", "<Purchases><Purchase Name='A'><Icon tex='MouseIcon0' price='1'/>"
                                     "<Icon tex='MouseIcon1' price='2'/></Purchase><Purchase Name='Empty'/></Purchases>");
    PurchaseCatalogue catalogue;
    catalogue.LoadFile("Icons.xml");
    EXPECT_EQ(catalogue.GetIconOrLast(0, 1), catalogue.GetIconTexture(0, 1));
    EXPECT_EQ(log.text().find("no variant"), std::string::npos);
    EXPECT_EQ(catalogue.GetIconOrLast(0, 5), catalogue.GetIconTexture(0, 1));
    EXPECT_NE(log.text().find("purchase 0 has no variant 5"), std::string::npos);
    EXPECT_EQ(catalogue.GetIconOrLast(1, 0), nullptr);
}

