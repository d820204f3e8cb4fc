#pragma once
// The estate panel over the hall and the garden, and the controller of the estate's flow: the frame
// around the screen, the money, the menu buttons, the row of four purchase slots with their prices,
// the design row with its slider, the variant buttons of a purchase being chosen, the main-menu
// buttons, the letter and the newspaper. It holds the story task queue and the shop tutorial,
// starts dialogues, slides its panels in and out and switches between its modes. Whatever mouse or
// message it has no use for goes to the hall.
//
// One shop, the widget "Shop" of the layer "Shop" (widget type "Shop"); it lives as long as its
// layer. Its panels, dog buttons, slider, logo position and sale animation come from
// "Shop_Settings.xml"; its purchases from the purchase catalogue.
//
// The work is split over files: Shop.cpp (construction, settings, panels, modes' panels, tutorial
// hooks), ShopUpdate.cpp, ShopDrawing.cpp, ShopQueries.cpp, ShopMessages.cpp (the message table
// and the refresh after a level), ShopTransitions.cpp (mode changes by sliding panels),
// ShopEndGame.cpp, ShopTutorial.cpp and ShopHelp.cpp (the end of the game, the tutorial's and the
// help mode's messages), ShopQuest.cpp (quest mode and its drawing), and the
// mouse in ShopInput.cpp (with the variant choice and buying in ShopBuying.cpp and the design row in
// ShopDesignRow.cpp).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GUI/Widget.h"
#include "Quests/TaskQueue.h"
#include "Quests/TaskTutorial.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Shop/Letter.h"
#include "Shop/MoneyCounter.h"
#include "Shop/Newspaper.h"
#include "Shop/PurchaseCatalogue.h"
#include "Shop/ShopDialogs.h"
#include "Shop/ShopGarden.h"
#include "Shop/ShopHall.h"
#include "Shop/ShopLogo.h"
#include "Shop/SpentMoneyText.h"
#include "math/IPoint.h"
#include "math/IRect.h"

class DesignSlider;
class EyeButton;
class HandButton;
class HandButtonSimple;
class ShopPanelSet;
class ShopSlot;
class ShopToolTip;
class TiXmlElement;
class VariantButton;
namespace Render {
class Texture;
}

// Where the shop's hall, butler and dialogue lists come from. Empty fields take the game's own: the
// current hall, the current butler and the characters' dialogue container.
struct ShopServices
{
    ShopHall* hall = nullptr;
    ShopButler* butler = nullptr;
    // Empty: the current garden.
    ShopGarden* garden = nullptr;
    std::function<std::unique_ptr<ShopDialogs>()> makeDialogs;
};

class Shop : public GUI::Widget
{
public:
    // The modes (the value of mode).
    enum Mode {
        EstateMode = 0,
        EyeMode = 1,
        DesignMode = 2,
        VariantMode = 3,
        MainMenuMode = 4,
        PopupMode = 5,
        QuestMode = 6,
        EndGameMode = 7,
    };

    Shop(const std::string& name, const TiXmlElement* element);
    Shop(const std::string& name, const TiXmlElement* element, const ShopServices& services);
    ~Shop() override;
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    // --- Widget (ShopUpdate.cpp, ShopDrawing.cpp, ShopQueries.cpp; AcceptMessage in Shop.cpp) ----
    void Update(float dt) override;
    void Draw() override;
    // Logs every message ("Shop: " with publisher and data) and runs the handler of its publisher
    // (ShopMessages.cpp, ShopTransitions.cpp); a publisher without one goes on to the hall.
    void AcceptMessage(const Message& message) override;
    // "GetPrice" (data: slot number from 1), "GetState", "IsLetter", "GetGardenTime".
    Message QueryState(const Message& question) override;

    // --- Settings, panels and modes (Shop.cpp) ----------------------------------------------------
    // Reads the catalogue and "Shop_Settings.xml" again: panels, dog buttons, slider, tips, logo,
    // slots and the sale animation. The panels, tips and dog buttons of an earlier reading are
    // deleted first, with their names in controlsByName.
    void LoadSettings();
    void HidePanelsNow();
    void SlidePanelsOut();
    void SlidePanelsIn();
    // The end game when every estate purchase is bought (once per player), else the mode's panels.
    void EnterModePanels();
    void StartFade(bool fadeIn, float delay, float speed);
    void ResetGardenTime(bool keepIterationFlag);
    void StartStoryMovie();
    // "TrainHello", "TrainAfterFirstLevel1", "TrainDesign1", "TrainMoreGames", "TrainQuestHint";
    // any other name does nothing.
    void AddTutorialSteps(const std::string& listName);
    void DrawScreenFrame();

