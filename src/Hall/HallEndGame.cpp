// The hall's end-of-game lists, its reset for a new game, and the refresh of what is drawn that
// the reset and the loading of the saved hall end with.
#include "Hall/Hall.h"

#include <rapidxml.hpp>

#include <set>
#include <string>
#include <utility>

#include "Estate/GardenObject.h"
#include "Estate/SceneObjectNames.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Characters/LittlePeople.h"
#include "Core/Util/Log.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

// A name listed twice would be updated and drawn twice a frame (thousands of copies freeze the
// celebration): the first stays, the copies are logged and left out.
std::vector<std::string> namesOf(const rapidxml::xml_node<char>& root, const char* element)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const rapidxml::xml_node<char>* each = root.first_node(element); each; each = each->next_sibling(element)) {
        std::string name = Xml::getStringAttribute(each, "name");
        if (!name.empty() && !seen.insert(name).second) {
            logError("EndGameObjects.xml: \"" + name + "\" is listed again in " + element + "; the copy is left out");
            continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

void Hall::LoadEndGameObjects()
{
    chosenPiece = hoveredPiece = Piece(-1, -1);
    Xml::ReadOnlyDocument document;
    if (!document.load("EndGameObjects.xml") || !document.root())
        return;
    endGameObjects = namesOf(*document.root(), "EndGameObjects");
    afterEndGameObjects = namesOf(*document.root(), "AfterEndGameObjects");
}

void Hall::ResetForNewGame()
{
    ambientSounds.StopAll();
    ambientSounds.ReleaseSamples();
    sendToShop("Shop", Message("ClearShop"));
    AcceptMessage(Message("ResetAfterEndGame"));
    if (GardenObject* butler = object("LittlePeople"))
        butler->AcceptMessage(Message("ResetDialog"));
    UpdateVisibility();
}

void Hall::UpdateVisibility()
{
    const Message triggerSet("triggerSet");
    for (auto& entry : objects) {
        entry.second->SetDrawn(false);
        entry.second->AcceptMessage(triggerSet);
    }
    std::vector<GardenObject*> shown;
    for (const ScenePurchase& purchase : purchases)
        if (const Specimen* specimen = specimenAt(purchase, purchase.state))
            addNamedList(shown, *specimen);
    addNamed(shown, "LittlePeople");
    const LittlePeople* current = ScriptCharacters::currentButler();
    if (current && current->alpha > 0.0f) {
        if (bone)
            shown.push_back(bone);
        for (const auto& temporary : temporaryObjects)
            shown.push_back(temporary.get());
    }
    if (GardenObject* butler = object("LittlePeople")) {
        const std::vector<GardenObject*> carried =
            FindNamedObjects(objects, butler->QueryState(Message("GetYourObjects")).getPublisher());
        shown.insert(shown.end(), carried.begin(), carried.end());
    }
    addBirds(shown);
    for (GardenObject* each : shown)
        each->SetDrawn(true);
}
