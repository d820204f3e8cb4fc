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
// and the refresh after a level) and ShopTransitions.cpp (mode changes by sliding panels).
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

    // --- Mouse handling, preview and buying (later work; declared for the update and drawing) -----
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
    void DrawQuest();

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
    void crossBuyMode();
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
    // Screen coordinates of the design row's clip and mouse areas.
    IRect designClipRect{138, 0, 461, 95};
    IRect designRowRect{104, 0, 520, 95};
};
