#pragma once
// The outdoor estate scene: one widget for the life of the program, reached by the rest of the game
// through the current-garden pointer and, for the scripts, as the registered GardenScriptLink. It is
// empty until "FirstTimeLoad" builds it from "Garden_Purchases.xml": its objects (made by its own
// kinds table), its purchases, eight butterflies and a bird flock over the paths of
// "Butterfly_Bird.xml". Each purchase shows the look of the digit the scripts store for the active
// player in "GardenGardenProgress". Each frame the garden updates the shown objects, draws them
// depth-sorted, finds what is under the mouse and hands clicks to the butler, the objects
// and the script function "OnClickGarden". It also runs the fireworks of "StartSalute".
//
// While it rains (GardenRain.cpp) the garden darkens, drops fall onto the points of
// "RainPoints.xml" and the puddles of "Puddles.xml" fill. Kinds of later work stand still here until
// they arrive: the flock is loaded but neither updated nor drawn, and takes no mouse (an unseen bird
// swallowed clicks meant for what lies under it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Characters/PersController.h"
#include "Estate/AmbientSoundSet.h"
#include "Estate/BirdFlock.h"
#include "Estate/Butterfly.h"
#include "Estate/FlightPathSet.h"
#include "Estate/GardenRainLink.h"
#include "Estate/EstateObjectFactory.h"
#include "Estate/SceneObjectMap.h"
#include "Estate/ScenePurchase.h"
#include "GUI/Widget.h"
#include "math/Color.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class ParticleEffect;
class SceneEditor;
class TiXmlElement;
namespace Render {
class Texture;
}

class Garden : public GUI::Widget, public GardenScriptLink, public EstateObjectFactory, public GardenRainLink
{
public:
    explicit Garden(const std::string& name);
    // The widget factory's form: only the name is used.
    Garden(const std::string& name, const TiXmlElement* element);
    ~Garden() override;
    Garden(const Garden&) = delete;
    Garden& operator=(const Garden&) = delete;

    // --- Widget -----------------------------------------------------------------------------------
    bool MouseDown(const IPoint& pos) override;
    void MouseUp(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    void MouseWheel(int) override {}
    void Draw() override;
    void Update(float dt) override;
    // The garden's message protocol (GardenMessages.cpp).
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    // --- Objects ----------------------------------------------------------------------------------
    GardenObject* CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                               const std::string& name) override;
    void CreateObjects(const rapidxml::xml_node<char>& objectsElement);
    // The developer reload: objects replaced in place, the characters kept.
    void RecreateObjects(const rapidxml::xml_node<char>& objectsElement);
    void Init();
    // The butterfly and bird sets, the eight butterflies and the flock; nothing changes when the
    // file cannot be read.
    void LoadButterflyBird();
    // The rain's points, read afresh, and, when there are any, the fifty drops over them.
    void LoadRainPoints();
    // One puddle per "Puddle" element of "Puddles.xml".
    void LoadPuddles();
    // The named walk positions of "GardenPositions.xml" (nothing in the garden reads them yet).
    void LoadPositions();
    void UpdateVisibility();
    void DestroyGarden();
    // The free butterfly nearest to the point (squared distance below 1,000,000), or -1.
    int FindNearestButterfly(int x, int y) const;

    // --- Purchases and the saved garden (GardenPurchases.cpp) ---------------------------------------
    void LoadPurchases(const rapidxml::xml_node<char>* purchasesElement);
    int GetPurchaseState(int index) const override;
    void LoadGarden();
    void SaveGarden();
    void UpdatePurchaseFlightPaths(int state, const std::string& purchaseName);
    void ResetUnboughtFlightPaths();
    // An empty purchaseName means the design purchase.
    void ScareButterflies(bool scare, const std::string& purchaseName);
    void ScareBirds(bool scare, bool notify, const std::string& purchaseName);
    void BeginShopping();
    void EndShopping();
    void SetActivePurchase(int index);
    void ChangeTexOfPurchase(int variant);
    void SetDisActivePurchase();
    int GetRandomGoodPurchase() override;
    int GetRandomVeryGoodPurchase() override;
    int GetRandomBadPurchase() override;
    int GetRandomBadPurchaseFrom4() override;

    // --- Rain and thunder (GardenRain.cpp) ----------------------------------------------------------
    bool IsRain() override { return rainOn; }
    // Raining and stronger than 0.2.
    bool IsPowerRain() override;
    float GetRainIntensity() override { return rainIntensity; }
    // A rain of `duration` seconds from `progress` (0 to 1; below 0 a wait in seconds) easing to
    // `strength`; a running rain only takes the new strength and pace. A duration of 0 or less is
    // ignored.
    void StartRain(float duration, float progress, float strength) override;
    // The running rain fades out within a second.
    void FinishRain() override;
    void UpdateRain(float dt);
    // The darkening, the rain layers and the lightning over the scene.
    void DrawRain(float intensity);
    // How many drops the rain's intensity shows (at most fifty).
    int ShownDropCount() const;

    // --- Fireworks (GardenFireworks.cpp) -------------------------------------------------------------
    void StartSalute();
    void KillSalute();
    void UpdateFireworks(float dt);
    void DrawFireworks();

    // --- Drawing (GardenDrawing.cpp) -----------------------------------------------------------------
    void DrawObjects();
    // The scene editor's marks of the selection and the hover (Estate/SceneEditor.h).
    void DrawEditorOverlay();
    // The editor's writer: the objects and purchases back into "Garden_Purchases.xml", in the
    // developer data folder.
    void SavePurchasesXml();

