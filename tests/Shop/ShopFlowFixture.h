#pragma once
// A shop for the tests of its messages and mode changes: six purchases of three variants (variant
// v of purchase p shows the picture "FlowIcon<p>_<v>" and costs 100 × (p + 1) + 10 × v), every
// panel sliding in half a second, "ShopPanelLeft" with "Design" and "Back", "MoneyPanel" with
// "Eye", the layers "Hall" and "Shop" on screen, the real Lua host, and the hall, butler and
// dialogues as recording fakes.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/PlayerInfo.h"
#include "Shell/GameTypes.h"
#include "Shop/RecordingShopHall.h"
#include "Shop/ShopTestLayers.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopTestAccess.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace shopflow {

inline std::string flowPanel(const std::string& name, const std::string& buttons = "")
{
    return "<" + name + " time='0.5' state='out'><path><key time='0' x='0' y='0'/><key time='1' x='0' y='-120'/></path>"
           + buttons + "</" + name + ">";
}

inline std::string flowButton(const std::string& type, const std::string& name)
{
    return "<button type='" + type + "' name='" + name
           + "'><position x='20' y='20'/><texture normal='FlowButton' active='FlowButton' pressed='FlowButton' "
             "disable='FlowButton'/></button>";
}

class ShopFlow : public widgettest::WidgetFixture
{
protected:
    static void SetUpTestSuite() { luatest::openHost(); }

    void SetUp() override
    {
        WidgetFixture::SetUp();
        shoptest::declareShopPictures();
        widgettest::declareTexture("FlowButton", 30, 20);
        std::string purchases;
        for (int p = 0; p < 6; ++p) {
            std::string icons;
            for (int v = 0; v < 3; ++v) {
                const std::string icon = "FlowIcon" + std::to_string(p) + "_" + std::to_string(v);
                widgettest::declareTexture(icon, 60, 50);
                icons += "<Icon tex='" + icon + "' text='T' price='" + std::to_string(100 * (p + 1) + 10 * v)
                         + "' designPrice='5'/>";
            }
            purchases += "<Purchase Name='FlowPurchase" + std::to_string(p) + "'>" + icons + "</Purchase>";
        }
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + purchases + "</Purchases>");
        std::string settings = "<Settings>";
        for (const char* name : {"MainMenuPanel", "UsersPanel", "BannerPanel", "MenuPanel", "ShopPanel", "EndGamePanel",
                                 "ShopPanelRight", "ShopPanelRight2", "SkipHistoryPanel", "QuestPanel",
                                 "QuestLeftPanel", "QuestRightPanel", "designPanel"})
            settings += flowPanel(name);
        settings += flowPanel("ShopPanelLeft", flowButton("withblick", "Design") + flowButton("withblick", "Back"));
        settings += flowPanel("MoneyPanel", flowButton("eye", "Eye"));
        filetest::writeFile("Shop_Settings.xml", settings + "</Settings>");

        gameInfo.SetPremiumMode(false);
        gameInfo.SetMoreGames(false);
        // A story's start saves the game: into this test's folder.
        gameInfo.setSaveFolder(folder.path().string() + "/");
        resetPlayer();
        savedPriceMul = gameInfo.getGlobalFloat("priceMul", 5.0f);
        gameInfo.setGlobalFloat("priceMul", 1.0f);
        gameInfo.SetGardenProgress("000000");

        shoptest::pushHallAndShopLayers();

        // "StartHall" answers with the story the test sets and counts its calls.
        run("flowStartHallCalls = 0 flowStartHallKind = -1 flowStoryType = '' flowStoryName = '' "
            "function StartHall(kind) "
            "  flowStartHallCalls = flowStartHallCalls + 1 flowStartHallKind = kind "
            "  local m = Message('story') "
            "  m:getVariables():setString('typeHistory', flowStoryType) "
            "  m:getVariables():setString('nameHistory', flowStoryName) "
            "  return m "
            "end "
            "function SetPermanentItems() flowPermanentItems = true end");

        shop = std::make_unique<Shop>("Shop", nullptr, fakes.services());
        access = std::make_unique<ShopTestAccess>(*shop);
        fakes.hall.calls.clear();
    }
    void TearDown() override
    {
        access.reset();
        shop.reset();
        Core::screen->Clear();
        Core::GUIManager::clear();
        gameInfo.setGlobalFloat("priceMul", savedPriceMul);
        gameInfo.SetMoreGames(true);
        gameInfo.setGlobalBool("showBanner", false);
        resetPlayer();
        gameInfo.setSaveFolder("");
        WidgetFixture::TearDown();
    }

    // What these tests read or change of the player, as for a new player.
    static void resetPlayer()
    {
        gameInfo.ClearShowedHints();
        gameInfo.activePlayer().historyInfo.clear();
        gameInfo.setLocalInt("Cash", 0);
        gameInfo.setLocalInt("NeedShowSale", 0);
        gameInfo.setLocalInt("AbsoluteLevelNumber", 0);
        gameInfo.setLocalString("QuestName", "");
        gameInfo.setLocalBool("FromMainMenuToISpy", false);
        gameInfo.SetGardenProgress("");
    }

    static void run(const std::string& code)
    {
        const std::string error = luatest::runChunk(code);
        ASSERT_TRUE(error.empty()) << error;
    }

    void send(const std::string& publisher, const std::string& data = "")
    {
        shop->AcceptMessage(Message(publisher, data));
    }
    // Updates the shop until its slides have ended (their end messages come back at once).
    void slideAll()
    {
        for (int i = 0; i < 12; ++i)
            shop->Update(0.1f);
    }
    // The hall's messages since the last call.
    std::vector<std::string> hallMessages()
    {
        std::vector<std::string> messages;
        for (const std::string& call : fakes.hall.calls)
            if (call.rfind("AcceptMessage ", 0) == 0)
                messages.push_back(call.substr(14));
        fakes.hall.calls.clear();
        return messages;
    }
    std::vector<std::string> takeSounds()
    {
        std::vector<std::string> taken;
        taken.swap(sounds);
        return taken;
    }

    float savedPriceMul = 5.0f;
    shoptest::RecordingShopServices fakes;
    std::unique_ptr<Shop> shop;
    std::unique_ptr<ShopTestAccess> access;
    filetest::LogCapture log {folder.path() / "log.htm"};
};

} // namespace shopflow
