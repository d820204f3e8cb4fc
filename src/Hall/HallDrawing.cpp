// The hall's drawing: the room as one depth-sorted list built each frame, the object under the
// mouse, the highlight of the previewed or pointed purchase, the end-game curtain, and the smaller
// drawing of the room without characters that the newspaper shows.
#include "Hall/Hall.h"

#include "Core/Screens/Cursor.h"
#include "Estate/DepthSort.h"
#include "Estate/SceneRoutines.h"
#include "Estate/SceneObjectNames.h"
#include "Estate/SceneTextures.h"
#include "GUI/Widget.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Characters/LittlePeople.h"
#include "math/MathUtils.h"

#include <algorithm>

namespace {

// The index in `purchases` of the one purchase whose parts follow the wider preview rule below. It
// is a position, so reordering the purchases would hand the rule to another one.
constexpr int kFurniture = 0;

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The shift goes through the world matrix, so the curtain can move by fractions of a unit; push
// and pop keep it from moving what is drawn afterwards.
void drawBlackRect(const IRect& rect, float shiftY)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, shiftY, 0.0f));
    Render::DrawRect(rect);
    Render::device->PopMatrix();
}

} // namespace

void Hall::Draw()
{
    // Painted from back to front: the curtain covers the room, and the editor's overlay stays
    // visible above the curtain.
    DrawObjects();
    DrawEndGameCurtain();
    if (editorMode != 0)
        DrawEditorOverlay();
    if (!gameInfo.IsScreenSaver())
        return;
    if (gameInfo.getBool("showSSLogo")) {
        // Asked when first shown: only a screensaver shows them.
        if (!ssLogoGame)
            ssLogoGame = getSceneTexture("#SS_Logo_Game");
        if (!ssLogoCompany)
            ssLogoCompany = getSceneTexture("#SS_Logo_Company");
        if (ssLogoGame)
            ssLogoGame->DrawAtPoint(IPoint(25, 470));
        if (ssLogoCompany)
            ssLogoCompany->DrawAtPoint(IPoint(641, 0));
    }
    if (IsWideScreen())
        DrawWideScreenBars();
}

void Hall::addNamed(std::vector<GardenObject*>& list, const std::string& name) const
{
    if (GardenObject* named = object(name))
        list.push_back(named);
}

void Hall::addNamedList(std::vector<GardenObject*>& list, const std::vector<std::string>& names) const
{
    for (const std::string& name : names)
        addNamed(list, name);
}

// Without a stored state the armchair counts as "Normal". A state other than the three tested here
// adds no armchair at all.
void Hall::addArmchair(std::vector<GardenObject*>& list) const
{
    const std::string armchair = gameInfo.getLocalString("KresloState", "Normal");
    if (armchair == "Normal" || armchair == "Balkon")
        addNamed(list, "Chair1");
    else if (armchair == "Broken")
        addNamed(list, "BrokenChair");
}

// The two conditions are independent, so both lists can be added in the same frame.
void Hall::addEndGameLists(std::vector<GardenObject*>& list) const
{
    if (endGameState == 3 || endGameState == 4)
        addNamedList(list, endGameObjects);
    if (gameInfo.getLocalInt("LevelAfterEndGame", 0) >= 1)
        addNamedList(list, afterEndGameObjects);
}

// A purchase with pieces is resolved piece by piece, the others through the one list of names of
// their variant. A preview replaces the variant for this list only and leaves the purchase's state
// alone. The names to highlight are gathered on the way, since the drawing later sees objects and
// no longer knows their purchase.
void Hall::addPurchaseObjectsForDrawing(std::vector<GardenObject*>& list, std::vector<std::string>& highlight)
{
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i) {
        const ScenePurchase& purchase = purchases[static_cast<std::size_t>(i)];
        const bool marked = i == designPurchase || i == hoveredPurchase;
        if (const std::vector<Piece>* pieces = piecesOf(purchase)) {
            for (const Piece& piece : *pieces) {
                int variant = piece.first;
                // Choosing part 3 of purchase 0 also previews its parts above 3, and choosing part
                // 1 also previews part 2. With part 1 chosen, parts 1 and 2 take previewVariant
                // while part 3 keeps its own variant.
                const bool furnitureRule = i == kFurniture && ((chosenPiece.second == 3 && piece.second > 3) ||
                                                               (chosenPiece.second == 1 && piece.second == 2));
                if (previewed(i) &&
                    (pieceHasNoPart(chosenPiece) || piece.second == chosenPiece.second || furnitureRule))
                    variant = previewVariant;
                const std::string name = pieceObjectName(purchase, variant, piece.second);
                // With no part pointed at, the whole design purchase lights up. Otherwise the part
                // must match and the purchase must be marked, because part numbers repeat from one
                // purchase to another.
                if (pieceHasNoPart(hoveredPiece) ? i == designPurchase : (piece.second == hoveredPiece.second && marked))
                    highlight.push_back(name);
                if (GardenObject* pieceObject = object(name)) {
                    list.push_back(pieceObject);
                    // The same list is handed on, so whatever the object adds takes part in the
                    // depth sort.
                    pieceObject->CollectChildren(list);
                }
            }
            continue;
        }
        const int variant = previewed(i) ? previewVariant : purchase.state;
        const Specimen* shown = specimenAt(purchase, variant);
        // A variant without a specimen yields an empty list, and the purchase then adds nothing.
        for (const std::string& name : shown ? *shown : Specimen()) {
            if (marked && variant > 0)
                highlight.push_back(name);
            addNamed(list, name);
        }
    }
}

