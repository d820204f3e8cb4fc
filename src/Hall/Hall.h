#pragma once
// The indoor estate scene: one widget for the life of the program, reached by the rest of the game
// through the current-hall pointer. It owns every object of the room (made by its own object
// factory from "Hall_Purchases.xml"), shows each purchase in the look of its state, restores and
// stores the player's progress, updates its objects and characters each frame, draws them
// depth-sorted, finds what is under the mouse and hands clicks to the objects and to the scripts
// ("ClickOnObject", "OnClickHall").
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/PersController.h"
#include "Estate/AmbientSoundSet.h"
#include "Estate/BirdFlock.h"
#include "Estate/FlightPathSet.h"
#include "Estate/EstateObjectFactory.h"
#include "Estate/SceneObjectMap.h"
#include "Estate/ScenePurchase.h"
#include "Hall/HallPosition.h"
#include "GUI/Widget.h"
#include "Shell/GameState/GameLinks.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class PlayerInfo;
class SceneEditor;
class TiXmlElement;
namespace Render {
class Texture;
}

// A named list of points: a stored piece list (x = variant, y = piece) or a set of lantern points.
struct NewPurchaseInfo
{
    std::string name;
    std::vector<IPoint> points;
};

class Hall : public GUI::Widget,
             public HallScriptLink,
             public EstateObjectFactory,
             public IHallLink,
             public CharacterHall
{
public:
    // (variant, piece); (-1, -1) when none.
    using Piece = std::pair<int, int>;

    explicit Hall(const std::string& name);
    // The widget factory's form: only the name is used.
    Hall(const std::string& name, const TiXmlElement* element);
    ~Hall() override;
    Hall(const Hall&) = delete;
    Hall& operator=(const Hall&) = delete;

    // --- Widget -----------------------------------------------------------------------------------
    bool MouseDown(const IPoint& pos) override;
    void MouseUp(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    void MouseWheel(int) override {}
    void Draw() override;
    void Update(float dt) override;
    // The hall's message protocol (HallMessages.cpp): the shop's buying and design messages, the
    // characters', the dialogues', the objects', the end of the game and the developer keys.
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    // --- Objects ----------------------------------------------------------------------------------
    GardenObject* CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                               const std::string& name) override;
    void CreateObjects(const rapidxml::xml_node<char>& objectsElement);
    void RecreateObjects(const rapidxml::xml_node<char>& objectsElement);
    void UpdateTemporaryObjects(float dt);
    // The bird sets and the birds from "Butterfly_Bird.xml" ("Premium/Butterfly_Bird.xml" in the
    // premium edition); nothing changes when the file cannot be read. The hall has no butterflies.
    void LoadButterflyBird();

    // --- Clicks and accessors ---------------------------------------------------------------------
    void ClickObjects(const IPoint& pos);
    void StartAction(const std::string& name, int progress);
    void PauseCharacters() { charactersPaused = true; }
    // The letter and the newspaper let the characters go when they close.
    void ResumeCharacters() { charactersPaused = false; }
    bool AreCharactersPaused() const { return charactersPaused; }
    bool CanShopTakeInput();

    // --- Purchases and the saved hall -------------------------------------------------------------
    int GetPurchaseState(int index) const override;
    // 0 for a kind the table does not know (there is no purchase 20).
    int GetPurchaseStateByName(const std::string& kind) override;
    int CountBoughtPurchases() const;
    int GetShownPurchaseState(int index) const;
    // The looks a purchase can be bought in: every specimen but the unbought one; 0 when there is no
    // such purchase.
    int GetLookCount(int index) const;
    bool HasChosenPiece() const { return chosenPiece.first != -1 && chosenPiece.second != -1; }
    int GetLanternVariant(const std::string& lanternName);
    bool IsKaminOn() override;
    void LoadPurchases(const rapidxml::xml_node<char>* purchasesElement);
    void LoadNewPurchases();
    void LoadNewPurchaseInfo(const std::string& name);
    void SaveNewPurchases();
    void SetNewPurchases(int variant) override;
    void LoadHall() override;
    void SaveHall() override;
    void BeginShopping();
    void NotifyBuy(float value);
    void EndShopping();
    // Turns the bird paths of a purchase (the design purchase for an empty name) off or on again.
    void ScareBirds(bool scare, bool notify, const std::string& purchaseName);
    // A first purchase of a piecewise kind gets one piece per object of the bought look.
    void CreateNewPurchasePieces(int index);
    // The objects of the hall's purchases are written back into the purchases file (the editor).
    void SavePurchasesXml();

    // --- Drawing ----------------------------------------------------------------------------------
    void DrawObjects();
    void DrawEndGameCurtain();
    std::vector<GardenObject*> CollectPurchaseObjects();
    // The room without characters, in the caller's transform (the newspaper's picture of the hall).
    void DrawSnapshotObjects();

    // --- End of the game --------------------------------------------------------------------------
    void LoadEndGameObjects();
    void ResetForNewGame() override;
    void UpdateVisibility();

    // --- Purchase statistics, flight paths and dialogues (HallStatistics.cpp) ----------------------
    // The statistics entry (with "IsSaveStat") and the purchase's jingle.
    void RecordPurchase(const std::string& purchaseName, int state);
    void UpdatePurchaseFlightPaths(int state, const std::string& purchaseName);
    void ResetUnboughtFlightPaths();
    // The name suffix of a variant: 1 "_first" ... 5 "_fifth", anything else none.
    static std::string GetVariantSuffix(int variant);
    // A dialogue tree from the start vertex: with an empty person the butler's alone, else with
    // that partner.
    void StartDialog(const std::string& dialog, int start, const std::string& person) override;

    // --- Rain and thunder (HallRainAndThunder.cpp) ---------------------------------------------------
    // duration seconds from progress (0..1; below 0 a delay in seconds, above 1 an end) at strength;
    // a duration of 0 or less is refused.
    void StartRain(float duration, float progress, float strength) override;
    // A running rain ends soon.
    void FinishRain() override;
    bool IsRain() override { return rainOn; }
    // The dog eats the bone while it lies on the floor; a fast finish of the dog pauses the eating.
    bool HasBone() const override { return bone != nullptr; }
    bool DogOnScene() const override;
    void PauseBone() override;
    float GetRainProgress() override { return rainProgress; }
    float GetRainSpeed() override { return rainSpeed; }
    // The strength the rain was started with, not the eased darkening.
    float GetRainStrength() override { return rainTargetStrength; }
    void UpdateRain(float dt);
    // The darkening and the lightning over the drawn room.
    void DrawRainOverlay();

    // --- The scene editor (HallEditor.cpp, Estate/SceneEditor.h) ---------------------------------------
    // No B key; the digit keys only change the purchase's state.
    void EditorKeyPress(int key);
    void DrawEditorOverlay();

    // --- Walk positions and lanterns (HallPositions.cpp) --------------------------------------------
    // "Hall_Positions.xml" ("Premium\Hall_Positions.xml" in the premium edition) into `positions`;
    // an unreadable file leaves them as they were.
    void LoadPositions();
    HallWalkPoint GetHallPosition(const std::string& positionName, const std::string& pointsName) override;
    GUI::Widget* DialogOwner() override { return this; }
    // Sends "Shift" with the lanterns' points of the balustrade's look to the lanterns 1, 3, 4 and 6
    // ("now": they jump when the lanterns themselves were bought); nothing while none is bought.
    void SetupLanterns(const std::string& purchaseName);
    bool IsLanternOn(const std::string& lanternName) override;
    std::map<std::string, HallPosition> positions;

    // --- The developer keys and reloads (HallKeys.cpp) ----------------------------------------------
    void KeyPress(const Message& message);
    // The purchases file read again into the hall; false when it cannot be read.
    bool ReloadPurchases();
    // The last shown story step of the collector is forgotten and the hall reloaded; false only
    // when that reload could not read its file.
    bool StepStoryBack();

    // --- Fields, in their fixed order (those of later work are left out until it arrives) ---------
    int rainSoundHandle = -1;
    int mode = 0;   // 0 normal, 1 design, 2 quest
    IPoint lastMousePos = IPoint(-1, -1);
    bool previewTextureOn = false;
    int previewVariant = -1;
    float previewTimer = 0.0f;
    std::map<std::string, NewPurchaseInfo> lanternPoints;
    std::map<std::string, std::vector<Piece>> newPurchases;
    std::vector<std::string> newPurchaseNames;
    int endGameState = 0;
    std::vector<std::string> endGameObjects;
    std::vector<std::string> afterEndGameObjects;
    float endGameTimer = 0.0f;
    SceneObjectMap objects;
    std::vector<ScenePurchase> purchases;
    Piece chosenPiece {-1, -1};
    Piece hoveredPiece {-1, -1};
    int designPurchase = -1;
    int hoveredPurchase = -1;
    int lastHoveredPurchase = -1;
    int savedPurchaseState = -1;
    int previousPurchaseState = -1;
    float dogNameTimer = 0.0f;
    std::string designHoverName;
    std::string hoverName;
    float highlightTime = 0.0f;
    float characterAlpha = 1.0f;
    std::vector<FlightPathSet> birdPaths;
    float idleTime = 0.0f;
    BirdFlock birdFlock;
    std::vector<GardenObject*> leaves;   // not owned
    std::vector<GardenObject*> cages;    // not owned
    bool rainOn = false;
    int editorMode = 0;
    std::vector<GardenObject*> editorSelection;
    GardenObject* editorHover = nullptr;
    Render::Texture* ssLogoGame = nullptr;      // the resource manager's
    Render::Texture* ssLogoCompany = nullptr;   // the resource manager's
    bool dragging = false;
    float dragOrigin[2] = {0.0f, 0.0f};
    bool helpMode = false;
    bool charactersPaused = false;
    AmbientSoundSet ambientSounds;
    std::vector<std::unique_ptr<GardenObject>> temporaryObjects;
    GardenObject* stick = nullptr;   // owned while set
    PersController persController;
    GardenObject* bone = nullptr;    // owned while set
    // The dog's bone: a new one at its place (an old one goes first), and whether its update runs.
    void PutDownBone();
    bool boneUpdating = false;
    // Rain and thunder.
    SplinePath<float> flashCurve;
    bool thunderPending = false;
    float thunderDelay = 0.0f;
    float rainProgress = 0.0f;
    float rainSpeed = 0.0f;
    float rainStrength = 0.0f;
    float rainTargetStrength = 0.0f;

private:
    using Row = void (*)(Hall&, const Message&);
    using Rows = std::map<std::string, Row>;
    // The two groups of the message protocol: group A is tested first; group B after every object
    // has had the message (while the editor is off).
    static const Rows& groupA();
    static const Rows& groupB();
    static bool fallsThrough(const std::string& name);
    static void addDialogueRows(Rows& rows);
    static void addObjectRows(Rows& rows);
    static void addEndGameRows(Rows& rows);

    // The player whose progress the purchase states were last loaded from: a save for another
    // player would write this player's room over theirs.
    const PlayerInfo* loadedPlayer = nullptr;

    // "Premium\Hall_Purchases.xml" in the premium edition, else "Hall_Purchases.xml".
    static std::string purchasesFile();
    void readPurchasesFile();
    // The butler's settings read anew, then his binding to the hall's objects.
    void bindButler();
    void placeObject(const rapidxml::xml_node<char>& element, bool replace);
    void closeInterruptedQuests();
    void readLanternPoints();
    void applyProgress();
    void applyBoughtState(ScenePurchase& purchase);
    GardenObject* object(const std::string& name) const { return findSceneObject(objects, name); }
    // The shared editor over this hall's fields.
    SceneEditor editor();
    // The preview rule of the design purchase.
    bool previewed(int index) const { return index == designPurchase && previewTextureOn; }
    bool pieceHasNoPart(const Piece& piece) const { return piece.first == -1 || piece.second == -1; }
    // The name of the object at `piece` of the variant's list; empty when there is none.
    std::string pieceObjectName(const ScenePurchase& purchase, int variant, int piece) const;
    const std::vector<Piece>* piecesOf(const ScenePurchase& purchase) const;
    // A piece's variant, the preview put in when it applies (without the furniture rule).
    int pieceVariant(int index, const Piece& piece) const;
    void updatePurchaseObjects(float dt);
    void updateCharacterFade(float dt);
    // The bone's update; an eaten bone is deleted after it.
    void updateBone(float dt);
    void updateEndGame(float dt);
    void updateDeveloperKeys();
    void updateNamedObjects(const std::vector<std::string>& names, float dt);
    void exitScreensaver(const char* logLine);
    void clickByHoverName(const IPoint& pos);
    // Every drawn object, in name order.
    std::vector<GardenObject*> drawnObjects() const;
    void addNamed(std::vector<GardenObject*>& list, const std::string& name) const;
    void addNamedList(std::vector<GardenObject*>& list, const std::vector<std::string>& names) const;
    void addArmchair(std::vector<GardenObject*>& list) const;
    void addEndGameLists(std::vector<GardenObject*>& list) const;
    void addPurchaseObjectsForDrawing(std::vector<GardenObject*>& list, std::vector<std::string>& highlight);
    void addCharactersAndCarried(std::vector<GardenObject*>& list) const;
    void addQuestItems(std::vector<GardenObject*>& list) const;
    void addBirds(std::vector<GardenObject*>& list);
    void findHover(const std::vector<GardenObject*>& list);
    void drawList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight);
    void findDesignHover(const std::vector<GardenObject*>& list);
    bool mayChooseInDesign(const GardenObject& candidate) const;
    void notifyCharacters(const Message& notice);
    // Sending: a missing object is logged once and skipped; every object gets the message in name
    // order (a copy of the list, so that an object may change the map).
    void sendTo(const std::string& name, const Message& message);
    void forwardToAll(const Message& message);
    static void sendToShop(const char* widget, const Message& message);
    // The buying and design messages (HallBuying.cpp).
    void beginDesign(int index);
    void endDesignWithoutBuying();
    void previewVariantOf(const std::string& data);
    void sell();
    void buy(const std::string& data);
    void buyPieces(ScenePurchase& purchase, int state);
    void startAppearance(ScenePurchase& purchase, int state, bool firstPurchase);
    void afterBuying(ScenePurchase& purchase, int state, bool firstPurchase);
    void setPieceVariant(std::vector<Piece>& pieces, int piece, int variant) const;
    void clearDesign();
    void placeArmchairAtHome();
    // The coupled furniture pieces that go with a chosen one (1 brings 2; 3 brings 4 and 5).
    std::vector<int> coupledPieces(int chosen) const;
    void deleteOwnedExtras();
    // Rain and thunder (HallRainAndThunder.cpp).
    void newFlashCurve(float peak);
    void startRainSound();
    void fadeRainSound(float seconds);
    void sendToRain(const char* publisher);
    void updateRainVolume();
    void updateThunder(float dt);
};

// The hall that exists, or null.
Hall* currentHall();
