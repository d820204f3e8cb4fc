// The shop's developer keys: with the global "DevMode" on, "KeyPress" becomes a set of shortcuts for
// trying the estate's flow (buy and sell without money, jump to the end game and back, reload the
// panels, test the newspaper and the letter). Without it the shop swallows every key.
// A positive code is a typed character, a negative one minus the virtual key that went down; a
// character key usually arrives both ways and only the codes below act.
#include "Shop/Shop.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Platform/KeyCodes.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/EyeButton.h"
#include "Shop/ShopDialogs.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// The variant keys held while "+" buys: F2 to F5 pick variants 1 to 4.
constexpr int kVariantKeys[] = {Platform::VirtualKey::F2, Platform::VirtualKey::F3, Platform::VirtualKey::F4,
                                Platform::VirtualKey::F5};
constexpr float kNewspaperDelay = 4.7f;
constexpr float kLetterDelay = 5.0f;
constexpr float kBoughtFadeDelay = -0.4f;
// Every estate purchase bought with its first look.
const char* const kPanelSettingsFile = "Shop_Settings.xml";
const char* const kAllBoughtProgress = "11111111111111111111";

// The key code of a "KeyPress"; false (logged) when the data is not a whole decimal number.
bool keyCode(const std::string& data, int& code)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(data.c_str(), &end, 10);
    if (data.empty() || *end != '\0' || errno == ERANGE || value < -100000 || value > 100000) {
        logOnce("Shop: \"KeyPress\" with \"" + data + "\", not a key code, is ignored");
        return false;
    }
    code = static_cast<int>(value);
    return true;
}

int heldVariantKey()
{
    for (int i = 0; i < 4; ++i)
        if (Core::InputState::isKeyDown(kVariantKeys[i])) {
            // Taken by this purchase: the next one must not pick it up again.
            Core::InputState::setKeyDown(kVariantKeys[i], false);
            return i + 1;
        }
    return 0;
}

// The optional tutorial list of the shop's layer, a designer's aid.
GUI::Widget* tutorialListWidget()
{
    Layer* layer = Core::GUIManager::hasLayer("Shop") ? Core::GUIManager::getLayer("Shop") : nullptr;
    return layer ? layer->getWidget("TutorualList") : nullptr;
}

void saveNow()
{
    if (!gameInfo.Save())
        logMessage("Shop: the saved game could not be written after a developer key");
}

} // namespace

void Shop::addKeyRows(MessageTable& table)
{
    table["KeyPress"] = {nullptr, [](Shop& shop, const Message& m) { shop.acceptKeyPress(m); }};
}

void Shop::acceptKeyPress(const Message& message)
{
    if (!gameInfo.getBool("DevMode"))
        return;
    if (hallOnScreen())
        hall().AcceptMessage(message);
    else
        garden().AcceptMessage(message);
    letter.OnKeyPress(message);
    if (popupKind == 1)
        newspaper.OnKeyPress(message);
    int code = 0;
    if (keyCode(message.getData(), code))
        runDeveloperKey(code, message);
}

