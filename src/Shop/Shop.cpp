/*
 * Builds the shop widget from its settings file and the purchase catalogue, then moves its panels
 * as modes, fades, story movies and the end game call for it. The constructors lead to construct,
 * which settles the services in use, loads the shared textures and finishes with LoadSettings.
 * LoadSettings can run again: it drops the panels and the raw pointers into them before reading
 * anew. SlidePanelsOut, SlidePanelsIn and EnterModePanels zero panelsMoving, start slides through
 * movePanel and finish with closeIfNoSlideStarted. The mode decides whether the estate row or the
 * design row comes in.
 */
#include "Shop/Shop.h"

#include <algorithm>
#include <set>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/DesignSlider.h"
#include "Shop/EyeButton.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

namespace {

const char* const kShopSettingsFile = "Shop_Settings.xml";
const char* const kEndMove = "End move";

// A texture of the resource manager with filtering and clamped addressing.
Render::Texture* shopTexture(const std::string& id)
{
    Render::Texture* texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
    if (texture)
        texture->setAddressMode(1);
    return texture;
}

// Asks hasText first, so an unknown id gives an empty string and getText is not called for it.
std::string shopText(const std::string& id)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (!resources.hasText(id))
        return "";
    TText* text = resources.getText(id);
    return text ? text->getSource() : "";
}

IRect bitmapRectOf(Render::Texture* texture)
{
    return texture ? texture->getBitmapRect() : IRect();
}

// The query leaves value untouched when the attribute is missing or is not a number, so both cases
// read 0, as does a null element.
int intAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    if (element)
        element->QueryIntAttribute(name, &value);
    return value;
}

float floatAttribute(const TiXmlElement* element, const char* name)
{
    double value = 0.0;
    if (element)
        element->QueryDoubleAttribute(name, &value);
    return static_cast<float>(value);
}

// Calls read for the "key" children of the named path in file order. Without the slot info or the
// path it calls nothing, and the caller's path stays empty.
template <class Read>
void forEachSaleKey(const TiXmlElement* slotInfo, const char* pathName, Read read)
{
    const TiXmlElement* path = slotInfo ? slotInfo->FirstChildElement(pathName) : nullptr;
    for (const TiXmlElement* key = path ? path->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
        read(key);
}

} // namespace

Shop::Shop(const std::string& name, const TiXmlElement* element) : Shop(name, element, ShopServices()) {}

Shop::Shop(const std::string& name, const TiXmlElement* element, const ShopServices& services)
    : GUI::Widget(name, element), services(services), tutorial(this, &controlsByName), taskQueue(this)
{
    construct();
}

void Shop::construct()
{
    // A service handed in stays the caller's and is used through a plain pointer; one that is
    // missing is created here and owned by the shop. Both pointers must be set before the letter
    // and the newspaper are connected below.
    if (!services.hall)
        ownHall = std::make_unique<CurrentShopHall>();
    hallService = services.hall ? services.hall : ownHall.get();
    if (!services.butler)
        ownButler = std::make_unique<CurrentShopButler>();
    butlerService = services.butler ? services.butler : ownButler.get();
    // The letter reports to this shop and the shop's hall.
    letter.Connect([this](const Message& message) { AcceptMessage(message); }, hallService);
    newspaper.Attach(hallService, this);
    beforeLevelDialogs = services.makeDialogs ? services.makeDialogs() : MakeShopDialogs();
    questDialogs = services.makeDialogs ? services.makeDialogs() : MakeShopDialogs();

    tickTimer = 30.0f + math::RandomFloat(30.0f);

    tutorial.LoadTutorials("Tutorial_Shop.xml");
    beforeLevelDialogs->Load(this, "DialogWindowBeforeISpy.xml");
    questDialogs->Load(this, "DialogWindowQuest.xml");

    frameLeft = shopTexture("#LeftPanel");
    frameRight = shopTexture("#RightPanel");
    frameTop = shopTexture("#TopPanel");
    frameBottom = shopTexture("#BottomPanel");
    ceTexture = shopTexture("#CE_texture");
    // The cell and shadow textures must be loaded before LoadSettings, because buildSlots passes
    // them to the slots it creates.
    cellTexture = shopTexture("#Cell");
    shadowSlotTexture = shopTexture("#ShadowSlot");
    shadowDesignSlotTexture = shopTexture("#ShadowDesignSlot");

    variantToolTip = std::make_unique<ShopToolTip>("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", false);
    messageToolTip = std::make_unique<ShopToolTip>("", IPoint(0, 0), IPoint(0, 0), 320, "#HintMarket", true);
    noMoneyText = shopText("NoMoney");
    LoadSettings();
}

