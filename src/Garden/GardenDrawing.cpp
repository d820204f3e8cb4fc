// The garden's drawing: the scene as one depth-sorted list built each frame (the purchases' shown
// looks, the butler, quest items, what he carries, the rain's drops and puddles, the butterflies), the object under the mouse, the
// highlight of a previewed look, the fireworks over it and the screensaver's logos.
#include "Garden/Garden.h"

#include <algorithm>

#include "Characters/LittlePeople.h"
#include "Core/App/InputState.h"
#include "Estate/DepthSort.h"
#include "Estate/SceneRoutines.h"
#include "Estate/SceneObjectNames.h"
#include "Estate/SceneTextures.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/Widgets/WidgetXml.h"

// Each step paints over the one before, from the sorted objects up to the editor's overlay and the
// developer text, so moving a call changes what covers what. DrawObjects also renews hoverName for
// the frame.
void Garden::Draw()
{
    const IPoint mouse = Core::InputState::getMousePos();
    DrawObjects();
    DrawRain(rainIntensity);
    DrawFireworks();
    if (gameInfo.IsScreenSaver()) {
        if (gameInfo.getBool("showSSLogo"))
            drawScreensaverLogos();
        if (IsWideScreen())
            DrawWideScreenBars();
    }
    if (editorMode != 0)
        DrawEditorOverlay();
    if (gameInfo.getBool("DevMode")) {
        Render::BindFont("arial");
        Render::PrintStringXY(50, 150, std::to_string(mouse.x) + " " + std::to_string(mouse.y), 1.0f);
    }
}

void Garden::drawScreensaverLogos()
{
    // Asked when first shown: only a screensaver shows them.
    if (!ssLogoGame && (ssLogoGame = getSceneTexture("#SS_Logo_Game")))
        ssLogoGame->setFilter(1);
    // A lookup that yields nothing leaves the member empty and is tried again on the next frame;
    // once found, the texture is kept and its filter is not set again here.
    if (!ssLogoCompany && (ssLogoCompany = getSceneTexture("#SS_Logo_Company")))
        ssLogoCompany->setFilter(1);
    if (ssLogoGame)
        ssLogoGame->DrawAtPoint(IPoint(25, 470));
    if (ssLogoCompany)
        ssLogoCompany->DrawAtPoint(IPoint(641, 0));
}

void Garden::addPurchaseObjectsForDrawing(std::vector<GardenObject*>& list, std::vector<std::string>& highlight) const
{
    for (int i = 0; i < static_cast<int>(purchases.size()); ++i) {
        const Specimen* shown = shownSpecimen(i);
        // A preview outranks the saved look: with saved state 1 and previewVariant 2, a previewed
        // purchase counts as variant 2. Variant 0 is listed for drawing but never highlighted.
        const int variant = previewed(i) ? previewVariant : purchases[static_cast<std::size_t>(i)].state;
        // Both arms of the conditional give a temporary, which the range-for keeps alive through
        // the loop; a purchase with no shown look becomes an empty list.
        for (const std::string& name : shown ? *shown : Specimen()) {
            if (i == designPurchase && variant > 0)
                highlight.push_back(name);
            if (GardenObject* named = object(name))
                list.push_back(named);
        }
    }
}

// The butler; for drawing the quest's items, for the drawn flags what he carries; what he holds
// while he is seen.
void Garden::addCharacterAndQuestItems(std::vector<GardenObject*>& list, bool forVisibility) const
{
    if (GardenObject* butler = object("LittlePeople"))
        list.push_back(butler);
    if (!forVisibility) {
        if (questMode == 1)
            if (Quest::Manager* quest = Quest::runningQuest())
                quest->GetHallItems(list);
        for (auto& entry : Quest::permanentItems())
            if (entry.second->visible && entry.second->scene == "Garden")
                list.push_back(&entry.second->ward);
    }
    // The stick and the temporary objects go with the butler: at alpha 0, or with no current
    // butler, neither is listed. The list borrows raw pointers from their owners, so it must not
    // outlive a change to them.
    const LittlePeople* current = ScriptCharacters::currentButler();
    if (current && current->alpha > 0.0f) {
        if (stick)
            list.push_back(stick.get());
        for (const auto& temporary : temporaryObjects)
            list.push_back(temporary.get());
    }
    if (!forVisibility)
        return;
    // The butler answers GetYourObjects with a message whose publisher text names his objects;
    // FindNamedObjects looks those up in the map.
    if (GardenObject* butler = object("LittlePeople")) {
        const std::vector<GardenObject*> carried =
            FindNamedObjects(objects, butler->QueryState(Message("GetYourObjects")).getPublisher());
        list.insert(list.end(), carried.begin(), carried.end());
    }
}

void Garden::DrawObjects()
{
    for (auto& entry : objects)
        entry.second->SetDrawn(false);
    std::vector<GardenObject*> list;
    std::vector<std::string> highlight;
    addPurchaseObjectsForDrawing(list, highlight);
    addCharacterAndQuestItems(list, false);
    for (GardenObject* drop : shownDrops())
        list.push_back(drop);
    for (GardenObject* puddle : puddles())
        list.push_back(puddle);
    for (int i = 0; i < activeButterflyCount(); ++i)
        list.push_back(&butterflies[static_cast<std::size_t>(i)]);
    // Sorting comes first because findHover and drawList both rely on its order. Overlays get a
    // pass of their own after the whole list, so that no object is painted over them.
    SortByDepth(list);
    findHover(list);
    drawList(list, highlight);
    for (GardenObject* each : list)
        each->DrawOverlay();
}

void Garden::findHover(const std::vector<GardenObject*>& list)
{
    hoverName.clear();
    // Walks from the end, where the topmost object stands, and stops at the first hit: with A, B,
    // C in the list and the mouse over A and C, hoverName becomes C's name. With no hit it stays
    // empty.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsUnderMouse()) {
            hoverName = (*it)->GetName();
            return;
        }
}

void Garden::drawList(const std::vector<GardenObject*>& list, const std::vector<std::string>& highlight)
{
    // With the editor on only its selection is marked.
    DrawSceneList(list, editorMode == 0 ? highlight : std::vector<std::string>(), editorMode, editorSelection,
                  highlightTime);
}