void Shop::runDeveloperKey(int code, const Message& message)
{
    switch (code) {
    case '+':
        debugBuy();
        break;
    case '-':
        debugSell();
        break;
    case '/':
        if (mode == EstateMode)
            newspaperTest();
        break;
    case '?':
        // A character of its own: a key's Shift state says nothing of the character it types
        // (Shift with "/" types "?" on one layout, and Shift with "7" types "/" on another).
        if (mode == EstateMode)
            letterTest();
        break;
    case 'm':
        spentText.ToggleKind();
        break;
    case 'h':
        gameInfo.KillSomeHistory("EndGameEffects");
        break;
    case -Platform::VirtualKey::Scroll:
        toggleEndGame();
        break;
    case '[':
        AcceptMessage(Message("InitShop"));
        break;
    case ']':
        reloadPanels();
        break;
    case 'u':
        Core::GUIManager::ReloadLayers("Panel_GUI.xml");
        break;
    case '"':
        Core::MessageManagerImpl::putMessage(Message("PushMoreGames"));
        break;
    case 'r':
        // The quest script is not re-run from here: a runtime error outside a protected call
        // would end the game.
        if (gameCursor)
            gameCursor->ReloadSettings();
        break;
    case 'k':
        // The settings delete every panel button, the one a tutorial step may point at too.
        tutorial.ForgetControl();
        LoadSettings();
        hall().AcceptMessage(message);
        break;
    case '*':
        if (mode != MainMenuMode)
            letter.StartNext(0.0f);
        break;
    case '.':
        beforeLevelDialogs->StartDialog("Collector1Before", "", 100);
        break;
    case 'b':
        tickFirstShownSlot();
        break;
    case 'f':
        toggleSale();
        break;
    case -Platform::VirtualKey::F6:
        CallLuaFunction("DebugSetCollectors");
        break;
    case -Platform::VirtualKey::F7:
        tutorial.AcceptMessage(Message("Clear"));
        taskQueue.AcceptMessage(Message("Stop"));
        tutorial.LoadTutorials("Tutorial_Shop.xml");
        if (GUI::Widget* list = tutorialListWidget())
            list->AcceptMessage(Message("SwitchMode"));
        break;
    case -Platform::VirtualKey::F11:
        gameInfo.RestartGame();
        saveNow();
        break;
    case '{':
        gameInfo.setLocalBool("EndOfGameShowed", false);
        gameInfo.SetGardenProgress(kAllBoughtProgress);
        AcceptMessage(Message("InitShop"));
        saveNow();
        break;
    default:
        break;
    }
}

void Shop::tickFirstShownSlot()
{
    const int slots = static_cast<int>(std::min(estateSlots.size(), designSlots.size()));
    for (int i = std::max(firstEstateSlot, 0); i < std::min(firstEstateSlot + 4, slots); ++i) {
        ShopSlot& estate = estateSlots[static_cast<std::size_t>(i)];
        if (!estate.IsAvailable())
            continue;
        estate.StartTick(1.5f);
        tickTimer = math::RandomFloatRange(30.0f, 60.0f);
        ShopSlot& design = designSlots[static_cast<std::size_t>(i)];
        design.SetBoughtFade(1.0f);
        design.SetAvailable(false);
        return;
    }
}

void Shop::toggleSale()
{
    idleTime = 0.0f;
    const bool shown = gameInfo.getLocalInt("NeedShowSale", 0) == 2;
    gameInfo.setLocalInt("NeedShowSale", shown ? 0 : 1);
    if (ShopSlot::kSalePurchase >= static_cast<int>(estateSlots.size()))
        return;
    ShopSlot& sale = estateSlots[ShopSlot::kSalePurchase];
    if (shown)
        sale.StopSaleAppear();
    else
        sale.StartSaleAppear();
}

void Shop::toggleEndGame()
{
    if (endGamePanel)
        endGamePanel->SetState("out");
    if (mode == EndGameMode) {
        mode = previousMode;
        hall().AcceptMessage(Message("ResetAfterEndGame"));
        return;
    }
    endGameTime = -10000.0f;
    previousMode = mode;
    // Nothing in the hall stays hovered under the end game.
    hall().MouseMove(IPoint(-1, -1));
    mode = EndGameMode;
    hall().AcceptMessage(Message("StartCloseEyes"));
}

void Shop::letterTest()
{
    letter.Start("Collector1", kLetterDelay);
    hall().AcceptMessage(Message("LetterReady"));
}

void Shop::newspaperTest()
{
    newspaper.ShowNext(kNewspaperDelay);
    StartFade(true, kNewspaperDelay, 0.5f);
    mode = PopupMode;
    popupKind = 1;
    hall().AcceptMessage(Message("StartNewspaper"));
}

