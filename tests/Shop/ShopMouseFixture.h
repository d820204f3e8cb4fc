#pragma once
// A shop over a recording hall (and garden) with the layers "Hall" and "Shop" on screen, for the
// tests of its mouse, preview and buying. Purchase p has three variants costing 100 × (p + 1),
// + 10 and + 20 (design price 5); their buttons fly to (200, 300), (300, 300) and (400, 300). Every
// panel slides in half a second; the estate row's panel rests at (0, 0) and the design row's at
// (160, 0) as in the demo, so estate slot i sits at ((i mod 4) × 92 + 79, 43) and, at the row's
// start, design slot i at (i × 92 + 216, 55) on screen, both rows drawn there.
#include "Core/App/InputState.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Render/ColorStack.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameTypes.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/VariantButton.h"
#include "Shop/RecordingShopHall.h"
#include "Shop/ShopTestLayers.h"
#include "Shop/ShopTestAccess.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace shopmouse {

inline std::string slidingPanel(const std::string& name, const IPoint& in, const std::string& buttons = "")
{
    const std::string x = std::to_string(in.x);
    const std::string y = std::to_string(in.y);
    return "<" + name + " time='0.5' state='out'><path><key time='0' x='" + x + "' y='" + y + "'/><key time='1' x='"
           + x + "' y='" + std::to_string(in.y - 200) + "'/></path>" + buttons + "</" + name + ">";
}

inline std::string panelButton(const std::string& type, const std::string& name, const IPoint& at)
{
    return "<button type='" + type + "' name='" + name + "'><position x='" + std::to_string(at.x) + "' y='"
           + std::to_string(at.y)
           + "'/><texture normal='MouseTestButton' active='MouseTestButton' pressed='MouseTestButton' "
             "disable='MouseTestButton'/></button>";
}