    // --- Input ---------------------------------------------------------------------------------------
    void ClickObjects(const IPoint& pos);
    void MouseUpObjects(const IPoint& pos);
    void MouseMoveObjects(const IPoint& pos);
    void KeyPress(const Message& message);
    void EditorKeyPress(int key);

    void UpdateSwanFood(float dt);

    // --- Fields -------------------------------------------------------------------------------------
    IPoint lastMousePos = IPoint(-1, -1);
    float idleTime = 0.0f;
    SceneObjectMap objects;
    std::vector<ScenePurchase> purchases;
    int designPurchase = -1;
    int savedPurchaseState = -1;
    int previousPurchaseState = -1;
    bool previewTextureOn = false;
    int previewVariant = -1;
    std::string hoverName;
    float highlightTime = 0.0f;
    std::vector<FlightPathSet> butterflyPaths;
    std::vector<FlightPathSet> birdPaths;
    std::vector<Butterfly> butterflies;
    int activeButterflies = 5;
    BirdFlock birdFlock;
    std::vector<GardenObject*> leaves;   // not owned
    std::vector<GardenObject*> cages;    // not owned
    float rainClock = 0.0f;
    Render::Texture* rainTexture = nullptr;     // the resource manager's
    Render::Texture* ssLogoGame = nullptr;      // the resource manager's
    Render::Texture* ssLogoCompany = nullptr;   // the resource manager's
    int puddleCount = 0;
    std::vector<IPoint> rainPoints;
    bool rainOn = false;
    float rainProgress = 0.0f;
    float rainSpeed = 0.0f;
    float rainTargetStrength = 0.0f;
    float rainStrength = 0.0f;
    float rainIntensity = 0.0f;
    int rainSoundHandle = -1;
    bool flashOn = false;
    float flashTime = 0.0f;
    float flashDuration = 0.0f;
    float nextFlashTime = 20.0f;
    SplinePath<float> flashCurve;
    bool thunderPending = false;
    float thunderDelay = 0.0f;
    bool fireworksOn = false;
    float fireworksTime = 0.0f;
    float launchTimer = 0.0f;
    std::vector<Color> fireworksColours;
    std::vector<std::unique_ptr<ParticleEffect>> fireworkEffects;
    std::vector<float> fireworkScales;
    std::vector<Color> fireworkColours;
    std::vector<FPoint> fireworkPlaces;   // where each live rocket was launched
    int editorMode = 0;
    int questMode = 0;
    std::vector<GardenObject*> editorSelection;
    GardenObject* editorHover = nullptr;
    float dragOrigin[2] = {0.0f, 0.0f};
    bool dragging = false;
    AmbientSoundSet ambientSounds;
    std::vector<std::unique_ptr<GardenObject>> temporaryObjects;
    std::unique_ptr<GardenObject> stick;
    // Never loaded: it stays idle and the dialogue reports passed to it change nothing.
    PersController persController;
    // A named walk position: its variants by number, each a list of (x, y, arrow).
    struct WalkPoint
    {
        int x = 0;
        int y = 0;
        int arrow = -1;
    };
    std::map<std::string, std::map<int, std::vector<WalkPoint>>> positions;

private:
    using Row = void (*)(Garden&, const Message&);
    using Rows = std::map<std::string, Row>;
    // Group A is tested first; a message it does not know goes to every object while the editor is
    // off, then group B is tested; the garden has no final forward.
    static const Rows& groupA();
    static const Rows& groupB();
    static void addCharacterRows(Rows& rows);
    static void addSceneRows(Rows& rows);

    GardenObject* object(const std::string& name) const { return findSceneObject(objects, name); }
    // The shared editor over this garden's fields.
    SceneEditor editor();
    bool previewed(int index) const { return index == designPurchase && previewTextureOn; }
    // The specimen a purchase shows now (the preview's for the design purchase), or null.
    const Specimen* shownSpecimen(int index) const;
    const std::string& designPurchaseName() const;
    int activeButterflyCount() const;
    void restartButterflies(int from, int to);
    void applyProgressDigit(ScenePurchase& purchase, int digit);
    std::vector<GardenObject*> drawnObjects() const;
    void addPurchaseObjectsForDrawing(std::vector<GardenObject*>& list, std::vector<std::string>& highlight) const;
    void addCharacterAndQuestItems(std::vector<GardenObject*>& list, bool forVisibility) const;
    void findHover(const std::vector<GardenObject*>& list);
    void drawList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight);
    void drawScreensaverLogos();
    void launchRocket();
    // The rain (GardenRain.cpp).
    void startRainSound();
    void fadeRainSound(float seconds);
    void setRainVolume();
    void updateFlash(float dt);
    void startFlash();
    void drawRainDarkening(float shade);
    void drawRainLayers(float layers);
    void drawFlash();
    // The drops shown now, then every puddle, by index (missing ones skipped).
    std::vector<GardenObject*> shownDrops() const;
    std::vector<GardenObject*> puddles() const;
    // 1 + the index of a random qualifying purchase among the first `limit` that qualify; 0 for none.
    int randomPurchase(const char* key, bool (*qualifies)(int index, const ScenePurchase& purchase),
                       std::size_t limit = static_cast<std::size_t>(-1)) const;
    // The objects of the phone's and the swing's looks.
    std::string phoneName() const;
    std::string swingName() const;
    // Sending: a missing object is logged once and skipped.
    void sendTo(const std::string& name, const Message& message);
    void forwardToAll(const Message& message);
    static void sendToShop(const Message& message);
};

// The garden that exists, or null.
Garden* currentGarden();