void Shop::debugBuy()
{
    gameInfo.setLocalInt("DebugBuyTrigger", 1);
    if (mode == VariantMode || mode == DesignMode)
        AcceptMessage(Message("BackButtonPress"));
    settleBoughtVariants();
    const int slots = static_cast<int>(std::min(estateSlots.size(), designSlots.size()));
    int i = std::max(firstEstateSlot, 0);
    while (i < slots && !estateSlots[static_cast<std::size_t>(i)].IsAvailable())
        ++i;
    if (i >= slots)
        return;
    ShopSlot& estate = estateSlots[static_cast<std::size_t>(i)];
    estate.SetAvailable(false);
    estate.SetTickTime(0.0f);
    estate.SetBoughtFade(kBoughtFadeDelay);
    ShopSlot& design = designSlots[static_cast<std::size_t>(i)];
    design.SetTickTime(0.0f);
    design.SetAvailable(true);
    hall().AcceptMessage(Message("SetActivePurchase", std::to_string(i)));
    Message buy("Buy", std::to_string(heldVariantKey()));
    buy.getVariables().setBool("from_designe", mode == DesignMode);
    hall().AcceptMessage(buy);
    transition = 0;
    mode = EstateMode;
    const int stage = gameInfo.getGardenIter();
    if (firstEstateSlot < 4 * (stage - 1)) {
        firstEstateSlot += 4;
        if (stage >= 2 && stage <= 5)
            Core::ResourceManagerImpl::instance().UploadResourceGroup("Garden" + std::to_string(stage) + "Iter");
    }
}

void Shop::debugSell()
{
    if (mode == VariantMode || mode == DesignMode)
        AcceptMessage(Message("BackButtonPress"));
    settleBoughtVariants();
    const int slots = static_cast<int>(std::min(estateSlots.size(), designSlots.size()));
    int i = slots - 1;
    while (i >= 0 && estateSlots[static_cast<std::size_t>(i)].IsAvailable())
        --i;
    // Selling the first slot of a shown row of four scrolls back to the row before.
    if (i > 1 && (i + 1) % 4 == 0 && firstEstateSlot > 0)
        firstEstateSlot -= 4;
    if (i < 0)
        return;
    ShopSlot& estate = estateSlots[static_cast<std::size_t>(i)];
    estate.SetTickTime(0.0f);
    estate.SetAvailable(true);
    ShopSlot& design = designSlots[static_cast<std::size_t>(i)];
    design.SetTickTime(0.0f);
    design.SetAvailable(false);
    design.SetBoughtFade(kBoughtFadeDelay);
    hall().AcceptMessage(Message("SetActivePurchase", std::to_string(i)));
    hall().AcceptMessage(Message("Sell", "0"));
}

void Shop::reloadPanels()
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(kPanelSettingsFile) || !document.RootElement()) {
        logError("Shop", std::string("\"") + kPanelSettingsFile + "\" could not be read: the panels stay as they were");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    // The tutorial's step and the controls map must not keep the buttons about to be deleted.
    tutorial.ForgetControl();
    std::set<HandButton*> replaced;
    std::vector<std::pair<std::unique_ptr<ShopPanelSet>*, const char*>> panels;
    if (gameInfo.PremiumMode())
        panels.push_back({&extrasPanel, "ExtrasPanel"});
    if (morePanel)
        panels.push_back({&morePanel, "MorePanel"});
    for (auto entry : std::initializer_list<std::pair<std::unique_ptr<ShopPanelSet>*, const char*>> {
             {&mainMenuPanel, "MainMenuPanel"}, {&shopPanelLeft, "ShopPanelLeft"}, {&endGamePanel, "EndGamePanel"},
             {&shopPanelRight, "ShopPanelRight"}, {&menuPanel, "MenuPanel"}, {&moneyPanel, "MoneyPanel"},
             {&usersPanel, "UsersPanel"}, {&bannerPanel, "BannerPanel"}, {&skipHistoryPanel, "SkipHistoryPanel"},
             {&shopPanel, "ShopPanel"}, {&designPanel, "designPanel"}})
        panels.push_back(entry);
    for (const auto& entry : panels)
        if (*entry.first)
            replaced.insert((*entry.first)->GetButtons().begin(), (*entry.first)->GetButtons().end());
    for (auto it = controlsByName.begin(); it != controlsByName.end();)
        it = replaced.count(it->second) ? controlsByName.erase(it) : std::next(it);
    scrollLeftButton = nullptr;
    scrollRightButton = nullptr;
    for (const auto& entry : panels) {
        entry.first->reset();
        if (entry.first == &designPanel)
            readDesignPanel(root);
        else
            *entry.first = readPanel(root, entry.second);
    }
    cash.SetRestPosition(moneyPanel->GetPosition("in"));
    // As on the first read: "Back" shows only in the design modes.
    if (HandButton* back = shopPanelLeft->FindButton("Back"))
        back->visible = false;
    readMenuLogo(root);
}