    // --- The variant buttons and the design row, each frame (ShopBuying.cpp, ShopDesignRow.cpp) -------
    // Advances the variant buttons and removes the finished ones.
    void UpdateVariants(float dt);
    // Advances the design row's scroll.
    void UpdateDesignRow(float dt);
    bool AreDogButtonsAvailable() const;
    // One past the last design slot on show: at most seven from firstDesignSlot.
    int VisibleDesignSlotEnd() const;

    // --- Quests ------------------------------------------------------------------------------------
    // "QuestMode": the quest set of panels replaces the estate set (nothing when already in it).
    void EnterQuestMode();
    // "EndQuestMode": back to the estate; the scripts hear "AfterQuest" with the quest's name.
    void LeaveQuestMode(const std::string& questName);
    // The running quest's frame; a finished quest is ended here.
    void UpdateQuest(float dt);
    // Mode 6 with a running quest: the quest's panels, the hint button or its gauge while the
    // hint charges, and the quest.
    void DrawQuest();
    // Quest mode's share of the mouse: the hint button, then the running quest.
    bool questMouseDown(const IPoint& point);
    void questMouseMove(const IPoint& point);

    // The hall and the butler the shop talks to.
    ShopHall& hall() { return *hallService; }
    ShopButler& butler() { return *butlerService; }

    // --- Story pop-ups (ShopStory.cpp) ----------------------------------------------------------
    // The story after a level, as "StartHall" named it: typeHistory "newspaper", "mult", "letter"
    // or "phone" with storyName set, or "ISpyMult" without a story.
    void StartStoryAfterLevel(const std::string& typeHistory);
    // The letter story named after a level, for the letter task added at the end of "InitShop".
    const std::string& GetLetterStory() const { return letterStory; }

private:
    friend class ShopTestAccess;

    void construct();
    void deletePanels();
    std::unique_ptr<ShopPanelSet> readPanel(const TiXmlElement* root, const std::string& name);
    void readDogButtons(const TiXmlElement* root);
    void readDesignPanel(const TiXmlElement* root);
    void readMenuLogo(const TiXmlElement* root);
    void buildSlots();
    void readSaleAnimation(const TiXmlElement* root);
    void readPriceInk(const TiXmlElement* root);
    void setDesignButtons(bool designShown);
    // Starts a move of a panel that exists and counts it in panelsMoving when it starts.
    void movePanel(ShopPanelSet* panel, const std::string& direction, const Message& endMessage);
    void hideTips();
    void addTutorialTask(const std::string& doneKey);