class ShopMouse : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        shoptest::declareShopPictures();
        widgettest::declareTexture("HintMarketTriangle", 20, 12);
        widgettest::declareTexture("DesignLock", 44, 50);
        widgettest::declareTexture("DesignLock2", 12, 14);
        widgettest::declareTexture("MouseTestButton", 30, 20);
        for (int v = 0; v < 3; ++v)
            widgettest::declareTexture("MouseIcon" + std::to_string(v), 60, 50);
        savedPriceMul = gameInfo.getGlobalFloat("priceMul", 5.0f);
        gameInfo.setGlobalFloat("priceMul", 1.0f);
        gameInfo.setLocalInt("NeedShowSale", 0);
        gameInfo.setLocalBool("FirstInNewIter", false);
        gameInfo.SetGardenProgress("");  // nothing bought in the saved game
        gameInfo.SetPremiumMode(false);
        gameInfo.SetMoreGames(false);
        writeCatalogue(6);
        writeSettings();

        shoptest::pushHallAndShopLayers();
        remakeShop();
    }
    void TearDown() override
    {
        EXPECT_EQ(Render::colorStackDepth(), 0u) << "every colour and alpha the shop pushed is put back";
        // A texture keeps its "bound" mark after this test's device is gone; a later test's first
        // bind of it would then go unrecorded.
        device.UnbindCurrentTexture();
        access.reset();
        shop.reset();
        Core::screen->Clear();
        Core::GUIManager::clear();
        gameInfo.setGlobalFloat("priceMul", savedPriceMul);
        gameInfo.setLocalInt("Cash", 0);
        gameInfo.SetGardenProgress("");
        gameInfo.SetMoreGames(true);
        WidgetFixture::TearDown();
    }

    static void writeCatalogue(int purchases)
    {
        std::string text;
        for (int p = 0; p < purchases; ++p) {
            text += "<Purchase Name='MousePurchase" + std::to_string(p) + "' StateToolTip='Top'>"
                    + "<PosIcons x='300' y='300'/><PosToolTip x='300' y='420'/>";
            for (int v = 0; v < 3; ++v)
                text += "<Icon tex='MouseIcon" + std::to_string(v) + "' text='T' price='"
                        + std::to_string(100 * (p + 1) + 10 * v) + "' designPrice='5'/>";
            text += "</Purchase>";
        }
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + text + "</Purchases>");
    }
    static void writeSettings()
    {
        std::string text = "<Settings>";
        for (const char* name : {"MainMenuPanel", "UsersPanel", "BannerPanel", "MoneyPanel", "ShopPanel", "EndGamePanel",
                                 "ShopPanelRight", "ShopPanelRight2", "SkipHistoryPanel", "QuestPanel",
                                 "QuestLeftPanel", "QuestRightPanel"})
            text += slidingPanel(name, IPoint(0, 0));
        text += slidingPanel("MenuPanel", IPoint(0, 0), panelButton("withblick", "Hint", IPoint(700, 560)));
        text += slidingPanel("ShopPanelLeft", IPoint(0, 0),
                             panelButton("withblick", "Design", IPoint(700, 500))
                                 + panelButton("withblick", "Back", IPoint(740, 500)));
        text += slidingPanel("designPanel", IPoint(160, 0),
                             panelButton("eye", "left", IPoint(600, 400)) + panelButton("eye", "right", IPoint(600, 450)));
        filetest::writeFile("Shop_Settings.xml", text + "</Settings>");
    }

    void remakeShop()
    {
        access.reset();
        shop.reset();
        shop = std::make_unique<Shop>("Shop", nullptr, fakes.services());
        access = std::make_unique<ShopTestAccess>(*shop);
    }
    void setCash(int amount)
    {
        gameInfo.setLocalInt("Cash", amount);
        access->cash().ReloadAndShow();
    }
    // The mode at rest with its panels in.
    void enterMode(int mode)
    {
        access->mode() = mode;
        access->transition() = 0;
        const char* row = mode == Shop::DesignMode ? "designPanel" : "ShopPanel";
        for (const char* name : {"ShopPanelLeft", "ShopPanelRight", "MoneyPanel", "MenuPanel", row})
            access->panel(name)->SetState("in");
    }
    void run(float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += step)
            shop->Update(step);
    }
    static IPoint estateSlotAt(int i) { return IPoint((i % 4) * 92 + 79, 43); }
    static IPoint designSlotAt(int i) { return IPoint(i * 92 + 216, 55); }
    void clickAt(const IPoint& at)
    {
        shop->MouseMove(at);
        shop->MouseDown(at);
        shop->MouseUp(at);
    }
    // A click on estate slot s, then the panels slide out and the buttons fly in.
    void openEstateChoice(int s)
    {
        clickAt(estateSlotAt(s));
        run(1.5f);
        shop->Draw();
    }
    // Design mode: the bought purchase of estate slot s, shown in the hall, opens its styles from
    // the design row.
    void openDesignChoice(int s)
    {
        access->estateSlots()[static_cast<std::size_t>(s)].SetAvailable(false);
        fakes.hall.shownStates[s] = 1;
        access->firstDesignSlot() = -1;
        clickAt(designSlotAt(s));
        run(1.5f);
        shop->Draw();
    }
    IPoint variantAt(int i) { return access->variants()[static_cast<std::size_t>(i)].GetPosition().Rounded(); }
    // The pointer rests on variant i until its tip is in and a frame has drawn its price: a click
    // then pays.
    void restOn(int i)
    {
        shop->MouseMove(variantAt(i));
        run(0.5f);
        shop->Draw();
    }
    long hallGot(const std::string& call) const
    {
        return std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), call);
    }
    const Message* lastHallMessage(const std::string& publisher) const
    {
        for (auto it = fakes.hall.messages.rbegin(); it != fakes.hall.messages.rend(); ++it)
            if (it->getPublisher() == publisher)
                return &*it;
        return nullptr;
    }

    float savedPriceMul = 5.0f;
    shoptest::RecordingShopServices fakes;
    std::unique_ptr<Shop> shop;
    std::unique_ptr<ShopTestAccess> access;
    filetest::LogCapture log {folder.path() / "log.htm"};
};

} // namespace shopmouse
