/*
 * Builds the room from the purchases file, keeps it running frame by frame and turns mouse input
 * into object presses and script calls. The constructor publishes the hall through several global
 * links, loads the objects, and then binds the characters to them, so its order matters. Update
 * advances timers, the end-of-game steps, the bone, the purchased objects and the characters, with
 * a help stop before everything and a pause stop before the characters. A click is resolved by the
 * current mode and by the name already found under the mouse, and reaches the scripts as
 * "ClickOnObject" or "OnClickHall". The object map is the shared state: it owns its objects, while
 * the leaves, the cages and the editor's lists only point into it.
 */
#include "Hall/Hall.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Log.h"
#include "Estate/GardenKost.h"
#include "Estate/GardenObject.h"
#include "Estate/SceneEditor.h"
#include "Estate/SceneRoutines.h"
#include "Hall/HallObjectTypes.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/QuestScriptLink.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/MathUtils.h"

namespace {

// Main thread only, as the hall itself.
Hall* hallNow = nullptr;

// Interrupted quests: the flag that says one ran, and the history that closes it.
const std::pair<const char*, const char*> kQuestFlags[] = {{"Quest1IsStarted", "FirstQuest"},
                                                           {"Quest2IsStarted", "SecondQuest"},
                                                           {"Quest3IsStarted", "ThirdQuest"},
                                                           {"Quest4IsStarted", "FourthQuest"}};

// Where the hall puts the dog's bone down.
const FPoint kBonePlace(482.0f, 310.0f);

// The cast keeps a character above 127 from becoming a negative number where char is signed.
bool keyDown(char key) { return Core::InputState::isKeyDown(static_cast<unsigned char>(key)); }

} // namespace

Hall* currentHall() { return hallNow; }

Hall::Hall(const std::string& name, const TiXmlElement*) : Hall(name) {}

Hall::Hall(const std::string& name) : GUI::Widget(name)
{
    if (!gameInfo.IsScreenSaver())
        Quest::LoadGlobalItems("GameQuests.xml");
    // The estate's scripts reach the quests from now on.
    Quest::RegisterScriptLink();
    // Published before the loading below, so that code reached from the loading already finds this
    // hall.
    hallNow = this;
    setCharacterHall(this);
    setHallScriptLink(this);
    setHallObjectFactory(this);
    gameInfo.setHall(this);
    ambientSounds.Load("HallWay.txt");
    LoadNewPurchases();
    LoadEndGameObjects();
    // Fills the object map, so it has to run before the butler's binding and the two lookups that
    // follow.
    readPurchasesFile();
    bindButler();
    // Either pointer is null when the object is missing or of another type, for instance after an
    // unreadable purchases file; null is then what gets recorded and handed to the controller.
    auto* butler = dynamic_cast<LittlePeople*>(object("LittlePeople"));
    auto* dog = dynamic_cast<Dog*>(object("Dog"));
    ScriptCharacters::RecordHallCharacters(butler, dog);
    persController.Load(butler, dog);
    LoadHall();
    LoadPositions();
    SetupLanterns("Lantern");
    newFlashCurve(0.3f);
    closeInterruptedQuests();
}

Hall::~Hall()
{
    // Each of these links is cleared only while it still points here, so a hall that has since
    // taken the link over keeps it.
    if (hallNow == this)
        hallNow = nullptr;
    if (characterHall() == this)
        setCharacterHall(nullptr);
    if (&hallScriptLink() == this)
        setHallScriptLink(nullptr);
    if (hallObjectFactory() == this)
        setHallObjectFactory(nullptr);
    gameInfo.setHall(nullptr);
    ScriptCharacters::RecordHallCharacters(nullptr, nullptr);
    temporaryObjects.clear();
    deleteOwnedExtras();
    // The map is the owner. Leaves and cages hold further pointers to objects made for it and must
    // not be deleted on their own.
    for (auto& entry : objects)
        delete entry.second;
    objects.clear();
}

void Hall::deleteOwnedExtras()
{
    // Deleting null does nothing and both pointers are reset, so this may run with either one
    // unset, or twice.
    delete stick;
    stick = nullptr;
    delete bone;
    bone = nullptr;
}

std::string Hall::purchasesFile()
{
    return gameInfo.PremiumMode() ? "Premium\\Hall_Purchases.xml" : "Hall_Purchases.xml";
}

