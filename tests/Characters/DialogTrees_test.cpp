// The dialogue trees: reading "DialogSettings.xml", the controller's states with the butler alone
// and with the dog, the weighted choice of the next phrase on the hall's purchases, the jumps into
// other trees, the roles by position, clicks and the scene's calls, and trees whose positions do
// not exist. The butler is the real one; the dog is a test character answering as the dog does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "Characters/PersController.h"
#include "Core/Screens/GUIManager.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "Support/TestCharacter.h"
#include "math/Random.h"

namespace {

using Lines = std::vector<std::string>;

// The hall as the controller and the butler reach it: purchase states by kind number, and
// "AllFinishDialog" handed to the controller as the real hall does.
class TreeHall : public CharacterHall
{
public:
    TreeHall() { setCharacterHall(this); }
    ~TreeHall() override { setCharacterHall(nullptr); }
    int GetPurchaseState(int index) const override
    {
        const auto found = states.find(index);
        return found == states.end() ? 0 : found->second;
    }
    void AcceptMessage(const Message& message) override
    {
        received.push_back(message.getPublisher());
        if (controller && message.is("AllFinishDialog"))
            controller->ResetTalkers();
    }
    bool DogOnScene() const override { return dogOnScene; }
    std::map<int, int> states;
    Lines received;
    PersController* controller = nullptr;
    bool dogOnScene = true;
};

// The shop's developer list of tree names.
class TreeList : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void AcceptMessage(const Message& message) override
    {
        items().push_back(message.getPublisher() + (message.getData().empty() ? "" : " " + message.getData()));
    }
    static Lines& items()
    {
        static Lines list;
        return list;
    }
};

const char* const kTreeScripts = R"(
    said = {}
    local function rec(text) said[#said + 1] = text end
    function Velmer_TalkActionById(id) rec('Velmer ' .. id) end
    function Dog_TalkActionById(id) rec('Dog ' .. id) end
    function PersOnClick(m)
        local v = m:getVariables()
        rec('PersOnClick ' .. v:getString('personDialog') .. ' ' .. v:getString('onClick'))
    end
    function takeSaid() local text = table.concat(said, ', '); said = {}; return text end
)";

// The pair tree runs 0 -> 1 -> 2 (last); "Alone" is the butler's, two phrases; "Jump" leaves for
// position 1 of "Alone"; "Kennel" chooses on the kennel; the rest hold bad positions.
const char* const kTrees = R"(<Dialog>
  <Tree name="Pair">
    <Vertex numVertex="2" textId="P2" lastPhrase="true"/>
    <Vertex numVertex="0" textId="P0"><OtherVertex num="1" weight="1"/></Vertex>
    <Vertex numVertex="1" textId="P1"><OtherVertex num="2" weight="1"/></Vertex>
  </Tree>
  <Tree name="Alone">
    <Vertex numVertex="0" textId="A0"><OtherVertex num="1" weight="5"/></Vertex>
    <Vertex numVertex="1" textId="A1" lastPhrase="true"/>
  </Tree>
  <Tree name="Jump">
    <Vertex numVertex="0" textId="J0"><OtherVertex num="1" weight="1" nameTree="Alone"/></Vertex>
    <Vertex numVertex="1" textId="J1" lastPhrase="true"/>
  </Tree>
  <Tree name="Kennel">
    <Vertex numVertex="0" textId="K0">
      <OtherVertex num="1" weight="1"><Term nameObject="Kennel" isExist="true"/></OtherVertex>
      <OtherVertex num="2" weight="3"/>
    </Vertex>
    <Vertex numVertex="1" textId="K1" lastPhrase="true"/>
    <Vertex numVertex="2" textId="K2" lastPhrase="true"/>
  </Tree>
  <Tree name="PastTheEnd">
    <Vertex numVertex="0" textId="E0"><OtherVertex num="7" weight="1"/></Vertex>
  </Tree>
  <Tree name="NoSuchJump">
    <Vertex numVertex="0" textId="N0"><OtherVertex num="0" weight="1" nameTree="Nowhere"/></Vertex>
  </Tree>
  <Tree name="NoOptions">
    <Vertex numVertex="0" textId="O0"/>
  </Tree>
</Dialog>)";

} // namespace