    // Message dispatch and transitions (ShopMessages.cpp, ShopTransitions.cpp) -------------------
    // One row of the message table: the handler of a publisher, and the data it must carry too
    // (null: any data). A message that matches no row goes to the hall.
    struct MessageRow {
        const char* data;
        void (*run)(Shop& shop, const Message& message);
    };
    using MessageTable = std::map<std::string, MessageRow>;
    static const MessageTable& messageTable();
    // The rows by family; each later family adds its own function and joins messageTable.
    static void addRefreshRows(MessageTable& table);
    static void addTransitionRows(MessageTable& table);
    // The story pop-ups' rows, "StartLetter" to "StartDialog" (ShopStory.cpp).
    static void addStoryRows(MessageTable& table);
    // The developer keys' row, "KeyPress" (ShopKeys.cpp); without "DevMode" the keys are swallowed.
    static void addKeyRows(MessageTable& table);
    // The end of the game, from its panel's arrival to the return to the estate (ShopEndGame.cpp).
    static void addEndGameRows(MessageTable& table);
    // The shop tutorial's lists, clearing and skip buttons (ShopTutorial.cpp).
    static void addTutorialRows(MessageTable& table);
    // Help mode over a frozen shop (ShopHelp.cpp).
    static void addHelpRows(MessageTable& table);
    // Every purchase bought, the end game not done nor under way and the story told (ShopEndGame.cpp).
    bool endGameDue() const;
    // The end game's credits have started once for this player (ShopEndGame.cpp).
    bool endGameDone() const;
    // The credits of the end game, from its panel's button or its minute: the end game is done.
    void startCredits();
    void checkEndGameMode();
    void inEndGamePanel();
    void continueEndGamePress();
    void finishTarnelISpy();
    void onClickTutorialList(const std::string& listName);
    void showTutorialQuestHint();
    void clearTutorial();
    void startLetterTutorial();
    void skipTrainYes(const Message& message);
    void startHelpMode();
    void endHelpMode(const Message& message);
    // The tutorial waits in the task queue or runs now.
    bool tutorialQueued() const { return taskQueue.Holds(&tutorial); }
    void acceptKeyPress(const Message& message);
    void runDeveloperKey(int code, const Message& message);
    void tickFirstShownSlot();
    void toggleSale();
    void toggleEndGame();
    void newspaperTest();
    void letterTest();
    void debugBuy();
    void debugSell();
    void reloadPanels();
    void passToHall(const Message& message);
    // "InitShop", "InitShopAfterQuest", "StartInitShop" and their shared steps.
    void initShop(bool afterQuest);
    void startInitShop();
    void clearShop();
    void startTarnelActions();
    void resetEstateRowStart();
    void resetScroll();
    // Sets both rows from the player's purchase progress; the first affordable open estate slot
    // ticks when mayTick, and tickTimer then takes a value in [tickFrom, tickTo).
    void refreshSlots(bool mayTick, float tickFrom, float tickTo);
    void refreshSlot(int index, int digit, bool& ticked, bool mayTick, float tickFrom, float tickTo);
    // The saved game's progress digit of a purchase (0: not bought). A slot whose purchase the saved
    // game holds bought is shown bought and opens no choice: a piece is never sold twice.
    int savedProgressDigit(int index) const;
    // The variants a purchase's row offers: its catalogue icons, but no more than the hall has looks
    // (a style beyond them would be charged for and show nothing new).
    int offeredVariantCount(int purchase);
    // A catalogue that offers more styles than the hall has looks is logged once, when a hall first
    // answers after the catalogue was read.
    void checkCatalogueAgainstHall();
    bool catalogueChecked = false;
    bool settleSlotBoughtInSave(int slot);
    int chooseTutorialKind();
    void askForStoryAfterLevel(int tutorialKind);
    // The panels of the main menu in their order (those that exist and are used now).
    std::vector<ShopPanelSet*> mainMenuPanels() const;
    std::vector<ShopPanelSet*> shopPanels() const;
    // Slides the main-menu set (the logo shows or hides with it); counted when endMessage is given.
    void slideMainMenuPanels(const std::string& direction, const Message* endMessage);
    // Sets the main-menu set in or out at once; the logo shows, or hides at once.
    void setMainMenuPanels(const std::string& direction);
    void setShopPanels(const std::string& direction);
    void setEstateSlotsInputOff(bool off);
    // One counted slide has ended: true when it was the last. An end message with no slide
    // counted (a late one of an earlier set) is ignored.
    bool countedSlideEnded();
    // A counted set that started no slide closes at once, as its last end message would.
    void closeIfNoSlideStarted(const std::string& endMessage);
    void fromMainMenuToShop();
    void fromShopToMainMenu();
    void crossMenuMode();
    void setMainMenuMode();
    void setShopMode();
    void afterBonusLevel();
    void startEyeMode();
    void startDesignMode();
    void crossDesignMode();
    void backButtonPress();
    void endMove();
    void backUpPanel(const std::string& seconds);

    // Update steps (ShopUpdate.cpp).
    void updateEndGame(float dt);
    // True while the help spotlight holds the rest of the update.
    bool updateHelpSpotlight(float dt);
    void updateModeDelay(float dt);
    void updateIdle(float dt);
    void updateFade(float dt);
    void updateByMode(float dt);
    void updateTick();
    void updatePanels(float dt);
    // The slots on show: estate [begin, end), design [begin, VisibleDesignSlotEnd), in range.
    int shownEstateBegin() const;
    int shownEstateEnd() const;
    int shownDesignBegin() const;