// The running quest adds its items in mode 2 only, while permanent items show in every mode as
// long as they are visible and belong to this scene. The list borrows the pointers; the items keep
// their objects.
void Hall::addQuestItems(std::vector<GardenObject*>& list) const
{
    if (mode == 2)
        if (Quest::Manager* quest = Quest::runningQuest())
            quest->GetHallItems(list);
    for (auto& entry : Quest::permanentItems())
        if (entry.second->visible && entry.second->scene == "Hall")
            list.push_back(&entry.second->ward);
}

void Hall::addCharactersAndCarried(std::vector<GardenObject*>& list) const
{
    addNamed(list, "LittlePeople");
    if (gameInfo.HistoryWasShow("FirstQuest"))
        addNamed(list, "Dog");
    // The phone stays out of the list while its trigger is pending.
    if (GardenObject* phone = object("Phone"); phone && phone->triggerState != GardenObject::kTriggerPending)
        list.push_back(phone);
    addQuestItems(list);
    if (GardenObject* butler = object("LittlePeople")) {
        // The butler is asked by message for the names of what he carries, and these are matched
        // against the hall's objects, so carried things are sorted and drawn like the rest.
        const std::vector<GardenObject*> carried =
            FindNamedObjects(objects, butler->QueryState(Message("GetYourObjects")).getPublisher());
        list.insert(list.end(), carried.begin(), carried.end());
    }
    const LittlePeople* current = ScriptCharacters::currentButler();
    // The stick, the bone and the temporary objects vanish with the butler: at alpha 0, or with no
    // current butler, none of them is listed.
    if (current && current->alpha > 0.0f) {
        if (stick)
            list.push_back(stick);
        if (bone)
            list.push_back(bone);
        for (const auto& temporary : temporaryObjects)
            list.push_back(temporary.get());
    }
}

void Hall::addBirds(std::vector<GardenObject*>& list)
{
    for (int i = 0; i < birdFlock.GetBirdCount(); ++i)
        list.push_back(birdFlock.GetBird(i));
}

void Hall::DrawObjects()
{
    // Clearing the flag on every object first keeps one that has dropped out of the list from
    // still counting as drawn.
    for (auto& entry : objects)
        entry.second->SetDrawn(false);
    std::vector<GardenObject*> list;
    std::vector<std::string> highlight;
    addNamed(list, "Ground");
    addNamed(list, "HallRain");
    addArmchair(list);
    addEndGameLists(list);
    addPurchaseObjectsForDrawing(list, highlight);
    addCharactersAndCarried(list);
    addBirds(list);
    // The sort must come before findHover, which walks the list from its end and takes the first
    // hit as the frontmost object.
    SortByDepth(list);
    findHover(list);
    drawList(list, highlight);
    DrawRainOverlay();
    // Overlays get a pass of their own after all pictures and the rain, so no object's picture can
    // cover another's overlay.
    for (GardenObject* each : list)
        each->DrawOverlay();
    // This runs after the drawing, so a newly pointed purchase is highlighted from the next frame
    // on.
    if (mode == 1 && designPurchase == -1)
        findDesignHover(list);
}

void Hall::findHover(const std::vector<GardenObject*>& list)
{
    hoverName.clear();
    // Birds take precedence over the objects: with one under the mouse the cursor turns active and
    // hoverName stays empty.
    if (birdFlock.IsAnyUnderMouse()) {
        ShellWidgets::cursorActive();
        return;
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!(*it)->IsUnderMouse())
            continue;
        hoverName = (*it)->GetName();
        // In mode 2 only the butler makes the cursor active; in other modes the object decides for
        // itself. Either way the search ends at the first object hit, so nothing behind it can
        // react.
        if (mode == 2 ? hoverName == "LittlePeople" : (*it)->IsActiveUnderMouse())
            ShellWidgets::cursorActive();
        return;
    }
}

void Hall::drawList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight)
{
    DrawSceneList(list, highlight, editorMode, editorSelection, highlightTime);
}