Shop::~Shop()
{
    // Runs in the destructor's body, while controlsByName and the button lists that deletePanels
    // works on are still alive.
    deletePanels();
    variantToolTip.reset();
    messageToolTip.reset();
}

// --- Settings ---------------------------------------------------------------------------------------

void Shop::deletePanels()
{
    // The addresses are collected before the panels go, because the buttons can no longer be asked
    // for afterwards. After the reset they are just compared with the map's values, not followed.
    std::set<HandButton*> deleted;
    for (std::unique_ptr<ShopPanelSet>* panel :
         {&extrasPanel, &morePanel, &mainMenuPanel, &usersPanel, &bannerPanel, &menuPanel, &moneyPanel, &shopPanel,
          &shopPanelLeft, &endGamePanel, &shopPanelRight, &shopPanelRight2, &skipHistoryPanel, &questPanel,
          &questLeftPanel, &questRightPanel, &designPanel}) {
        if (*panel)
            deleted.insert((*panel)->GetButtons().begin(), (*panel)->GetButtons().end());
        panel->reset();
    }
    // The tutorial must not find a button of a deleted panel by its name.
    for (auto it = controlsByName.begin(); it != controlsByName.end();)
        it = deleted.count(it->second) ? controlsByName.erase(it) : std::next(it);
    // Both scroll buttons belong to designPanel, which has just been deleted, so the pointers must
    // not outlive it.
    scrollLeftButton = nullptr;
    scrollRightButton = nullptr;
    menuToolTip.reset();
    // dogButtons holds raw pointers to the buttons that dogButtonsOwned owns, so it is emptied
    // first.
    dogButtons.Clear();
    dogButtonsOwned.clear();
    slider.reset();
}

// A missing element still gives a panel set, built from a null element. Code that runs after
// LoadSettings can therefore use these panels without a null check; extrasPanel and morePanel are
// the exceptions, as they are read on a condition.
std::unique_ptr<ShopPanelSet> Shop::readPanel(const TiXmlElement* root, const std::string& name)
{
    const TiXmlElement* element = root ? root->FirstChildElement(name.c_str()) : nullptr;
    return std::make_unique<ShopPanelSet>(this, element, &controlsByName, name);
}

