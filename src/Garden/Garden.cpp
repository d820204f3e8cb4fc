/*
 * Builds the outdoor scene from its XML files, runs its updates and passes mouse input to its
 * objects. Init makes the objects first, because purchases, characters, the flock and the
 * visibility pass look them up by name or hold pointers to them. The map owns the objects, while
 * the leaves, cages and editor lists only point into it and must be emptied before objects are
 * replaced. Purchases name the objects of their current look: UpdateVisibility sets the drawn
 * flags from these names, and mouse handling then works on the drawn objects.
 */
#include "Garden/Garden.h"

#include <rapidxml.hpp>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/GardenObject.h"
#include "Estate/SceneEditor.h"
#include "Estate/SceneRoutines.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Garden/GardenObjectTypes.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Render/Texture.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

// Main thread only, as the garden itself.
Garden* gardenNow = nullptr;

// Eight butterflies are made, but only the first three take part after a load; activeButterflies
// decides how many are shown, updated and given the mouse.
constexpr int kButterflyCount = 8;
constexpr int kLoadedButterflies = 3;

// A texture address mode other than clamping (1) wraps.
constexpr int kWrapAddressing = 0;

// The butterfly search reaches no farther than 1000 units.
constexpr long long kButterflyReach = 1000000;

// Each garden copies these into its own fireworksColours when it is constructed.
const Color kFireworksPalette[] = {
    Color(255, 255, 255, 255), Color(232, 179, 65, 255), Color(98, 236, 23, 255),  Color(68, 226, 255, 255),
    Color(255, 96, 219, 255),  Color(70, 217, 249, 255), Color(255, 253, 229, 255), Color(255, 247, 105, 255),
    Color(255, 95, 61, 255),   Color(236, 83, 153, 255), Color(106, 217, 87, 255), Color(44, 110, 213, 255),
    Color(40, 202, 204, 255)};

// The flight-path sets of one group of "Butterfly_Bird.xml", sorted by their numbers.
std::vector<FlightPathSet> readGardenPathSets(const rapidxml::xml_node<char>* group, const char* groupName)
{
    // A null group, one missing from the file, gives an empty list.
    std::vector<FlightPathSet> sets;
    for (const rapidxml::xml_node<char>* points = group ? group->first_node("Points") : nullptr; points;
         points = points->next_sibling("Points")) {
        sets.emplace_back();
        sets.back().Load(*points);
    }
    SortFlightPathSets(sets, groupName);
    return sets;
}

} // namespace

Garden* currentGarden() { return gardenNow; }

Garden::Garden(const std::string& name, const TiXmlElement*) : Garden(name) {}

Garden::Garden(const std::string& name) : GUI::Widget(name)
{
    fireworksColours.assign(std::begin(kFireworksPalette), std::end(kFireworksPalette));
    // The rain layers scroll the picture far beyond its edges: it wraps.
    if ((rainTexture = getSceneTexture("#Rain")))
        rainTexture->setAddressMode(kWrapAddressing);
    // A newly made garden takes over the global pointer and both links, even if an older one still
    // exists.
    gardenNow = this;
    setGardenScriptLink(this);
    setGardenRainLink(this);
    ambientSounds.Load("GardenSounds.txt");
}

Garden::~Garden()
{
    // Each registration is withdrawn only if it still names this garden, so destroying an older
    // one does not unhook its successor.
    if (gardenNow == this)
        gardenNow = nullptr;
    if (&gardenScriptLink() == this)
        setGardenScriptLink(nullptr);
    if (&gardenRainLink() == this)
        setGardenRainLink(nullptr);
    // -1 means that no rain sound was started.
    if (rainSoundHandle != -1)
        sceneSounds().StopSample(rainSoundHandle);
    // The recorded butler and dog are deleted with the objects below, so the record is emptied
    // first.
    ScriptCharacters::RecordGardenCharacters(nullptr, nullptr);
    KillSalute();
    temporaryObjects.clear();
    stick.reset();
    // Butterflies are held by value in their own vector, not in the object map, so the loop below
    // does not touch them.
    butterflies.clear();
    for (auto& entry : objects)
        delete entry.second;
    objects.clear();
}

// --- Objects ---------------------------------------------------------------------------------------

