/*
 * Runs dialogue trees for the butler, alone or together with the dog. Load fills the trees, a
 * start call selects a tree and a vertex, and from then on incoming messages drive the talk: ready
 * reports start the current phrase, and each finished step leads through a weighted choice to the
 * next vertex until a last phrase. The shared state is 0 when idle, 1 after a start, 2 when one of
 * a pair is ready and 4 while talking; talkers is 0 for the pair and 1 for the butler alone. In
 * state 0 all messages are ignored.
 */
#include "Characters/PersController.h"

#include "Characters/CharacterHall.h"
#include "Characters/PeopleParent.h"
#include "Characters/PersParent.h"
#include "Characters/PurchaseKind.h"
#include "Characters/ShopLink.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

namespace {

// The line comes from the caller, so the report points at the failed check and not at this helper.
void reportTree(const std::string& message, int line)
{
    ReportAssertionFailure("Assertion failed", message, __FILE__, line);
}

// Accepts a missing character, so the callers can release both without checking which of them the
// hall has.
void enterDialog(PeopleParent* character, bool enter)
{
    if (character)
        character->EnterDialog(enter);
}

} // namespace

// --- Reading -----------------------------------------------------------------------------------------

void PersController::Load(PeopleParent* newButler, PeopleParent* newDog)
{
    // Stored before the file is read, so the characters are set even when loading fails.
    butler = newButler;
    dog = newDog;
    Xml::ReadOnlyDocument document;
    if (!document.load(kFile)) {
        if (document.errorText().empty())
            logError("Dialogue trees", std::string("\"") + kFile + "\" is missing or empty; no dialogue trees are loaded");
        return;
    }
    // Only the shown list is emptied, and only once the document has loaded. The trees held from
    // an earlier load stay and can still be started.
    SendToDialogList(Message("Clear"));
    if (const rapidxml::xml_node<char>* root = document.root("Dialog")) {
        for (const rapidxml::xml_node<char>* element = root->first_node(); element; element = element->next_sibling()) {
            if (element->type() != rapidxml::node_element)
                continue;
            DialogTree tree = DialogTree::Read(*element, kFile);
            // Copied because the tree is moved into the map and the name is still needed for the
            // list afterwards.
            const std::string name = tree.name;
            // Loading again adds new trees; the ones held keep what they had.
            trees.emplace(name, std::move(tree));
            SendToDialogList(Message("AddItem", name));
        }
    } else {
        logError("Dialogue trees", std::string("\"") + kFile + "\" has no \"Dialog\" element; no trees in it");
    }
    state = 0;
}

// --- Starting ----------------------------------------------------------------------------------------

void PersController::StartDialogTree(const std::string& name, int start)
{
    // On failure beginTree has already ended the earlier dialogue and left the state at 0.
    if (!beginTree(name, start))
        return;
    butler->EnterDialog(true);
    talkers = 1;
    state = 1;
}

void PersController::StartDialogTreeWithPerson(const std::string& name, int start, const std::string& partner)
{
    const bool pair = partner == "Velmer_Dog";
    if (!beginTree(name, start))
        return;
    // Checked after beginTree, so a refused start still ends the tree that was running.
    if (pair && !dog) {
        reportTree("The dialogue tree " + name + " needs the dog, and the hall has none", __LINE__);
        return;
    }
    // A dog not yet on the scene is not updated and would never report ready: the butler would
    // wait for him for ever.
    const CharacterHall* hall = characterHall();
    // Without a hall this check is skipped and the talk starts.
    if (pair && hall && !hall->DogOnScene()) {
        logError("Dialogue trees", "the tree \"" + name + "\" needs the dog, who is not on the scene yet; the talk ends");
        return;
    }
    if (pair) {
        dog->EnterDialog(true);
        talkers = 0;
        butler->EnterDialog(true);
    } else {
        logMessage("Dialogue tree \"" + name + "\" started with the partner \"" + partner +
                   "\", which is not \"Velmer_Dog\": nobody is switched into the dialogue");
    }
    state = 1;
}

// Ends whatever dialogue is running and selects the new tree and vertex. The result tells whether
// the start may go on; on false the selection has changed all the same, but the state is 0.
bool PersController::beginTree(const std::string& name, int start)
{
    if (state != 0) {
        // The state is cleared before the characters leave, here and in the other places that end
        // a dialogue, so that messages sent while they leave are ignored by AcceptMessage.
        state = 0;
        leaveDialogMode();
    }
    // A butler still in the dialogue a tree of his own ended would answer the new start by ending
    // it (his fast finish reports "AllFinishDialog"): whoever is still in a dialogue leaves it first.
    enterDialog(dog, false);
    enterDialog(butler, false);
    currentVertex = start;
    currentTree = name;
    if (!trees.count(name)) {
        reportTree("No Such DialogTree: " + name, __LINE__);
        return false;
    }
    if (!butler) {
        reportTree("The dialogue tree " + name + " needs the butler, and the hall has none", __LINE__);
        return false;
    }
    return true;
}