void Shop::LoadSettings()
{
    letter.LoadButton();
    // The catalogue comes before buildSlots, which creates as many slots as it has purchases.
    catalogue.Load();
    catalogueChecked = false;
    deletePanels();

    Xml::TiXmlDocument document;
    // Stays null when the file cannot be read, and the readers below accept that. The elements
    // belong to document, so nothing may keep a pointer to them after this function.
    const TiXmlElement* root = nullptr;
    if (document.LoadFile(kShopSettingsFile) && document.RootElement())
        root = document.RootElement();
    else
        logError("Shop", std::string("\"") + kShopSettingsFile + "\" could not be read: the shop has no panels");

    // Outside their conditions these two panels stay null, which is why later code tests them
    // before use.
    if (gameInfo.PremiumMode())
        extrasPanel = readPanel(root, "ExtrasPanel");
    if (gameInfo.IsMoreGames())
        morePanel = readPanel(root, "MorePanel");
    mainMenuPanel = readPanel(root, "MainMenuPanel");
    usersPanel = readPanel(root, "UsersPanel");
    bannerPanel = readPanel(root, "BannerPanel");
    menuPanel = readPanel(root, "MenuPanel");
    moneyPanel = readPanel(root, "MoneyPanel");
    // Needs the money panel just read: the cash display rests at that panel's "in" position.
    cash.SetRestPosition(moneyPanel->GetPosition("in"));
    shopPanel = readPanel(root, "ShopPanel");
    shopPanelLeft = readPanel(root, "ShopPanelLeft");
    endGamePanel = readPanel(root, "EndGamePanel");
    shopPanelRight = readPanel(root, "ShopPanelRight");
    shopPanelRight2 = readPanel(root, "ShopPanelRight2");
    skipHistoryPanel = readPanel(root, "SkipHistoryPanel");
    questPanel = readPanel(root, "QuestPanel");
    questLeftPanel = readPanel(root, "QuestLeftPanel");
    questRightPanel = readPanel(root, "QuestRightPanel");
    // Hidden until setDesignButtons swaps it with "Design" when the design row comes in.
    if (HandButton* back = shopPanelLeft->FindButton("Back"))
        back->visible = false;

    readDogButtons(root);
    readDesignPanel(root);
    slider = std::make_unique<DesignSlider>(root ? root->FirstChildElement("Begunok") : nullptr, this, IPoint(77, -2),
                                            IPoint(495, 20), 16);
    menuToolTip = std::make_unique<ShopToolTip>("", IPoint(0, 0), IPoint(-10, -10), 100, "#HintMarket", true);
    menuToolTip->SetShowDelay(0.5f);
    readMenuLogo(root);
    buildSlots();
    // Matches the layout of buildSlots, where slot i stands in place i + 1: slot 0 minus -1 is
    // place 1. At this start of the row there is nothing to scroll to on the left, so that button
    // is disabled.
    firstDesignSlot = -1;
    if (scrollLeftButton)
        scrollLeftButton->Disable();
    readSaleAnimation(root);
    readPriceInk(root);
}

// Reads the "ButtonDog" elements under "Shop" and "Button". A missing level on the way gives no
// buttons, and a missing state or picture attribute gives a null texture.
void Shop::readDogButtons(const TiXmlElement* root)
{
    dogButtons.Clear();
    dogButtonsOwned.clear();
    const TiXmlElement* shop = root ? root->FirstChildElement("Shop") : nullptr;
    const TiXmlElement* buttons = shop ? shop->FirstChildElement("Button") : nullptr;
    for (const TiXmlElement* dog = buttons ? buttons->FirstChildElement("ButtonDog") : nullptr; dog;
         dog = dog->NextSiblingElement("ButtonDog")) {
        const TiXmlElement* state = dog->FirstChildElement("state");
        const TiXmlElement* position = dog->FirstChildElement("position");
        auto texture = [state](const char* attribute) -> Render::Texture* {
            const char* id = state ? state->Attribute(attribute) : nullptr;
            return id ? shopTexture(id) : nullptr;
        };
        Render::Texture* normal = texture("normal");
        const IRect size = bitmapRectOf(normal);
        const char* name = dog->Attribute("name");
        // The button is placed at the file's position plus half the size of its normal picture: x
        // = 100 with a width of 41 gives 120.
        auto button = std::make_unique<HandButtonSimple>(
            name ? name : "", this, intAttribute(position, "x") + size.width / 2,
            intAttribute(position, "y") + size.height / 2, normal, texture("active"), texture("pressed"));
        // The raw pointer is taken before the move, which leaves button null.
        dogButtons.Add(button.get());
        dogButtonsOwned.push_back(std::move(button));
    }
}

void Shop::readDesignPanel(const TiXmlElement* root)
{
    designPanel = readPanel(root, "designPanel");
    // The cast gives null both for a missing button and for one of another type, so either case
    // leads to the log line below. The panel keeps ownership of the buttons.
    scrollLeftButton = dynamic_cast<EyeButton*>(designPanel->FindButton("left"));
    scrollRightButton = dynamic_cast<EyeButton*>(designPanel->FindButton("right"));
    if (!scrollLeftButton || !scrollRightButton)
        logError("Shop", "\"designPanel\" lacks the eye buttons \"left\" and \"right\": the design row does not scroll");
}

void Shop::readMenuLogo(const TiXmlElement* root)
{
    const TiXmlElement* element = root ? root->FirstChildElement("MenuLogo") : nullptr;
    menuLogoPos = IPoint(intAttribute(element, "x"), intAttribute(element, "y"));
    logo.LoadSettings(element);
}