GardenObject* Garden::CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                                   const std::string& name)
{
    // An unknown type has no maker and yields null.
    const SceneObjectMaker maker = gardenObjectKinds().Find(type);
    if (!maker)
        return nullptr;
    GardenObject* made = maker(element, name);
    // The two lists are remembered for the bird flock, which receives them in LoadButterflyBird.
    if (type == "Leaves" && made)
        leaves.push_back(made);
    if (type == "Cage" && made) {
        cages.push_back(made);
        // The front is added to the same map as the cage; RecreateObjects removes the fronts again
        // through the cages list.
        AddCageFront(objects, name, *made, gardenObjectKinds().CageFront());
    }
    return made;
}

void Garden::CreateObjects(const rapidxml::xml_node<char>& objectsElement)
{
    // Children are made by the current hall's factory, by the garden's own while there is no hall.
    OwnerFactoryScope lending(*this);
    // CreateObject appends to both lists, so they start empty.
    cages.clear();
    leaves.clear();
    for (const rapidxml::xml_node<char>* element = objectsElement.first_node(); element;
         element = element->next_sibling())
        if (element->type() == rapidxml::node_element)
            PlaceSceneObject(*this, objects, *element, false, "Garden");
    editorHover = nullptr;
}

void Garden::RecreateObjects(const rapidxml::xml_node<char>& objectsElement)
{
    OwnerFactoryScope lending(*this);
    // Reads the cages list, so it has to run before that list is cleared.
    DeleteCageFronts(objects, cages);
    cages.clear();
    leaves.clear();
    // Selection and hover may point at objects that are about to be replaced.
    editorSelection.clear();
    editorHover = nullptr;
    ReplaceSceneObjects(*this, objects, objectsElement, "Garden");
}

// Without a readable file the garden stays as it was. The order matters: the objects come first,
// the flock needs the leaves and cages found among them, and the characters are recorded before
// the saved garden is loaded.
void Garden::Init()
{
    Xml::ReadOnlyDocument document;
    // A developer's run reads the editor's saved copy first.
    if (!document.load(DevDataReadPath("Garden_Purchases.xml")) || !document.root())
        return;
    const rapidxml::xml_node<char>& root = *document.root();
    if (const rapidxml::xml_node<char>* objectsElement = root.first_node("Objects"))
        CreateObjects(*objectsElement);
    LoadPurchases(root.first_node("Purchases"));
    LoadButterflyBird();
    LoadRainPoints();
    LoadPuddles();
    // The cast gives null both for a missing object and for one of another class, and null is
    // recorded then.
    auto* butler = dynamic_cast<LittlePeople*>(object("LittlePeople"));
    auto* dog = dynamic_cast<Dog*>(object("Dog"));
    ScriptCharacters::RecordGardenCharacters(butler, dog);
    if (butler)
        butler->LoadSettings();
    // Looked up again as a plain object, so the binding does not depend on the cast above.
    if (GardenObject* butlerObject = object("LittlePeople"))
        butlerObject->BindSceneObjects(objects);
    LoadGarden();
    LoadPositions();
}

void Garden::LoadButterflyBird()
{
    Xml::ReadOnlyDocument document;
    if (!document.load("Butterfly_Bird.xml") || !document.root())
        return;
    const rapidxml::xml_node<char>* birdsElement = document.root()->first_node("Birds");
    // The butterflies point into butterflyPaths: they go before their sets are replaced.
    butterflies.clear();
    butterflyPaths = readGardenPathSets(document.root()->first_node("Butterfly"), "Butterfly");
    birdPaths = readGardenPathSets(birdsElement, "Birds");
    // Room for all eight at once, so adding them does not move those already made.
    butterflies.reserve(kButterflyCount);
    for (int i = 0; i < kButterflyCount; ++i)
        butterflies.emplace_back("Butterfly", butterflyPaths, false);
    activeButterflies = kLoadedButterflies;
    // Only the active ones, indices 0 to 2, are restarted.
    restartButterflies(0, kLoadedButterflies);
    if (birdsElement)
        birdFlock.Load(*birdsElement, birdPaths, leaves, cages);
    else
        birdFlock.birds.clear();
}

// Covers `from` up to but not including `to`, cut off at the number of butterflies; `from` must
// not be negative.
void Garden::restartButterflies(int from, int to)
{
    for (int i = from; i < to && i < static_cast<int>(butterflies.size()); ++i)
        butterflies[static_cast<std::size_t>(i)].Restart();
}