void Hall::readPurchasesFile()
{
    const std::string file = purchasesFile();
    // The parsed nodes belong to this local document, so nothing may keep a node reference after
    // the function returns.
    Xml::ReadOnlyDocument document;
    // A developer's run reads the editor's saved copy first.
    if (!document.load(DevDataReadPath(file)) || !document.root()) {
        // The early return also skips the purchases and the birds; construction goes on with what
        // is there.
        logMessage("Hall: \"" + file + "\" could not be read; the hall is empty");
        return;
    }
    const rapidxml::xml_node<char>& root = *document.root();
    if (const rapidxml::xml_node<char>* objectsElement = root.first_node("Objects"))
        CreateObjects(*objectsElement);
    // A file without "Purchases" passes null here.
    LoadPurchases(root.first_node("Purchases"));
    // Comes last because the flock is given the leaves and cages that creating the objects has
    // collected.
    LoadButterflyBird();
}

void Hall::LoadButterflyBird()
{
    const std::string file = gameInfo.PremiumMode() ? "Premium/Butterfly_Bird.xml" : "Butterfly_Bird.xml";
    Xml::ReadOnlyDocument document;
    if (!document.load(file) || !document.root())
        return;
    const rapidxml::xml_node<char>* birdsElement = document.root()->first_node("Birds");
    // Cleared only after the file has been read, so a failed read keeps the old paths and a reload
    // does not add to them.
    birdPaths.clear();
    for (const rapidxml::xml_node<char>* points = birdsElement ? birdsElement->first_node("Points") : nullptr; points;
         points = points->next_sibling("Points")) {
        birdPaths.emplace_back();
        birdPaths.back().Load(*points);
    }
    // The sets are sorted before the flock receives them. Without a "Birds" element the list is
    // empty here and the flock is emptied below.
    SortFlightPathSets(birdPaths, "Birds");
    if (birdsElement)
        birdFlock.Load(*birdsElement, birdPaths, leaves, cages);
    else
        birdFlock.birds.clear();
}

void Hall::closeInterruptedQuests()
{
    // A flag still set at start-up means the quest was left midway. Its history is marked as
    // shown, the quest name emptied and the flag dropped, so the next start does not close it
    // again. "FirstQuest" is also the history that DogOnScene asks about.
    for (const auto& [flag, history] : kQuestFlags) {
        if (!gameInfo.getBool(flag))
            continue;
        gameInfo.SetShowHistory(history);
        gameInfo.setLocalString("QuestName", "");
        gameInfo.setBool(flag, false);
    }
}

// --- Objects ---------------------------------------------------------------------------------------

GardenObject* Hall::CreateObject(const std::string& type, const rapidxml::xml_node<char>& element,
                                 const std::string& name)
{
    // An unknown type gives null, and so may a maker; the lists below take only objects that were
    // really made.
    const HallObjectMaker maker = findHallObjectMaker(type);
    if (!maker)
        return nullptr;
    GardenObject* made = maker(element, name);
    // A tree's leaves that could not be made leave no empty entry for the birds to perch on.
    if (type == "Leaves" && made)
        leaves.push_back(made);
    if (type == "Cage" && made) {
        cages.push_back(made);
        // The cage's front is an extra entry in the object map with no element of its own in the
        // file, which is why RecreateObjects removes the fronts separately.
        AddCageFront(objects, name, *made, hallCageFrontMaker());
    }
    return made;
}

void Hall::placeObject(const rapidxml::xml_node<char>& element, bool replace)
{
    // The hall passes itself as the factory, so the object is made through CreateObject, which
    // also updates leaves and cages.
    PlaceSceneObject(*this, objects, element, replace, "Hall");
}

void Hall::CreateObjects(const rapidxml::xml_node<char>& objectsElement)
{
    // CreateObject appends to both lists, so they must start empty or they would keep pointers
    // from an earlier load.
    cages.clear();
    leaves.clear();
    for (const rapidxml::xml_node<char>* element = objectsElement.first_node(); element;
         element = element->next_sibling())
        if (element->type() == rapidxml::node_element)
            placeObject(*element, false);
    editorHover = nullptr;
}

void Hall::RecreateObjects(const rapidxml::xml_node<char>& objectsElement)
{
    // Must come before the clearing, since the cages list tells which fronts to delete.
    DeleteCageFronts(objects, cages);
    cages.clear();
    leaves.clear();
    // Nothing may point at an object about to be replaced.
    editorSelection.clear();
    editorHover = nullptr;
    // The characters survive the reload: a replaced dog would leave the scripts, the dialogue
    // controller and the hall's notices pointing at a deleted one.
    ReplaceSceneObjects(*this, objects, objectsElement, "Hall");
    // The butler himself is kept, but the objects he was bound to may have been replaced, so he is
    // bound again.
    bindButler();
}