// Characters cannot be chosen, nor can the objects that stand for a purchase in state 0. Once that
// purchase has another state, its names no longer block the choice.
bool Hall::mayChooseInDesign(const GardenObject& candidate) const
{
    const std::string name = candidate.GetName();
    if (name == "LittlePeople" || name == "Velmer" || name == "Dog")
        return false;
    for (const ScenePurchase& purchase : purchases)
        if (purchase.state == 0)
            if (const Specimen* unbought = specimenAt(purchase, 0); unbought && contains(*unbought, name))
                return false;
    return true;
}

void Hall::findDesignHover(const std::vector<GardenObject*>& list)
{
    designHoverName.clear();
    // Unlike findHover, this search passes over objects that may not be chosen and goes on to what
    // lies behind them.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsUnderMouse() && mayChooseInDesign(**it)) {
            ShellWidgets::cursorActive();
            designHoverName = (*it)->GetName();
            break;
        }
    // Pointing at nothing also drops the chosen piece. lastHoveredPurchase keeps its value, so
    // coming back to the same purchase does not restart the highlight here.
    if (designHoverName.empty()) {
        hoveredPurchase = -1;
        hoveredPiece = chosenPiece = Piece(-1, -1);
        return;
    }
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i) {
        const ScenePurchase& purchase = purchases[static_cast<std::size_t>(i)];
        const std::vector<Piece>* pieces = piecesOf(purchase);
        if (!pieces) {
            // The loop runs on after a match, so when two purchases show the same name the later
            // one wins.
            if (const Specimen* shown = specimenAt(purchase, purchase.state); shown && contains(*shown, designHoverName)) {
                hoveredPurchase = i;
                hoveredPiece = Piece(-1, -1);
            }
        } else if (pieceHasNoPart(chosenPiece)) {
            // Pieces are searched only while no part is chosen; a chosen part keeps the hovered
            // piece as it is.
            for (const Piece& piece : *pieces)
                if (pieceObjectName(purchase, piece.first, piece.second) == designHoverName) {
                    hoveredPurchase = i;
                    hoveredPiece = piece;
                }
        }
    }
    // The highlight's time restarts only when the purchase changes, so moving between pieces of
    // one purchase lets it run on.
    if (hoveredPurchase != lastHoveredPurchase) {
        lastHoveredPurchase = hoveredPurchase;
        highlightTime = 0.0f;
    }
}

// State 1 closes the curtain, state 2 holds the screen black and state 3 opens it again; in other
// states nothing is drawn.
void Hall::DrawEndGameCurtain()
{
    if (endGameState < 1 || endGameState > 3)
        return;
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, 255));
    if (endGameState == 2) {
        drawBlackRect(IRect(0, 0, 800, 600), 0.0f);
    } else {
        const float t = ease(endGameTimer, 0.0f, 1.0f);
        // Here h is how far each half reaches into the screen. At h = 150 one half starts at y =
        // 450 and the other ends at y = 150, leaving 300 units open; at h = 300 they meet at y =
        // 300.
        const float h = endGameState == 1 ? lerp(0.0f, 300.0f, t) : lerp(300.0f, 0.0f, t);
        drawBlackRect(IRect(0, 0, 800, 300), 600.0f - h);
        drawBlackRect(IRect(0, 0, 800, 300), h - 300.0f);
    }
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

// Lists what the purchases show now, with a running preview applied, but without children or
// highlights.
std::vector<GardenObject*> Hall::CollectPurchaseObjects()
{
    std::vector<GardenObject*> list;
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i) {
        const ScenePurchase& purchase = purchases[static_cast<std::size_t>(i)];
        if (const std::vector<Piece>* pieces = piecesOf(purchase)) {
            for (const Piece& piece : *pieces) {
                const std::string name = pieceObjectName(purchase, pieceVariant(i, piece), piece.second);
                // This name ends the whole purchase, not just the one piece: the pieces after it
                // are not collected.
                if (name == "Unvisible")
                    break;
                addNamed(list, name);
            }
            continue;
        }
        const Specimen* shown = specimenAt(purchase, previewed(i) ? previewVariant : purchase.state);
        addNamedList(list, shown ? *shown : Specimen());
    }
    return list;
}

// Characters, quest items, birds, highlights and hover are left out. The loop marks each object as
// drawn itself because it does not go through drawList.
void Hall::DrawSnapshotObjects()
{
    std::vector<GardenObject*> list = CollectPurchaseObjects();
    addNamed(list, "Ground");
    addNamed(list, "HallRain");
    addArmchair(list);
    addEndGameLists(list);
    // Being stable, the sort leaves objects of equal depth in the order they were added, so the
    // order of the calls above decides which of them is painted first.
    StableSortByDepthGreater(list);
    for (GardenObject* each : list) {
        each->SetDrawn(true);
        each->Draw();
    }
}