void Shop::buildSlots()
{
    estateSlots.clear();
    designSlots.clear();
    // Each purchase gets one slot in both rows under the same index; the last constructor argument
    // tells the design slot from the estate slot.
    const int count = catalogue.GetPurchaseCount();
    estateSlots.reserve(count);
    designSlots.reserve(count);
    // Estate slots repeat four columns, so slots 1 and 5 share x = slotPitch + 79. Design slots
    // run on: slot 5 stands at 6 * slotPitch + 102.
    for (int i = 0; i < count; ++i) {
        // 79 centres a slot in its cell of the pitch, 33 in from the panel's edge. The design row
        // does not wrap; its first place (102) lies left of its window, where a slot waits to scroll
        // in, so at the row's start slot 0 stands in the second place, the first one shown.
        estateSlots.emplace_back(catalogue, cash, cellTexture, shadowSlotTexture, (i % 4) * slotPitch + 79, 43, i,
                                 false);
        designSlots.emplace_back(catalogue, cash, cellTexture, shadowDesignSlotTexture, (i + 1) * slotPitch + 102,
                                 55, i, true);
    }
}

void Shop::readSaleAnimation(const TiXmlElement* root)
{
    // One flight is shared by the slots through a static function, so changing it here changes the
    // animation for both rows.
    SaleStickerFlight& sale = ShopSlot::saleFlight();
    const TiXmlElement* slotInfo = root ? root->FirstChildElement("SlotInfo") : nullptr;
    sale.timeJump = floatAttribute(slotInfo, "timeJump");
    sale.timeScale = floatAttribute(slotInfo, "timeScale");
    // The flight outlives a reload of the settings; without clearing, the new keys would be
    // appended to the old ones.
    sale.scalePath.Clear();
    sale.positionPath.Clear();
    sale.anglePath.Clear();
    forEachSaleKey(slotInfo, "ScaleSpline", [&sale](const TiXmlElement* key) {
        sale.scalePath.addKey(floatAttribute(key, "value"));
    });
    forEachSaleKey(slotInfo, "PosSpline", [&sale](const TiXmlElement* key) {
        sale.positionPath.addKey(FPoint(floatAttribute(key, "x"), floatAttribute(key, "y")));
    });
    forEachSaleKey(slotInfo, "AngleSpline", [&sale](const TiXmlElement* key) {
        sale.anglePath.addKey(floatAttribute(key, "value"));
    });
    // The gradients depend on the keys, so they are calculated once all three paths are filled.
    sale.scalePath.CalculateGradient(false);
    sale.positionPath.CalculateGradient(false);
    sale.anglePath.CalculateGradient(false);
    // A path that got no keys is recognised by a negative sector count. One such path is enough
    // for the log line.
    if (sale.scalePath.getSectors() < 0 || sale.positionPath.getSectors() < 0 || sale.anglePath.getSectors() < 0)
        logError("Shop", "\"SlotInfo\" lacks a path of the sale animation: the sale sticker shows without its flight");
    sale.TakeSticker();
    sale.offset = IPoint(-5, -41);
}

void Shop::readPriceInk(const TiXmlElement* root)
{
    const TiXmlElement* slotInfo = root ? root->FirstChildElement("SlotInfo") : nullptr;
    // Shared by the slots like the sale flight. The attributes are tested before use because a
    // std::string must not be built from a null pointer; a missing one gives the default colour.
    PriceLineInk& ink = ShopSlot::priceInk();
    const char* affordable = slotInfo ? slotInfo->Attribute("priceColor") : nullptr;
    const char* unaffordable = slotInfo ? slotInfo->Attribute("noMoneyColor") : nullptr;
    ink.affordable = affordable ? Color(std::string(affordable)) : Color();
    ink.unaffordable = unaffordable ? Color(std::string(unaffordable)) : Color();
}

// --- Panels and modes -------------------------------------------------------------------------------

void Shop::hideTips()
{
    if (messageToolTip)
        messageToolTip->Hide(0.0f);
    if (variantToolTip)
        variantToolTip->Hide(0.0f);
}