void Hall::bindButler()
{
    // Does nothing when there is no butler.
    GardenObject* butler = object("LittlePeople");
    // The butler reads his settings anew before he takes the hall's objects (his broom).
    if (auto* littlePeople = dynamic_cast<LittlePeople*>(butler))
        littlePeople->LoadSettings();
    if (butler)
        butler->BindSceneObjects(objects);
}

// --- The dog's bone --------------------------------------------------------------------------------

void Hall::PutDownBone()
{
    delete bone;
    auto* made = new GardenKost(kBonePlace.x, kBonePlace.y, 0.0f);
    // The callback holds a bare pointer to the hall, so the bone must not outlive it; the
    // destructor deletes the bone for that reason.
    made->owner = [this](const Message& message) { AcceptMessage(message); };
    bone = made;
}

void Hall::PauseBone()
{
    if (bone)
        bone->AcceptMessage(Message("Pause"));
}

void Hall::updateBone(float dt)
{
    if (!bone)
        return;
    // The bone's messages can come back to the hall through its owner callback during this call,
    // when deleting it would pull the object from under its own update. The flag marks that span.
    boneUpdating = true;
    bone->Update(dt);
    boneUpdating = false;
    // An eaten bone asked for its deletion during its update; it goes now.
    if (bone->IsFinished()) {
        delete bone;
        bone = nullptr;
    }
}

void Hall::UpdateTemporaryObjects(float dt)
{
    for (auto it = temporaryObjects.begin(); it != temporaryObjects.end();) {
        (*it)->Update(dt);
        // Erasing destroys the finished object and yields the next position. An Update that added
        // to this vector would invalidate the iterator.
        it = (*it)->IsFinished() ? temporaryObjects.erase(it) : it + 1;
    }
}

// --- Per-frame update ------------------------------------------------------------------------------

void Hall::Update(float dt)
{
    // Help stops everything, timers included, whereas paused characters stop only the last part of
    // this method.
    if (helpMode)
        return;
    // Zero means off. The countdown runs only while positive, so the crossing is seen once: 0.05
    // with a dt of 0.1 becomes -0.05 and fires, and the next frame fails the first test. The dog's
    // name timer works the same way.
    if (previewTimer > 0.0f && (previewTimer -= dt) <= 0.0f) {
        previewTextureOn = false;
        previewVariant = -1;
    }
    if (dogNameTimer > 0.0f && (dogNameTimer -= dt) <= 0.0f)
        Core::MessageManagerImpl::putMessage(Message("PushDogName"));
    updateDeveloperKeys();
    idleTime += dt;
    updateCharacterFade(dt);
    updateEndGame(dt);
    UpdateRain(dt);
    UpdateTemporaryObjects(dt);
    if (stick)
        stick->Update(dt);
    updateBone(dt);
    if (rainOn)
        if (GardenObject* rain = object("HallRain"))
            rain->Update(dt);
    // updateEndGame has already run, so the objects get their first update in the same frame in
    // which state 3 begins.
    if (endGameState == 3 || endGameState == 4)
        updateNamedObjects(endGameObjects, dt);
    if (gameInfo.getLocalInt("LevelAfterEndGame", 0) > 0)
        updateNamedObjects(afterEndGameObjects, dt);
    updatePurchaseObjects(dt);
    highlightTime += dt;
    ambientSounds.Update(dt);
    // Rain, bone, purchases and ambient sounds above go on during a pause; birds, butler, dog and
    // phone wait.
    if (charactersPaused)
        return;
    birdFlock.Update(dt);
    if (GardenObject* butler = object("LittlePeople"))
        butler->Update(dt);
    // DogOnScene has checked that the dog exists, so the lookup is used without a null test.
    if (DogOnScene())
        object("Dog")->Update(dt);
    if (GardenObject* phone = object("Phone"))
        phone->Update(dt);
}

// The dog comes into the hall with the first quest.
bool Hall::DogOnScene() const
{
    return gameInfo.HistoryWasShow("FirstQuest") && object("Dog") != nullptr;
}

void Hall::updateDeveloperKeys()
{
    // Outside quest mode Q needs a digit that is already down: Q with 3 sets "Quest3", and with
    // several digits down the highest wins. In quest mode Q alone finishes the quest.
    if (!keyDown('Q'))
        return;
    if (mode != 2) {
        for (char digit = '1'; digit <= '4'; ++digit)
            if (keyDown(digit))
                gameInfo.setLocalString("QuestName", std::string("Quest") + digit);
    } else {
        questScriptLink().FinishQuest();
    }
    // Marks Q as released so that the next frame does not repeat the action; this happens even
    // when no digit was down.
    Core::InputState::setKeyDown('Q', false);
}