// Keeps the wanted count within what exists: the initial 5 gives 0 while no butterflies are
// loaded, and a negative count gives 0 too.
int Garden::activeButterflyCount() const
{
    return std::min(std::max(activeButterflies, 0), static_cast<int>(butterflies.size()));
}

void Garden::LoadPositions()
{
    // Emptied before the file is opened, so an unreadable file leaves no positions.
    positions.clear();
    Xml::ReadOnlyDocument document;
    if (!document.load("GardenPositions.xml") || !document.root())
        return;
    for (const rapidxml::xml_node<char>* position = document.root()->first_node("Position"); position;
         position = position->next_sibling("Position")) {
        // The lookup creates a missing entry and finds an existing one, so elements repeating a
        // name and number add their points to the same list.
        auto& variants = positions[Xml::getStringAttribute(position, "name")];
        for (const rapidxml::xml_node<char>* variant = position->first_node("Variant"); variant;
             variant = variant->next_sibling("Variant")) {
            std::vector<WalkPoint>& points = variants[Xml::getIntAttribute(variant, "num")];
            for (const rapidxml::xml_node<char>* point = variant->first_node("Point"); point;
                 point = point->next_sibling("Point"))
                points.push_back({Xml::getIntAttribute(point, "x"), Xml::getIntAttribute(point, "y"),
                                  Xml::getIntAttribute(point, "arrow", -1)});
        }
    }
}

// Works in two passes: everything in the map is hidden, then the wanted objects are gathered and
// shown. Hiding first removes the looks a purchase no longer has.
void Garden::UpdateVisibility()
{
    for (auto& entry : objects)
        entry.second->SetDrawn(false);
    std::vector<GardenObject*> shown;
    // Uses the purchase's own state, not shownSpecimen, so a look that is only previewed does not
    // count here. Names without an object are skipped.
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i)
        if (const Specimen* specimen = specimenAt(purchases[static_cast<std::size_t>(i)], purchases[static_cast<std::size_t>(i)].state))
            for (const std::string& name : *specimen)
                if (GardenObject* named = object(name))
                    shown.push_back(named);
    addCharacterAndQuestItems(shown, true);
    for (GardenObject* drop : shownDrops())
        shown.push_back(drop);
    for (GardenObject* puddle : puddles())
        shown.push_back(puddle);
    for (int i = 0; i < activeButterflyCount(); ++i)
        shown.push_back(&butterflies[static_cast<std::size_t>(i)]);
    for (GardenObject* each : shown)
        each->SetDrawn(true);
}

// Brings the scene to rest without deleting its objects: sounds are stopped before their samples
// are released, and visibility is worked out last, after the messages have had their effect.
void Garden::DestroyGarden()
{
    ambientSounds.StopAll();
    ambientSounds.ReleaseSamples();
    sendToShop(Message("ClearShop"));
    AcceptMessage(Message("ClearPuddle"));
    sendTo("LittlePeople", Message("ResetDialog"));
    UpdateVisibility();
}

// Compares squared distances, which needs no root, and in long long, where large coordinates do
// not overflow. An offset of (600, 800) gives 360000 + 640000 = 1000000, which is not below the
// limit, so that butterfly is out of reach. At equal distance the lower index wins. Butterflies
// beyond the active count are searched too.
int Garden::FindNearestButterfly(int x, int y) const
{
    int nearest = -1;
    long long best = kButterflyReach;
    for (int i = 0; i < static_cast<int>(butterflies.size()); ++i) {
        const Butterfly& butterfly = butterflies[static_cast<std::size_t>(i)];
        if (butterfly.held)
            continue;
        const long long dx = static_cast<long long>(butterfly.x) - x;
        const long long dy = static_cast<long long>(butterfly.y) - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = i;
        }
    }
    return nearest;
}

// --- Per-frame update ------------------------------------------------------------------------------

void Garden::UpdateSwanFood(float dt)
{
    for (auto it = temporaryObjects.begin(); it != temporaryObjects.end();) {
        (*it)->Update(dt);
        // Erasing destroys the finished object and returns the next position, so no element is
        // skipped.
        it = (*it)->IsFinished() ? temporaryObjects.erase(it) : it + 1;
    }
}