// Puts the panels out through SetState instead of movePanel, so panelsMoving is not counted and no
// "End move" message is requested. skipHistoryPanel is not among them, which lets StartStoryMovie
// bring it in just before this call.
void Shop::HidePanelsNow()
{
    usersPanel->SetState("out");
    if (gameInfo.getGlobalBool("showBanner", false))
        bannerPanel->SetState("out");
    if (extrasPanel)
        extrasPanel->SetState("out");
    if (morePanel)
        morePanel->SetState("out");
    logo.HideNow();
    for (ShopPanelSet* panel : {mainMenuPanel.get(), shopPanelLeft.get(), endGamePanel.get(), shopPanelRight.get(),
                                moneyPanel.get(), menuPanel.get(), shopPanel.get(), designPanel.get()})
        panel->SetState("out");
    hideTips();
}

// Counts a panel when its Move returns true; a null panel is skipped. If two of five panels start
// a slide, panelsMoving grows by 2. The panel is handed the message and this shop as its receiver,
// so callers must zero the count before their first call.
void Shop::movePanel(ShopPanelSet* panel, const std::string& direction, const Message& endMessage)
{
    if (panel && panel->Move(direction, &endMessage, this))
        ++panelsMoving;
}

// Keeps "Design" and "Back" opposite, so one of them is visible at a time. A button the settings
// lack is skipped.
void Shop::setDesignButtons(bool designShown)
{
    if (HandButton* design = shopPanelLeft->FindButton("Design"))
        design->visible = !designShown;
    if (HandButton* back = shopPanelLeft->FindButton("Back"))
        back->visible = designShown;
}

void Shop::SlidePanelsOut()
{
    panelsMoving = 0;
    const Message endMove(kEndMove);
    // Both rows are sent out whatever the mode, so the caller need not know which one is showing.
    for (ShopPanelSet* panel : {shopPanelLeft.get(), shopPanelRight.get(), moneyPanel.get(), menuPanel.get(),
                                shopPanel.get(), designPanel.get()})
        movePanel(panel, "out", endMove);
    hideTips();
    // Must follow the moves, because the number of started slides is complete only then.
    closeIfNoSlideStarted(kEndMove);
}

// Brings back the panels of the estate or design mode. It differs from EnterModePanels in that the
// left panel gets "inIfNeed", the money panel is not moved and the end game is not checked. In
// other modes no slide starts and the count stays 0.
void Shop::SlidePanelsIn()
{
    panelsMoving = 0;
    const Message endMove(kEndMove);
    if (mode == EstateMode || mode == DesignMode) {
        const bool design = mode == DesignMode;
        movePanel(shopPanelLeft.get(), "inIfNeed", endMove);
        movePanel(shopPanelRight.get(), "in", endMove);
        movePanel(menuPanel.get(), "in", endMove);
        movePanel(design ? designPanel.get() : shopPanel.get(), "in", endMove);
        setDesignButtons(design);
    }
    hideTips();
    closeIfNoSlideStarted(kEndMove);
}

void Shop::EnterModePanels()
{
    // A due end game takes precedence: the function returns before any panel is sent in, and
    // panelsMoving keeps its old value.
    if (endGameDue()) {
        // Saved before mode is overwritten below; afterwards the mode the shop came from would be
        // lost.
        previousMode = mode;
        // Tells the hall that the pointer is at a point outside the 800 by 600 screen before the
        // dialog takes over.
        hall().MouseMove(IPoint(-1, -1));
        endGameTime = 0.0f;
        mode = EndGameMode;
        beforeLevelDialogs->StartDialog("EndGame", "", 0);
        CallLuaFunctionWithMessage("Velmer_AcceptMessage", Message("OnShowEndGameDialog"));
        endGameStep = 1;
        endGamePanel->SetState("out");
        hideTips();
        return;
    }
    panelsMoving = 0;
    const Message endMove(kEndMove);
    if (mode == EstateMode || mode == DesignMode) {
        const bool design = mode == DesignMode;
        for (ShopPanelSet* panel : {shopPanelLeft.get(), shopPanelRight.get(), moneyPanel.get(), menuPanel.get(),
                                    design ? designPanel.get() : shopPanel.get()})
            movePanel(panel, "in", endMove);
        setDesignButtons(design);
    }
    hideTips();
    closeIfNoSlideStarted(kEndMove);
}