    // Drawing (ShopDrawing.cpp). drawOnHall: false when the mode's drawing ends there.
    bool drawOnHall();
    void drawVariantButtons();
    void beginDesignClip();
    void endDesignClip();
    float spotlightAlpha() const;
    void drawLetter();
    std::string variantPriceText() const;
    void drawCommonPart();
    void drawEstateRow();
    void drawDesignRow();
    void drawEstateSpotlight();
    void drawDesignSpotlight();
    void drawMainMenu();
    void drawVariantTip();
    void drawVariantPriceLine();
    // The right quest panel's gauge of a hint charge below 1.
    void drawHintGauge(float charge);

    // Story pop-ups (ShopStory.cpp).
    void startNewspaper(float delay);
    void startPhoneCall(bool placeAtRandom);
    void storyStartLetter(const Message& message);
    void storyCloseLetter(const Message& message);
    void storyDeleteLetter(const Message& message);
    void storyReleaseResources(const Message& message);
    void storyShowNewspaperNow(const Message& message);
    void storyShowPhoneNow(const Message& message);
    void storyStartMult(const Message& message);
    void storyFromMultToShop(const Message& message);
    void storySkipHistoryButtonPress(const Message& message);
    void storyEndHistoryMode(const Message& message);
    void storyEndHistory(const Message& message);
    void storyEndHistoryToQuest(const Message& message);
    void storyUnFadeGarden(const Message& message);
    void storyOnKillDialog(const Message& message);
    void storyStartDialog(const Message& message);

    // --- Services -------------------------------------------------------------------------------
    ShopServices services;
    ShopHall* hallService = nullptr;
    ShopButler* butlerService = nullptr;
    std::unique_ptr<ShopHall> ownHall;
    std::unique_ptr<ShopButler> ownButler;
    // The names of the messages on their way to the hall now.
    std::set<std::string> messagesToHall;

    // --- Members held by value ------------------------------------------------------------------
    // Every panel's buttons by name; the tutorial finds the control of a step here (made before
    // the tutorial, which keeps it).
    HandButtonWithBlick::Registry controlsByName;
    TaskTutorial tutorial;
    TaskQueue taskQueue;
    // "DialogWindowBeforeISpy.xml"; also plays "EndGame".
    std::unique_ptr<ShopDialogs> beforeLevelDialogs;
    // "DialogWindowQuest.xml".
    std::unique_ptr<ShopDialogs> questDialogs;
    IPoint menuLogoPos;
    ShopLogo logo;
    // The design mode's buttons ("Shop"/"Button"/"ButtonDog"); dogButtonsOwned keeps them.
    HandButtonList dogButtons;
    std::vector<std::unique_ptr<HandButtonSimple>> dogButtonsOwned;
    std::string noMoneyText;
    PurchaseCatalogue catalogue;
    SpentMoneyText spentText;
    // From "Begunok"; made by LoadSettings.
    std::unique_ptr<DesignSlider> slider;
    Letter letter;
    Newspaper newspaper;
    MoneyCounter cash;
    // One of each per catalogue purchase, in catalogue order.
    std::vector<ShopSlot> estateSlots;
    std::vector<ShopSlot> designSlots;
    std::vector<VariantButton> variants;
    // The current story step, e.g. "Quest1Start".
    std::string storyName;
    // The letter story named after a level (ShopStory.cpp).
    std::string letterStory;
    // While a skip cuts the butler's call short, his report of the call's end is part of the skip.
    bool skippingStory = false;