// The dog is released only when he takes part. Neither talkers nor the state changes here; callers
// set the state to 0 first.
void PersController::leaveDialogMode()
{
    if (talkers == 0)
        enterDialog(dog, false);
    enterDialog(butler, false);
}

// --- Messages ----------------------------------------------------------------------------------------

void PersController::AcceptMessage(const Message& message)
{
    if (state == 0)
        return;
    // The message's data names the character that reports.
    const std::string sender = message.getData();
    if (message.is("UpdateDialogState"))
        updateRoles();
    else if (message.is("PersReadyToDialog"))
        onReady(sender);
    else if (message.is("FinishDialogAction"))
        onFinishAction(sender);
}

// Matters only for the pair: the one further left gets true, the other false. talkCurrentVertex
// applies the same rule when a phrase starts.
void PersController::updateRoles()
{
    if (talkers != 0 || !dog || !butler)
        return;
    const bool dogOnTheLeft = dog->x < butler->x;
    butler->SetDialogState(!dogOnTheLeft);
    dog->SetDialogState(dogOnTheLeft);
}

void PersController::onReady(const std::string& sender)
{
    // The butler alone has nobody to wait for, so the first report starts his phrase.
    if (talkers == 1) {
        talkCurrentVertex(butler, nullptr);
        return;
    }
    if (talkers != 0 || (sender != "Dog" && sender != "Velmer"))
        return;
    // The first of the pair to report is told to wait, and the next report starts the phrase for
    // both. For example, "Dog" moves the state from 1 to 2, then "Velmer" starts the talk.
    if (state == 1) {
        state = 2;
        if (PeopleParent* ready = sender == "Dog" ? dog : butler)
            ready->WaitOtherPerson();
    } else {
        // A second report from the same character counts as the other's.
        talkCurrentVertex(butler, dog);
    }
}

void PersController::talkCurrentVertex(PeopleParent* first, PeopleParent* second)
{
    const DialogVertex* vertex = currentVertexOrReport();
    if (!vertex || !first) {
        endOnBadData();
        return;
    }
    // Copied: the scripts the talk calls may start or end dialogues.
    const std::string textId = vertex->textId;
    const bool last = vertex->lastPhrase;
    if (second) {
        const bool firstOnTheRight = first->x > second->x;
        first->SetDialogState(!firstOnTheRight);
        second->SetDialogState(firstOnTheRight);
    } else {
        first->SetDialogState(false);
    }
    // Set before the phrases start, because a script they call may start or end a dialogue and its
    // state must not be overwritten afterwards.
    state = 4;
    // The first flag is always true, so even a last phrase ends with "FinishDialogAction".
    // onFinishAction then recognises the end by the vertex.
    first->DialogTalk(textId, true, last);
    if (second)
        second->DialogTalk(textId, true, last);
}

void PersController::onFinishAction(const std::string& sender)
{
    // The butler's end of a step also ends the dog's part of it.
    PeopleParent* ended = nullptr;
    // With the pair, the butler's report closes the dog's step; alone, it closes his own.
    if (sender == "Velmer")
        ended = talkers == 0 ? dog : butler;
    else if (sender == "Dog" && talkers == 0)
        ended = dog;
    if (ended)
        ended->EndDialogAction();

    const DialogVertex* vertex = currentVertexOrReport();
    if (!vertex) {
        endOnBadData();
        return;
    }
    if (vertex->lastPhrase) {
        state = 0;
        // The butler alone stays in the dialogue until the scene or a click ends it.
        if (talkers == 0)
            leaveDialogMode();
        return;
    }
    const DialogOption* option = ChooseNextOption(*vertex);
    if (!option) {
        reportTree("Dialog vertex without options: " + vertex->textId + " in " + currentTree, __LINE__);
        endOnBadData();
        return;
    }
    // The number is a position in the tree named by the option, or in the current tree if it names
    // none. An option with num 0 and nameTree "B" continues at the first position of tree B.
    currentVertex = option->num;
    if (!option->nameTree.empty())
        currentTree = option->nameTree;
    const DialogVertex* next = currentVertexOrReport();
    if (!next || !butler) {
        endOnBadData();
        return;
    }
    const std::string textId = next->textId;
    const bool last = next->lastPhrase;
    butler->DialogTalk(textId, true, last);
    if (talkers == 0 && dog)
        dog->DialogTalk(textId, true, last);
}

