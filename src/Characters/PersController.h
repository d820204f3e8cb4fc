#pragma once
// The characters' dialogue trees: the butler alone, or the butler and the dog together, say one
// phrase after another, each next phrase drawn by weight among the options whose conditions on the
// hall's purchases hold. A script starts a tree through the hall; the characters walk into place on
// their own script logic and report "PersReadyToDialog", speak each phrase and report
// "FinishDialogAction"; the controller answers each report with the next phrase until a phrase
// marked as the last one has been spoken. Each estate scene holds one by value; only the hall's is
// loaded and started (the garden's stays idle and ignores every message).
//
// The characters are driven only through what every character has, so the controller keeps them
// as characters; the hall hands it its butler and its dog.
#include <map>
#include <set>
#include <string>

#include "Characters/DialogTree.h"
#include "Core/App/Message.h"

class PeopleParent;

class PersController
{
public:
    static constexpr const char* kFile = "DialogSettings.xml";

    // Stores both characters, then adds the trees of the file to those held (a tree already held
    // keeps its content) and lists their names in the shop's "DialogList". A missing file changes
    // nothing else.
    void Load(PeopleParent* butler, PeopleParent* dog);
    // The butler alone: he leaves what he does and enters the dialogue.
    void StartDialogTree(const std::string& name, int start);
    // With "Velmer_Dog" the dog takes part too; any other partner switches nobody.
    void StartDialogTreeWithPerson(const std::string& name, int start, const std::string& partner);
    // "UpdateDialogState", "PersReadyToDialog" and "FinishDialogAction", the data naming the sender
    // ("Velmer", "Dog"); ignored while idle.
    void AcceptMessage(const Message& message);
    // A click on a character during a dialogue: the dialogue ends and "PersOnClick" hears of it.
    void OnPersonClick(const std::string& name);
    // Ends the dialogue.
    void ResetTalkers();
    // "Velmer" or "Dog": that character's behaviour ends (not fully).
    void FastFinishCurrentBehaviour(const std::string& name);
    // Only "NoBody" is accepted; it changes nothing.
    void SetTalkActivePerson(const std::string& name);
    // One of the vertex's options: drawn by weight among those whose terms all hold (the first
    // option when none holds, reported); among options with the chosen num, the first. Null for a
    // vertex without options.
    const DialogOption* ChooseNextOption(const DialogVertex& vertex);

    PeopleParent* butler = nullptr;
    PeopleParent* dog = nullptr;
    std::map<std::string, DialogTree> trees;
    int currentVertex = 0;
    std::string currentTree;
    // 0 idle, 1 started (nobody ready yet), 2 one of the pair ready, 4 talking.
    int state = 0;
    // 0 the butler and the dog, 1 the butler alone.
    int talkers = 1;

private:
    // Both characters out of the dialogue (the dog first), or the butler alone.
    void leaveDialogMode();
    // Starts a tree after the talkers were chosen; false (idle) for an unknown tree.
    bool beginTree(const std::string& name, int start);
    // The first phrase: the roles by position, then the phrase to each talker.
    void talkCurrentVertex(PeopleParent* first, PeopleParent* second);
    void onReady(const std::string& sender);
    void onFinishAction(const std::string& sender);
    void updateRoles();
    // The current vertex, or null after reporting that the tree has none there.
    const DialogVertex* currentVertexOrReport();
    // Bad tree data: the dialogue ends and every talker returns to its own logic.
    void endOnBadData();
    bool termHolds(const DialogTerm& term);
    // Kinds named by terms that are no purchase kind, each reported once.
    std::set<std::string> unknownKinds;
};