    // --- Panels and tips ------------------------------------------------------------------------
    // Premium edition only.
    std::unique_ptr<ShopPanelSet> extrasPanel;
    // Only with the start-up setting "moreButton".
    std::unique_ptr<ShopPanelSet> morePanel;
    std::unique_ptr<ShopPanelSet> mainMenuPanel;
    std::unique_ptr<ShopPanelSet> usersPanel;
    // Used only while the game variable "showBanner" is true.
    std::unique_ptr<ShopPanelSet> bannerPanel;
    // Holds "Hint".
    std::unique_ptr<ShopPanelSet> menuPanel;
    // Holds "Eye"; the money is drawn at its position.
    std::unique_ptr<ShopPanelSet> moneyPanel;
    // The estate row is drawn relative to its position.
    std::unique_ptr<ShopPanelSet> shopPanel;
    // Holds "Design" and "Back".
    std::unique_ptr<ShopPanelSet> shopPanelLeft;
    std::unique_ptr<ShopPanelSet> endGamePanel;
    std::unique_ptr<ShopPanelSet> shopPanelRight;
    // The only panel while the garden is on screen.
    std::unique_ptr<ShopPanelSet> shopPanelRight2;
    std::unique_ptr<ShopPanelSet> skipHistoryPanel;
    std::unique_ptr<ShopPanelSet> questPanel;
    std::unique_ptr<ShopPanelSet> questLeftPanel;
    std::unique_ptr<ShopPanelSet> questRightPanel;
    // Holds "left" and "right".
    std::unique_ptr<ShopPanelSet> designPanel;
    std::unique_ptr<ShopToolTip> menuToolTip;
    std::unique_ptr<ShopToolTip> variantToolTip;
    std::unique_ptr<ShopToolTip> messageToolTip;
    // designPanel's "left" and "right"; null when the panel lacks them (the row then does not
    // scroll).
    EyeButton* scrollLeftButton = nullptr;
    EyeButton* scrollRightButton = nullptr;

    // --- Textures (the resource manager's) ------------------------------------------------------
    Render::Texture* frameLeft = nullptr;
    Render::Texture* frameRight = nullptr;
    Render::Texture* frameTop = nullptr;
    Render::Texture* frameBottom = nullptr;
    Render::Texture* ceTexture = nullptr;
    Render::Texture* cellTexture = nullptr;
    Render::Texture* shadowSlotTexture = nullptr;
    Render::Texture* shadowDesignSlotTexture = nullptr;
    // The quest's hint gauge, read when a quest first draws.
    bool questTexturesRead = false;
    Render::Texture* questRightTexture = nullptr;
    Render::Texture* questHintBackground = nullptr;
    Render::Texture* questHintFront = nullptr;

    // --- State words ----------------------------------------------------------------------------
    int mode = EstateMode;
    int pendingMode = EstateMode;
    int previousMode = EstateMode;
    // Mode 5: 1 newspaper, 2 phone call, 3 story movie, 4 hidden-object movie, 5 letter.
    int popupKind = 0;
    // 0 none; 1 panels coming in after a mode change; 2 panels going out before pendingMode.
    int transition = 0;
    int panelsMoving = 0;
    float modeDelay = -1.0f;
    float idleTime = 0.0f;
    bool eyeModeByIdle = false;
    float gardenTime = 0.0f;
    float fade = 0.0f;
    float fadeSpeed = 0.5f;
    bool fadeIn = false;
    bool helpMode = false;
    float helpModeAlpha = 0.0f;
    float letterAlpha = 1.0f;
    float endGameTime = 0.0f;
    // 1 once the end game has started, 2 once its panel has left.
    int endGameStep = 0;
    IPoint lastMousePos;
    // Set at construction: 30 s plus a random part below 30 s.
    float tickTimer = 30.0f;
    float noMoneyFlash = 0.0f;
    float priceFlash = 0.0f;
    bool variantTipShown = false;
    // -1: already bought.
    int hoveredVariantPrice = 0;
    // What the variant tip shows: the style whose text it holds (-1 for none) and its price line,
    // the amount, kBought or kNoPrice.
    struct VariantTipView {
        static constexpr int kBought = -1;
        // No style's price: the no-money notice, or no style at all.
        static constexpr int kNoPrice = -2;
        int variant = -1;
        int line = kNoPrice;
        bool operator==(const VariantTipView&) const = default;
    };
    // The style the pointer came onto last (variant number, -1 for none): the tip holds its text.
    int tipVariant = -1;
    // What the variant tip last drew fully in, with nothing else drawn in it since: a release pays
    // only for the style whose price this is.
    VariantTipView tipInFull;
    int firstEstateSlot = 0;
    int firstDesignSlot = -1;
    int activeDesignSlot = -1;
    int shownVariant = 0;
    bool designSlotHovered = false;
    // The design row's scroll.
    int scrollMode = 3;
    int scrollSteps = 0;
    int scrollDir = 1;
    float scrollOffset = 0.0f;
    float scrollProgress = 0.0f;
    float scrollSpeed = 2.0f;
    float scrollTargetSpeed = 2.0f;
    int slotPitch = 92;
    float openVariantsDelay = 0.0f;
    // Screen coordinates of the design row's window (its five places shown: 84-wide cells 92 apart)
    // and of its panel, where the mouse is the row's and not the hall's.
    IRect designClipRect{170, 0, 460, 95};
    IRect designRowRect{160, 0, 480, 95};