void Hall::updateCharacterFade(float dt)
{
    // The ends are resting points: a fade runs only once something has moved the value strictly
    // between 0 and 1, and clamping to an end stops it.
    if (characterAlpha <= 0.0f || characterAlpha >= 1.0f)
        return;
    // Design mode fades out in about 0.2 s, other modes fade in over about 0.33 s. From 0.05 with
    // a dt of 0.02 the sum is -0.05, clamped to 0, and that final 0 is still written to the
    // characters below.
    characterAlpha = mode == 1 ? std::max(0.0f, characterAlpha - 5.0f * dt) : std::min(1.0f, characterAlpha + 3.0f * dt);
    const float a = lerp(0.0f, 1.0f, characterAlpha);
    for (const char* name : {"LittlePeople", "Dog"})
        if (GardenObject* character = object(name))
            character->alpha = a;
    if (endGameState == 4 || gameInfo.getLocalInt("LevelAfterEndGame", 0) > 0)
        for (const std::string& name : endGameObjects)
            if (GardenObject* endObject = object(name))
                endObject->alpha = a;
    birdFlock.SetAlpha(a);
}

void Hall::updateEndGame(float dt)
{
    // States advance 1, 2, 3, 4; state 1 is set elsewhere, and 0 and 4 do nothing here. The timer
    // restarts at each step. Steps 1 and 3 add 1.5 per second up to 1, about 0.67 s, and step 2
    // lasts 3 s.
    switch (endGameState) {
    case 1:
        if ((endGameTimer += 1.5f * dt) > 1.0f) {
            endGameState = 2;
            endGameTimer = 0.0f;
            rainOn = false;
            CallLuaFunction("StartEndGameEffect");
        }
        break;
    case 2:
        if ((endGameTimer += dt) > 3.0f) {
            endGameState = 3;
            endGameTimer = 0.0f;
        }
        break;
    case 3:
        if ((endGameTimer += 1.5f * dt) > 1.0f) {
            endGameState = 4;
            endGameTimer = 0.0f;
            // The objects are told to start once, on the change to state 4, and the shop is told
            // right after them.
            for (const std::string& name : endGameObjects)
                if (GardenObject* endObject = object(name))
                    endObject->AcceptMessage(Message("Start"));
            sendToShop("Shop", Message("InEndGamePanel"));
        }
        break;
    default:
        break;
    }
}

void Hall::updateNamedObjects(const std::vector<std::string>& names, float dt)
{
    for (const std::string& name : names)
        if (GardenObject* named = object(name))
            named->Update(dt);
}

// The objects of the shown looks are those of the snapshot: the preview on the chosen piece only.
void Hall::updatePurchaseObjects(float dt)
{
    // Update calls this before its pause test, so a paused dog has to be held back here.
    for (GardenObject* shown : CollectPurchaseObjects())
        if (!(charactersPaused && shown->GetName() == "Dog"))
            shown->Update(dt);
}

// --- Mouse -----------------------------------------------------------------------------------------

void Hall::exitScreensaver(const char* logLine) { ExitScreensaver(logLine); }

bool Hall::MouseDown(const IPoint& pos)
{
    // The click callback captures the position by reference, so it is valid only during this call.
    return PressEstateScene(pos, "Hall Mouse Down", editorMode, editor(), [&] { ClickObjects(pos); },
                            [this] { SavePurchasesXml(); });
}

void Hall::ClickObjects(const IPoint& pos)
{
    // In design mode a click only picks a piece; a click beside every piece keeps the earlier
    // choice.
    if (mode == 1) {
        if (!pieceHasNoPart(hoveredPiece))
            chosenPiece = hoveredPiece;
        return;
    }
    // The butler's phone dialogue arrives with the characters: he is never on the phone yet.
    if (birdFlock.MouseDown(pos)) {
        // A bird that takes the press ends the click, so neither the objects nor the scripts hear
        // of it.
        ShellWidgets::cursorPressed();
        return;
    }
    if (mode == 2) {
        // In quest mode each drawn object gets the press and decides by position, and the script
        // gets the hovered name even when it is empty.
        for (GardenObject* drawn : drawnObjects())
            drawn->MouseDown(pos);
        CallLuaFunctionWithString("OnClickHall", hoverName);
        return;
    }
    clickByHoverName(pos);
}