void Garden::Update(float dt)
{
    rainClock += dt;
    idleTime += dt;
    if (Core::InputState::isKeyDown('Q') && Quest::runningQuest())
        questScriptLink().FinishQuest();
    UpdateRain(dt);
    UpdateFireworks(dt);
    UpdateSwanFood(dt);
    if (stick)
        stick->Update(dt);
    for (GardenObject* drop : shownDrops())
        drop->Update(dt);
    for (GardenObject* puddle : puddles())
        puddle->Update(dt);
    // Goes through shownSpecimen, so the design purchase updates its previewed look while a
    // preview is on.
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i)
        if (const Specimen* specimen = shownSpecimen(i))
            for (const std::string& name : *specimen)
                if (GardenObject* named = object(name))
                    named->Update(dt);
    highlightTime += dt;
    ambientSounds.Update(dt);
    for (int i = 0; i < activeButterflyCount(); ++i)
        butterflies[static_cast<std::size_t>(i)].Update(dt);
    if (GardenObject* butler = object("LittlePeople"))
        butler->Update(dt);
}

// --- Mouse -----------------------------------------------------------------------------------------

bool Garden::MouseDown(const IPoint& pos)
{
    // Hands over two callbacks, one for a click on the scene and one that saves the purchases,
    // together with the editor mode and the editor.
    return PressEstateScene(pos, "Garden Mouse Down", editorMode, editor(), [&] { ClickObjects(pos); },
                            [this] { SavePurchasesXml(); });
}

void Garden::ClickObjects(const IPoint& pos)
{
    // The butler's own click and his phone dialogue arrive with the walking characters. The flock is
    // not drawn here, so a bird no one sees never takes the click.
    if (hoverName.empty()) {
        // With nothing hovered, every drawn object gets the press and decides for itself. The list
        // is a copy, so handlers may change drawn flags while the loop runs.
        for (GardenObject* drawn : drawnObjects())
            drawn->MouseDown(pos);
    } else if (hoverName == "LittlePeople" || hoverName == "Dog") {
        // A press on either character reaches both, the dog first.
        for (const char* name : {"Dog", "LittlePeople"})
            if (GardenObject* character = object(name))
                character->MouseDown(pos);
    } else if (GardenObject* hovered = object(hoverName)) {
        // The hovered object takes its own press, as in the hall: the fountain's and the pond's water
        // are hovered exactly where they can be clicked, and would never hear a click otherwise.
        hovered->MouseDown(pos);
    }
    // Runs after the objects have had the press, in all cases; the name is empty when nothing was
    // hovered.
    CallLuaFunctionWithString("OnClickGarden", hoverName);
}

void Garden::MouseUp(const IPoint& pos)
{
    // A drag ends in any mode, but objects hear of the release only while the editor is off.
    dragging = false;
    if (editorMode == 0)
        MouseUpObjects(pos);
}

// The last argument is true while there is no rain stronger than 0.2.
void Garden::MouseUpObjects(const IPoint& pos) { MouseUpSceneObjects(objects, pos, !IsPowerRain()); }

void Garden::MouseMove(const IPoint& pos)
{
    // During the screensaver objects receive no moves; the move is only tested for ending it,
    // using the previous position and the idle time.
    if (gameInfo.IsScreenSaver()) {
        if (IsScreensaverExitMove(lastMousePos, pos, idleTime))
            ExitScreensaver("Garden Mouse Move");
    } else if (editorMode == 0) {
        MouseMoveObjects(pos);
    } else {
        editor().MouseMove(pos);
    }
    // Both are set last, because the screensaver test above needs their old values.
    lastMousePos = pos;
    idleTime = 0.0f;
}

void Garden::MouseMoveObjects(const IPoint& pos)
{
    for (GardenObject* drawn : drawnObjects())
        drawn->MouseMove(pos);
    // The active butterflies are not in the object map, so drawnObjects() does not include them.
    for (int i = 0; i < activeButterflyCount(); ++i)
        butterflies[static_cast<std::size_t>(i)].MouseMove(pos);
}

// Builds a new list on each call; its pointers are not owned and hold only until the objects are
// replaced or deleted.
std::vector<GardenObject*> Garden::drawnObjects() const { return DrawnSceneObjects(objects); }