class DialogTrees : public ::testing::Test
{
protected:
    DialogTrees()
    {
        PathMap::ResetShared();
        luatest::openHost();
        EXPECT_EQ(luatest::runChunk(kTreeScripts), "");
        GUI::WidgetFactory::RegisterWidgetType("TreeTestDialogList", GUI::WidgetFactory::creatorOf<TreeList>());
        filetest::writeFile("shop.xml", "<Layers><Layer name=\"Shop\"><Controls><TreeTestDialogList name=\"DialogList\"/>"
                                        "</Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("shop.xml");
        TreeList::items().clear();
        filetest::writeFile(PersController::kFile, kTrees);
        dog.name = "Dog";
        dog.personName = "Dog";
        butler.x = 300.0f;
        dog.x = 200.0f;
        hall.controller = &controller;
        controller.Load(&butler, &dog);
        math::srand(3);
    }
    ~DialogTrees() override
    {
        Core::GUIManager::clear();
        ScriptCharacters::reset();
        luatest::runChunk("said = nil; takeSaid = nil; Velmer_TalkActionById = nil; Dog_TalkActionById = nil; "
                          "PersOnClick = nil");
    }
    std::string said()
    {
        luatest::runChunk("saidText = takeSaid()");
        return luatest::globalString("saidText");
    }
    void send(const char* publisher, const char* sender) { controller.AcceptMessage(Message(publisher, sender)); }
    // The controller's state and the butler's and the dog's dialogue states.
    std::string states() const
    {
        return std::to_string(controller.state) + " " + std::to_string(butler.dialogState) + " " +
               std::to_string(dog.dialogState);
    }
    static bool endsWithFinishDialogAction(const PeopleParent& character)
    {
        if (character.actions.empty())
            return false;
        for (const ActionMessage& end : character.actions.back().endMessages)
            if (end.message.is("FinishDialogAction"))
                return true;
        return false;
    }
    // The pair, both ready: the first phrase is said.
    void startPair(const char* tree, int start = 0)
    {
        controller.StartDialogTreeWithPerson(tree, start, "Velmer_Dog");
        send("PersReadyToDialog", "Dog");
        send("PersReadyToDialog", "Velmer");
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{std::filesystem::current_path() / "log.htm"};
    TreeHall hall;
    LittlePeople butler{"LittlePeople", false};
    TestCharacter dog;
    PersController controller;
};

TEST_F(DialogTrees, ReadingSortsVerticesListsTreesAndKeepsThoseHeld)
{
    EXPECT_EQ(TreeList::items(), (Lines {"Clear", "AddItem Pair", "AddItem Alone", "AddItem Jump", "AddItem Kennel",
                                         "AddItem PastTheEnd", "AddItem NoSuchJump", "AddItem NoOptions"}));
    const DialogTree& pair = controller.trees.at("Pair");
    ASSERT_EQ(pair.vertices.size(), 3u);
    EXPECT_EQ(pair.vertices[0].textId, "P0");
    EXPECT_EQ(pair.vertices[2].textId, "P2");
    EXPECT_TRUE(pair.vertices[2].lastPhrase);
    EXPECT_EQ(controller.trees.at("Jump").vertices[0].options[0].nameTree, "Alone");

    // Only exactly "true" is true; the first of two terms on one kind counts; gaps in the numbers
    // are closed by position; a vertex without its number is logged and counts as 0.
    filetest::writeFile(PersController::kFile, R"(<Dialog>
      <Tree name="Pair"><Vertex numVertex="0" textId="changed"/></Tree>
      <T name="Flags">
        <Vertex numVertex="9" textId="nine" lastPhrase="True"/>
        <Vertex numVertex="4" textId="four" lastPhrase="1">
          <OtherVertex num="1" weight="2"><Term nameObject="TV" isExist="true"/><Term nameObject="TV" isExist="false"/>
          </OtherVertex>
        </Vertex>
        <Vertex textId="unnumbered" lastPhrase="yes"/>
      </T>
    </Dialog>)");
    TreeList::items().clear();
    controller.state = 4;
    controller.Load(&butler, &dog);
    EXPECT_EQ(controller.state, 0);
    EXPECT_EQ(TreeList::items(), (Lines {"Clear", "AddItem Pair", "AddItem Flags"}));
    EXPECT_EQ(controller.trees.at("Pair").vertices[0].textId, "P0");   // held trees keep their content
    const DialogTree& flags = controller.trees.at("Flags");
    ASSERT_EQ(flags.vertices.size(), 3u);
    EXPECT_EQ(flags.vertices[0].textId, "unnumbered");
    EXPECT_EQ(flags.vertices[1].textId, "four");
    EXPECT_EQ(flags.vertices[2].textId, "nine");
    for (const DialogVertex& vertex : flags.vertices)
        EXPECT_FALSE(vertex.lastPhrase) << vertex.textId;
    ASSERT_EQ(flags.vertices[1].options[0].terms.size(), 1u);
    EXPECT_TRUE(flags.vertices[1].options[0].terms.at("TV").isExist);
    EXPECT_EQ(log.count("has no \"numVertex\""), 1u) << log.text();

    // A missing file keeps the trees and takes the new characters; nothing else happens.
    std::filesystem::remove(PersController::kFile);
    TreeList::items().clear();
    controller.state = 4;
    controller.Load(&butler, nullptr);
    EXPECT_EQ(controller.state, 4);
    EXPECT_EQ(controller.dog, nullptr);
    EXPECT_EQ(controller.trees.size(), 8u);
    EXPECT_TRUE(TreeList::items().empty());
    EXPECT_EQ(log.count("is missing or empty; no dialogue trees are loaded"), 1u);
}

TEST_F(DialogTrees, PairTalksFromReadyToTheLastPhrase)
{
    controller.StartDialogTreeWithPerson("Pair", 0, "Velmer_Dog");
    EXPECT_EQ(states(), "1 1 1");
    EXPECT_EQ(controller.talkers, 0);

    // The first one ready waits for the other.
    send("PersReadyToDialog", "Dog");
    EXPECT_EQ(states(), "2 1 1");
    ASSERT_EQ(dog.actions.size(), 1u);
    EXPECT_TRUE(dog.actions.front().untilReleased);
    EXPECT_EQ(said(), "");

    // Both ready: the one further right is passive (2), and both say the phrase.
    send("PersReadyToDialog", "Velmer");
    EXPECT_EQ(states(), "4 2 1");
    EXPECT_EQ(said(), "Velmer P0, Dog P0");
    EXPECT_TRUE(endsWithFinishDialogAction(butler));
    EXPECT_TRUE(endsWithFinishDialogAction(dog));

    // The butler's end of the step ends the dog's too; the next phrase goes to both.
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(said(), "Velmer P1, Dog P1");
    EXPECT_EQ(controller.currentVertex, 1);
    EXPECT_EQ(states(), "4 2 1");   // the roles are not recomputed

    send("FinishDialogAction", "Dog");
    EXPECT_EQ(said(), "Velmer P2, Dog P2");
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(states(), "0 0 0");
    EXPECT_EQ(said(), "");
}

TEST_F(DialogTrees, TwoEndsOfOnePhraseAdvanceTwice)
{
    startPair("Pair");
    said();
    send("FinishDialogAction", "Dog");
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(said(), "Velmer P1, Dog P1, Velmer P2, Dog P2");
    EXPECT_EQ(controller.currentVertex, 2);
}

TEST_F(DialogTrees, ButlerAloneStaysInTheDialogueUntilTheSceneEndsIt)
{
    controller.StartDialogTree("Alone", 0);
    EXPECT_EQ(states(), "1 1 0");
    send("PersReadyToDialog", "Velmer");
    EXPECT_EQ(states(), "4 2 0");
    EXPECT_EQ(said(), "Velmer A0");
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(said(), "Velmer A1");
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(states(), "0 2 0");

    // A new start takes him out of the old dialogue first: his fast finish would end the new one.
    hall.received.clear();
    controller.StartDialogTreeWithPerson("Pair", 0, "Velmer_Dog");
    EXPECT_EQ(states(), "1 1 1");
    EXPECT_EQ(std::count(hall.received.begin(), hall.received.end(), "AllFinishDialog"), 0);

    // The scene's end of the dialogue, and a start while one runs, leave the dialogue mode.
    controller.StartDialogTree("Alone", 1);
    EXPECT_EQ(states(), "1 1 0");
    EXPECT_EQ(controller.currentVertex, 1);
    controller.ResetTalkers();
    EXPECT_EQ(states(), "0 0 0");
}

TEST_F(DialogTrees, KennelWeightsFollowThePurchase)
{
    // r = rand() / 32768 * 4 in [0, 4): bought, the kennel's option (weight 1) for r <= 1; not
    // bought, the other one always.
    const DialogVertex& vertex = controller.trees.at("Kennel").vertices[0];
    int kennelChosen = 0;
    for (unsigned seed = 100003; seed <= 6000180; seed += 100003) {
        math::srand(seed);
        const bool small = math::rand() / 32768.0f * 4.0f <= 1.0f;
        hall.states[3] = 0;
        math::srand(seed);
        EXPECT_EQ(controller.ChooseNextOption(vertex)->num, 2) << seed;
        hall.states[3] = 2;
        math::srand(seed);
        const int chosen = controller.ChooseNextOption(vertex)->num;
        EXPECT_EQ(chosen, small ? 1 : 2) << seed;
        kennelChosen += chosen == 1;
    }
    EXPECT_GT(kennelChosen, 0);
    EXPECT_LT(kennelChosen, 60);
}

TEST_F(DialogTrees, OptionsWithoutCandidatesUnknownKindsAndSharedNumbers)
{
    DialogVertex vertex;
    vertex.textId = "Q";
    DialogOption needsTv{4, 1, "First", {{"TV", DialogTerm{"TV", true}}}};
    DialogOption needsNoTv{5, 1, "", {{"TV", DialogTerm{"TV", false}}}};
    vertex.options = {needsTv, needsNoTv};
    hall.states[5] = 1;
    EXPECT_EQ(controller.ChooseNextOption(vertex)->num, 4);
    hall.states[5] = 0;
    EXPECT_EQ(controller.ChooseNextOption(vertex)->num, 5);

    // No option holds: reported, and the first is taken.
    vertex.options = {DialogOption{6, 1, "", {{"Gnome", DialogTerm{"Gnome", false}}}}};
    EXPECT_EQ(controller.ChooseNextOption(vertex)->num, 6);
    EXPECT_EQ(controller.ChooseNextOption(vertex)->num, 6);
    EXPECT_EQ(log.count("No such purchase: Gnome"), 1u);
    EXPECT_EQ(log.count("No next vertex in dialog: Q"), 2u);

    // Of options with the chosen number, the first one's tree counts.
    vertex.options = {DialogOption{1, 0, "Other", {}}, DialogOption{1, 5, "", {}}};
    EXPECT_EQ(controller.ChooseNextOption(vertex)->nameTree, "Other");
    EXPECT_EQ(controller.ChooseNextOption(DialogVertex {}), nullptr);
}

TEST_F(DialogTrees, NameTreeJumpsIntoAnotherTree)
{
    controller.StartDialogTree("Jump", 0);
    send("PersReadyToDialog", "Velmer");
    send("FinishDialogAction", "Velmer");
    EXPECT_EQ(said(), "Velmer J0, Velmer A1");
    EXPECT_EQ(controller.currentTree, "Alone");
    EXPECT_EQ(controller.currentVertex, 1);
}

TEST_F(DialogTrees, RolesFollowThePositionsOfThePair)
{
    startPair("Pair");
    const struct
    {
        float dogX;
        const char* roles;   // butler, dog
    } cases[] = {{100.0f, "4 2 1"}, {500.0f, "4 1 2"}, {300.0f, "4 1 2"}};
    for (const auto& c : cases) {
        dog.x = c.dogX;
        send("UpdateDialogState", "");
        EXPECT_EQ(states(), c.roles) << c.dogX;
    }
    // The butler alone keeps his role.
    controller.StartDialogTree("Alone", 0);
    send("PersReadyToDialog", "Velmer");
    dog.x = 100.0f;
    send("UpdateDialogState", "");
    EXPECT_EQ(states(), "4 2 0");
}

TEST_F(DialogTrees, IdleControllersIgnoreEveryMessage)
{
    PersController garden;   // never loaded, as the garden's
    for (PersController* idle : {&controller, &garden})
        for (const char* publisher : {"PersReadyToDialog", "FinishDialogAction", "UpdateDialogState"})
            for (const char* sender : {"Velmer", "Dog"})
                idle->AcceptMessage(Message(publisher, sender));
    EXPECT_EQ(states(), "0 0 0");
    EXPECT_EQ(garden.state, 0);
    EXPECT_TRUE(butler.actions.empty());
    EXPECT_TRUE(dog.actions.empty());
    EXPECT_EQ(said(), "");
}

TEST_F(DialogTrees, ClickEndsTheDialogueAndCallsTheScript)
{
    startPair("Pair");
    said();
    controller.OnPersonClick("Dog");
    EXPECT_EQ(states(), "0 0 0");
    EXPECT_EQ(said(), "PersOnClick Velmer_Dog Dog");

    controller.StartDialogTree("Alone", 0);
    controller.OnPersonClick("Velmer");
    EXPECT_EQ(said(), "PersOnClick Velmer Velmer");
    EXPECT_EQ(states(), "0 0 0");
}

TEST_F(DialogTrees, SceneCallsByName)
{
    controller.SetTalkActivePerson("NoBody");
    controller.SetTalkActivePerson("Dog");
    EXPECT_EQ(log.count("We can't set Active Person"), 1u);
    EXPECT_EQ(log.count("We can't set Active Person Dog"), 1u);

    // "EndWaitPerson": the dog's behaviour ends; the butler's fast finish in a dialogue asks the
    // hall to end it.
    startPair("Pair");
    dog.Wait(5.0f);
    controller.FastFinishCurrentBehaviour("Cat");
    EXPECT_FALSE(dog.actions.empty());
    controller.FastFinishCurrentBehaviour("Dog");
    EXPECT_TRUE(dog.actions.empty());
    EXPECT_EQ(controller.state, 4);
    controller.FastFinishCurrentBehaviour("Velmer");
    EXPECT_EQ(states(), "0 0 0");
}

TEST_F(DialogTrees, BadPositionsEndTheTalkAndBothReturnToTheirLogic)
{
    const struct
    {
        const char* tree;
        int start;
        const char* report;
    } cases[] = {
        {"Pair", 3, "The dialogue tree Pair has no vertex at position 3"},
        {"Pair", -1, "The dialogue tree Pair has no vertex at position -1"},
        {"PastTheEnd", 0, "The dialogue tree PastTheEnd has no vertex at position 7"},
        {"NoSuchJump", 0, "No Such DialogTree: Nowhere"},
        {"NoOptions", 0, "Dialog vertex without options: O0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        startPair(c.tree, c.start);
        send("FinishDialogAction", "Velmer");
        EXPECT_EQ(states(), "0 0 0");
        EXPECT_EQ(log.count(c.report), 1u);
        // The butler alone returns to his logic too.
        controller.StartDialogTree(c.tree, c.start);
        send("PersReadyToDialog", "Velmer");
        send("FinishDialogAction", "Velmer");
        EXPECT_EQ(states(), "0 0 0");
        EXPECT_EQ(log.count(c.report), 2u);
    }

    // An unknown tree is refused: nobody enters a dialogue.
    controller.StartDialogTreeWithPerson("Missing", 0, "Velmer_Dog");
    EXPECT_EQ(states(), "0 0 0");
    EXPECT_EQ(log.count("No Such DialogTree: Missing"), 1u);
}

// A pair's tree before the dog is on the scene (he is not updated, so never reports ready): the talk
// ends at once with a log line and nobody waits; the butler's own trees still start.
TEST_F(DialogTrees, APairTreeWithoutTheDogOnTheSceneEndsAtOnce)
{
    hall.dogOnScene = false;
    controller.StartDialogTreeWithPerson("Pair", 0, "Velmer_Dog");
    EXPECT_EQ(states(), "0 0 0");
    EXPECT_EQ(log.count("the tree \"Pair\" needs the dog, who is not on the scene yet; the talk ends"), 1u);
    send("PersReadyToDialog", "Velmer");
    EXPECT_EQ(states(), "0 0 0");
    controller.StartDialogTree("Pair", 0);
    EXPECT_EQ(states(), "1 1 0");
}

// The demo's trees: every phrase has its text, every option leads to a vertex that exists, and the
// pair's tree asks about the kennel, jumps into another tree and ends.
TEST_F(DialogTrees, DemoTreesLeadToPhrasesThatExist)
{
    const std::string data = QD_TEST_DATA_DIR;
    filetest::writeFile(PersController::kFile, filetest::readFile(data + "/DialogSettings.xml"));
    const std::string texts = filetest::readFile(data + "/texts/dialog_trees.xml");
    PersController demo;
    demo.Load(&butler, &dog);
    ASSERT_EQ(demo.trees.size(), 3u);
    bool kennelTerm = false;
    bool jump = false;
    bool last = false;
    for (const auto& [name, tree] : demo.trees) {
        for (const DialogVertex& vertex : tree.vertices) {
            EXPECT_NE(texts.find(">" + vertex.textId + "<"), std::string::npos) << vertex.textId;
            EXPECT_TRUE(vertex.lastPhrase || !vertex.options.empty()) << vertex.textId;
            last = last || (name != "VelmerAlone" && vertex.lastPhrase);
            for (const DialogOption& option : vertex.options) {
                const std::string target = option.nameTree.empty() ? name : option.nameTree;
                ASSERT_TRUE(demo.trees.count(target)) << target;
                EXPECT_NE(demo.trees.at(target).VertexAt(option.num), nullptr) << vertex.textId;
                kennelTerm = kennelTerm || option.terms.count("Kennel");
                jump = jump || !option.nameTree.empty();
            }
        }
    }
    EXPECT_TRUE(kennelTerm && jump && last);
    EXPECT_NE(texts.find(">Tree_Clicked<"), std::string::npos);
}