    // --- Input, preview and buying (ShopInput.cpp, ShopBuying.cpp, ShopDesignRow.cpp) -----------------
public:
    // The mouse: the panels, the rows and the variant buttons take what they need; the rest goes to
    // the hall, or to the garden while the layer "Hall" is not on screen (the shop then serves only
    // "ShopPanelRight2" and offers no purchases). True when the press was taken.
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    // The hall turns first; in design mode the row scrolls by the turn.
    void MouseWheel(int steps) override;

    // The variant choice of estate slot / design slot s: three panels slide out (each reporting
    // "CrossBuyMode"), the variant buttons fly out of the slot and the hall makes the purchase
    // active. Nothing happens while variant buttons exist or s is not a slot.
    void OpenEstateVariants(int s);
    void OpenDesignVariants(int s);
    // One slide of an opening variant choice has ended ("CrossBuyMode"): the last one enters the
    // pending mode. An end at 0 slides changes nothing; Back shows in every case.
    void EndBuyModeSlide();
    // Every variant button neither flying back nor leaving after a purchase flies back, one after
    // the other.
    void RecallVariants();
    // Scrolls the design row by steps slots (positive: towards its start). A scroll in the other
    // direction finishes its step first; the first slot on show stays within -1 and n - 6.
    void ScrollDesignRow(int steps);
    // The menu tip's text and place for the button under the mouse.
    void UpdateMenuToolTip(const IPoint& point);

    ShopGarden& garden();

private:
    bool hallOnScreen() const;
    // Points for the estate row (relative to shopPanel), for the design slots (relative to where
    // they are drawn) and for the slider (relative to designPanel).
    IPoint estateRowPoint(const IPoint& point) const;
    IPoint designSlotPoint(const IPoint& point) const;
    IPoint designSlotsCorner() const;
    IPoint designPanelPoint(const IPoint& point) const;
    bool mouseDownOnPanels(const IPoint& point);
    void addDevCash(const IPoint& point);
    // The mode-dependent part of MouseDown; true when the press ends there, with taken.
    bool mouseDownByMode(const IPoint& point, bool& taken);
    bool mouseDownOnEstateRow(const IPoint& point, bool& taken);
    bool mouseDownOnDesignRow(const IPoint& point, bool& taken);
    void showCloseSlotNotice();
    bool mouseDownOnVariants(const IPoint& point);
    void leaveEyeMode();
    void mouseUpOnPanels(const IPoint& point);
    bool buyOnRelease(const IPoint& point);
    bool choosingFromDesignRow() const;
    bool priceOnShow(const VariantButton& button) const;
    VariantTipView variantTipContent() const;
    void noteVariantTipDrawn(float alpha);
    void pointerCameOnto(const VariantButton& button);
    void showPriceOf(VariantButton& button, const IPoint& point);
    bool mouseUpByMode(const IPoint& point);
    bool mouseUpOnDesignRow(const IPoint& point);
    void mouseMoveOnPanels(IPoint point, bool& overPanel);
    void mouseMoveByMode(const IPoint& point, bool overPanel);
    void mouseMoveOnDesignRow(const IPoint& point, bool overPanel);
    void dragSlider();
    // The purchase of variant button i.
    void buyVariant(std::size_t i);
    void cancelVariantChoice();
    void slideOutForVariants(ShopPanelSet* rowPanel);
    void enterPendingBuyMode();
    void addVariants(int purchase, const IPoint& origin, int priceKind, const IPoint& target);
    void finishVariant(const VariantButton& button);
    // Books at once the purchases whose bought variant is still flying off (see the developer keys).
    void settleBoughtVariants();
    // The design slot index the hall has active, -1 for none (or an answer that is no slot).
    int askDesignActivePurchase();
    int designRowMaxFirst() const;
    void commitDesignScroll(float offset);
    void setDesignScrollOffset(float offset);
    void setSliderStop();
    void advanceDesignScroll(float dt);

    std::unique_ptr<ShopGarden> ownGarden;
};