// Starts a fade in either direction. The delay is added to the fade value itself, beyond the end
// it starts from: a delay of 0.5 starts a fade in at -0.5 and a fade out at 1.5. A fade in also
// sends the panels out; a fade out leaves them where they are.
void Shop::StartFade(bool newFadeIn, float delay, float speed)
{
    idleTime = 0.0f;
    fadeIn = newFadeIn;
    fadeSpeed = speed;
    if (fadeIn) {
        fade = -delay;
        SlidePanelsOut();
    } else {
        fade = delay + 1.0f;
    }
}

// The garden time is reset in both cases. With keepIterationFlag true nothing else happens;
// otherwise "FirstInNewIter" is cleared and cash.Add is called with an amount of 0.
void Shop::ResetGardenTime(bool keepIterationFlag)
{
    gardenTime = 0.0f;
    if (keepIterationFlag)
        return;
    gameInfo.setLocalBool("FirstInNewIter", false);
    cash.Add(0, 1.0f);
}

void Shop::StartStoryMovie()
{
    Core::Log::instance().write("StartMult " + storyName, "Green");
    mode = PopupMode;
    popupKind = 3;
    letter.StopNeedClick();
    // These stories run without the skip panel. The set is static, so it is built once, on the
    // first call.
    static const std::set<std::string> kSilentStories = {"Quest1Start", "Quest2Start", "Quest3Start", "Quest4Start",
                                                          "Quest3Finish"};
    if (!kSilentStories.count(storyName))
        skipHistoryPanel->Move("in");
    HidePanelsNow();
}

void Shop::addTutorialTask(const std::string& doneKey)
{
    // Queued again, the tutorial would be prepared afresh under its running step; the new steps
    // join the ones it already has.
    if (tutorialQueued())
        return;
    // Reached when the tutorial is not queued yet. Otherwise doneKey is dropped, and the queued
    // task keeps the key it was added with.
    taskQueue.AddTask(&tutorial, doneKey);
}

// Maps a list name to its tutorial steps, added in the order they are named here. An unknown name
// queues nothing and adds no step.
void Shop::AddTutorialSteps(const std::string& listName)
{
    if (listName == "TrainHello") {
        addTutorialTask(listName);
        tutorial.AddTutorial("TrainHello3", false);
        tutorial.AddTutorial("TrainHello4", false);
    } else if (listName == "TrainAfterFirstLevel1") {
        addTutorialTask(listName);
        tutorial.AddTutorial("TrainAfterFirstLevel1", false);
        Message money("SetTextAttribute");
        money.getVariables().setString("id", "MONEY");
        // The text shows what the player has beyond the starting sum: cash of 1700 with a
        // "StartCash" of 500 gives "1200". It is worked out now, so later changes of the cash do
        // not alter it.
        money.getVariables().setString("text", std::to_string(cash.GetCash() - gameInfo.getGlobalInt("StartCash", 0)));
        tutorial.AcceptMessage(money);
        for (const char* step : {"TrainAfterFirstLevel2", "TrainAfterFirstLevel3", "TrainAfterFirstLevel4"})
            tutorial.AddTutorial(step, false);
    } else if (listName == "TrainDesign1" || listName == "TrainMoreGames" || listName == "TrainQuestHint") {
        // Lists of a single step: the list name serves both as the done key and as the name of the
        // step.
        addTutorialTask(listName);
        tutorial.AddTutorial(listName, false);
    }
}

void Shop::DrawScreenFrame()
{
    const auto drawAt = [](Render::Texture* texture, int x, int y) {
        if (texture)
            texture->Draw(x, y);
    };
    // The y axis runs upwards, so the bottom frame stands at 0 and a top frame 40 high at 560. The
    // widths and heights go through bitmapRectOf because they are worked out before drawAt can
    // test for a null texture.
    drawAt(frameLeft, 0, 0);
    drawAt(frameRight, 800 - bitmapRectOf(frameRight).width, 0);
    drawAt(frameTop, 0, 600 - bitmapRectOf(frameTop).height);
    drawAt(frameBottom, 0, 0);
}