void Hall::clickByHoverName(const IPoint& pos)
{
    // Both characters get the press whichever is hovered, but only the dog starts a script action.
    // The return leaves out "OnClickHall".
    if (hoverName == "LittlePeople" || hoverName == "Dog") {
        for (const char* name : {"Dog", "LittlePeople"})
            if (GardenObject* character = object(name))
                character->MouseDown(pos);
        if (hoverName == "Dog")
            StartAction("Dog", 1);
        return;
    }
    if (hoverName == "Phone" || hoverName == "Chair1") {
        ShellWidgets::cursorPressed();
        StartAction(hoverName, 1);
    } else if (!hoverName.empty()) {
        for (const ScenePurchase& purchase : purchases) {
            // Only the look of the current state counts, so an object belonging to another look of
            // the same purchase is not matched. The first purchase that contains the name ends the
            // search.
            const Specimen* shown = specimenAt(purchase, purchase.state);
            if (!shown || std::find(shown->begin(), shown->end(), hoverName) == shown->end())
                continue;
            if (GardenObject* clicked = object(hoverName))
                clicked->MouseDown(pos);
            // The script gets the purchase's name and state, while StartAction adds the clicked
            // object's own name from hoverName.
            StartAction(purchase.name, purchase.state);
            break;
        }
    }
    // Also reached with an empty name, so the script hears of clicks on nothing.
    CallLuaFunctionWithString("OnClickHall", hoverName);
}

void Hall::StartAction(const std::string& name, int progress)
{
    Message action("StartAction");
    action.getVariables().setString("name", name);
    // For a purchase this is its state, so a click on a look of state 2 sends 2; the dog, the
    // phone and the chair send 1.
    action.getVariables().setInt("progress", progress);
    action.getVariables().setString("nameObject", hoverName);
    CallLuaFunctionWithMessage("ClickOnObject", action);
}

void Hall::MouseUp(const IPoint& pos)
{
    // Ends a drag in any mode; the objects hear of the release only while the editor is off.
    dragging = false;
    if (editorMode == 0)
        MouseUpSceneObjects(objects, pos, true);
}

void Hall::MouseMove(const IPoint& pos)
{
    // The position starts at (-1, -1), so the first move has nothing to be compared with and
    // cannot end the screensaver; it is merely stored for the next one.
    if (gameInfo.IsScreenSaver() && lastMousePos.x > 0) {
        if (IsScreensaverExitMove(lastMousePos, pos, idleTime))
            exitScreensaver("Hall Mouse Move");
    } else {
        // Returns before the idle time and the last position are updated.
        if (gameInfo.getLocalInt("ResetEndGameMode", 0) == 1)
            return;
        if (editorMode == 0) {
            // A move taken by a bird is not passed on to the objects.
            if (!birdFlock.MouseMove(pos))
                for (GardenObject* drawn : drawnObjects())
                    drawn->MouseMove(pos);
        } else {
            editor().MouseMove(pos);
        }
    }
    idleTime = 0.0f;
    lastMousePos = pos;
}

std::vector<GardenObject*> Hall::drawnObjects() const { return DrawnSceneObjects(objects); }

bool Hall::CanShopTakeInput()
{
    const LittlePeople* butler = ScriptCharacters::currentButler();
    // A missing butler does not block the shop. The cast is needed because the current butler is
    // handed out as const while IsNotBusy is not a const method.
    return editorMode == 0 && (!butler || const_cast<LittlePeople*>(butler)->IsNotBusy());
}

// --- Queries ---------------------------------------------------------------------------------------

Message Hall::QueryState(const Message& query)
{
    // The index travels as the message's own text, "-1" when nothing is hovered.
    if (query.is("GetDesignActivePurchase"))
        return Message(std::to_string(hoveredPurchase));
    if (!query.is("GetDesignActiveObject"))
        return Message();
    Message answer;
    const ScenePurchase* hovered = purchaseAt(purchases, hoveredPurchase);
    // True only for a hovered purchase that has a piece list and a complete (variant, piece) pair.
    // A hovered piece (2, 4) then answers with the purchase's name and 4; otherwise the answer is
    // an empty name and -1.
    const bool piece = hovered && piecesOf(*hovered) && !pieceHasNoPart(hoveredPiece);
    answer.getVariables().setString("namePurchase", piece ? hovered->name : std::string());
    answer.getVariables().setInt("num", piece ? hoveredPiece.second : -1);
    return answer;
}