// Looked up anew at each step, since the tree or the position may have changed. A null result has
// already been reported, and callers then end the dialogue.
const DialogVertex* PersController::currentVertexOrReport()
{
    const auto tree = trees.find(currentTree);
    if (tree == trees.end()) {
        reportTree("No Such DialogTree: " + currentTree, __LINE__);
        return nullptr;
    }
    const DialogVertex* vertex = tree->second.VertexAt(currentVertex);
    if (!vertex)
        reportTree("The dialogue tree " + currentTree + " has no vertex at position " + std::to_string(currentVertex),
                   __LINE__);
    return vertex;
}

void PersController::endOnBadData()
{
    state = 0;
    leaveDialogMode();
}

// --- Choosing the next phrase --------------------------------------------------------------------------

bool PersController::termHolds(const DialogTerm& term)
{
    const int kind = PersParent::GetPurchaseType(term.nameObject, false);
    if (kind >= kPurchaseKindCount) {
        // The insert succeeds only the first time a name is met, so each unknown purchase is
        // reported once, however often its term is tested.
        if (unknownKinds.insert(term.nameObject).second)
            reportTree("No such purchase: " + term.nameObject + " (a dialogue term on it never holds)", __LINE__);
        return false;
    }
    const CharacterHall* hall = characterHall();
    const int purchaseState = hall ? hall->GetPurchaseState(kind) : 0;
    // A negative state satisfies both forms of the term: -1 holds for isExist and for its
    // opposite, 0 only for the opposite, 2 only for isExist. Without a hall the state counts as 0.
    return term.isExist ? purchaseState != 0 : purchaseState <= 0;
}

// Null comes back only for a vertex without options. An option without terms always qualifies; if
// none qualifies, that is reported and the first option is taken so the talk can go on.
const DialogOption* PersController::ChooseNextOption(const DialogVertex& vertex)
{
    if (vertex.options.empty())
        return nullptr;
    std::vector<const DialogOption*> candidates;
    for (const DialogOption& option : vertex.options) {
        bool holds = true;
        for (const auto& term : option.terms)
            holds = holds && termHolds(term.second);
        if (holds)
            candidates.push_back(&option);
    }
    if (candidates.empty()) {
        reportTree("No next vertex in dialog: " + vertex.textId, __LINE__);
        return &vertex.options.front();
    }
    float total = 0.0f;
    for (const DialogOption* candidate : candidates)
        total += static_cast<float>(candidate->weight);
    float r = math::RandomFloat(total);
    const DialogOption* chosen = nullptr;
    for (const DialogOption* candidate : candidates) {
        // The draw is reduced by each weight passed over. With weights 1 and 3, a draw of 0.5
        // picks the first; 2.5 exceeds 1, becomes 1.5 and picks the second.
        if (r <= static_cast<float>(candidate->weight)) {
            chosen = candidate;
            break;
        }
        r -= static_cast<float>(candidate->weight);
    }
    // Reached when the draw is still above the last weight after the subtractions.
    if (!chosen)
        return &vertex.options.front();
    // Among options leading to one position the first one's nameTree counts.
    for (const DialogOption& option : vertex.options)
        if (option.num == chosen->num)
            return &option;
    return chosen;
}

// --- The scene's calls -----------------------------------------------------------------------------------

void PersController::OnPersonClick(const std::string& name)
{
    Message click;
    click.getVariables().setString("personDialog", talkers == 0 ? "Velmer_Dog" : "Velmer");
    click.getVariables().setString("onClick", name);
    // The dialogue is ended before the Lua call, so a tree that the script starts is not torn down
    // afterwards.
    state = 0;
    leaveDialogMode();
    CallLuaFunctionWithMessage("PersOnClick", click);
}

void PersController::ResetTalkers()
{
    state = 0;
    leaveDialogMode();
}

void PersController::FastFinishCurrentBehaviour(const std::string& name)
{
    // Any other name gives null and the call does nothing.
    PeopleParent* character = name == "Velmer" ? butler : name == "Dog" ? dog : nullptr;
    if (character)
        character->FastFinishCurrentBehaviour(false);
}

// Changes nothing for any name; "NoBody" is accepted silently and other names are reported.
void PersController::SetTalkActivePerson(const std::string& name)
{
    if (name != "NoBody")
        reportTree("We can't set Active Person " + name, __LINE__);
}
