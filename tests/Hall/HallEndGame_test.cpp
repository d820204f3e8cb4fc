// The hall's end of the game: the two lists of "EndGameObjects.xml", the refresh of what is drawn,
// and the reset for a new game ("DestroyHall", a new player profile).
#include "Hall/HallTestSupport.h"
#include "Characters/LittlePeople.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"

#include <gtest/gtest.h>

namespace {

using halltest::HallTest;
using halltest::heard;
using halltest::object;
using Lines = std::vector<std::string>;

// The butler with the objects it carries: it answers "GetYourObjects" with `carried` and records
// every message it gets in the shared order as "LittlePeople Publisher/Data".
class CarryingButler : public LittlePeople
{
public:
    CarryingButler(const rapidxml::xml_node<char>& node, const std::string& name) : LittlePeople(node, name, false) {}
    Message QueryState(const Message& query) override
    {
        return query.is("GetYourObjects") ? Message(carried()) : Message();
    }
    void AcceptMessage(const Message& message) override
    {
        heard().push_back(name + " " + message.getPublisher() + "/" + message.getData());
    }
    static std::string& carried()
    {
        static std::string names;
        return names;
    }
};

// The shop widget, recording into the same order as "Shop Publisher/Data".
class OrderedShop : public GUI::Widget
{
public:
    explicit OrderedShop(const std::string& name, const TiXmlElement* element = nullptr) : GUI::Widget(name, element) {}
    void AcceptMessage(const Message& message) override
    {
        heard().push_back(getName() + " " + message.getPublisher() + "/" + message.getData());
    }
};

// Sounds that put the release of a sample into the same order as "Sounds Release Sample".
class OrderedSounds : public scenetest::RecordingSounds
{
public:
    void ReleaseSample(const std::string& sample) override { heard().push_back("Sounds Release " + sample); }
};

class HallEndGameTest : public HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        setSceneSoundSource(&orderedSounds);
        RegisterHallObjectType("CarryingButler", [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new CarryingButler(element, name));
        });
        GUI::WidgetFactory::RegisterWidgetType("HallOrderedShop", GUI::WidgetFactory::creatorOf<OrderedShop>());
        filetest::writeFile("shop_layers.xml",
                            "<Layers><Layer name='Shop'><Controls><HallOrderedShop name='Shop'/></Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("shop_layers.xml");
        CarryingButler::carried().clear();
        textures.add("BirdStand", 20, 20, [](int, int) { return true; });
    }
    void TearDown() override
    {
        ScriptCharacters::reset();
        HallTest::TearDown();
        Core::GUIManager::clear();
    }

    // The scene objects whose drawn flag is set, in name order.
    Lines drawnNames()
    {
        Lines names;
        for (auto& entry : hall->objects)
            if (entry.second->IsDrawn())
                names.push_back(entry.first);
        return names;
    }

    OrderedSounds orderedSounds;
};

} // namespace

TEST_F(HallEndGameTest, ListsComeInFileOrderAndAMissingOrBrokenFileLeavesThemEmpty)
{
    writePurchases(object("Rocket", "Listener", 0, 0));
    filetest::writeFile("EndGameObjects.xml",
                        "<Whatever><AfterEndGameObjects name='After2'/><EndGameObjects name='Rocket'/>"
                        "<Other name='x'/><EndGameObjects/><EndGameObjects name='Nowhere'/>"
                        "<AfterEndGameObjects name='After1'/></Whatever>");
    Hall& scene = makeHall();
    EXPECT_EQ(scene.endGameObjects, (Lines {"Rocket", "", "Nowhere"}));
    EXPECT_EQ(scene.afterEndGameObjects, (Lines {"After2", "After1"}));
    // Names the hall does not hold are skipped.
    heard().clear();
    scene.AcceptMessage(Message("StartCloseEyes"));
    EXPECT_EQ(halltest::heardBy("Rocket"), (Lines {"Start0/"}));

    for (const char* text : {"", "<Broken><EndGameObjects name='a'>"}) {
        hall.reset();
        if (*text)
            filetest::writeFile("EndGameObjects.xml", text);
        else
            std::filesystem::remove("EndGameObjects.xml");
        Hall& bare = makeHall();
        EXPECT_TRUE(bare.endGameObjects.empty() && bare.afterEndGameObjects.empty()) << text;
        heard().clear();
        bare.AcceptMessage(Message("StartCloseEyes"));
        bare.AcceptMessage(Message("ResetAfterEndGame"));
        EXPECT_TRUE(halltest::heardBy("Rocket").empty()) << text;
    }
}

TEST_F(HallEndGameTest, AnObjectListedAgainIsKeptOnceAndTheCopiesAreLogged)
{
    writePurchases(object("Rocket", "Listener", 0, 0) + object("After1", "Listener", 0, 0));
    std::string copies;
    for (int i = 0; i < 2000; ++i)
        copies += "<EndGameObjects name='Rocket'/>";
    filetest::writeFile("EndGameObjects.xml", "<R><EndGameObjects name='Nowhere'/>" + copies +
                                                  "<AfterEndGameObjects name='After1'/><AfterEndGameObjects name='After1'/>"
                                                  "<AfterEndGameObjects name='Rocket'/></R>");
    filetest::LogCapture log("end_game.log");
    Hall& scene = makeHall();
    EXPECT_EQ(scene.endGameObjects, (Lines {"Nowhere", "Rocket"}));
    EXPECT_EQ(scene.afterEndGameObjects, (Lines {"After1", "Rocket"}));
    EXPECT_EQ(log.count("\"Rocket\" is listed again in EndGameObjects; the copy is left out"), 1999u);
    EXPECT_EQ(log.count("\"After1\" is listed again in AfterEndGameObjects"), 1u);
    heard().clear();
    scene.AcceptMessage(Message("StartCloseEyes"));
    EXPECT_EQ(halltest::heardBy("Rocket"), (Lines {"Start0/"}));
}

TEST_F(HallEndGameTest, RefreshDrawsTheLooksTheButlerItsCarriedObjectsAndTheBirds)
{
    std::string objects = object("LittlePeople", "CarryingButler", 100, 50, 0, " texID=\"pic\"");
    for (const char* name : {"TV_0", "TV_1", "Kover_0", "Kover_1", "a", "b", "c", "Loose"})
        objects += object(name, "Probe", 0, 0);
    writePurchases(objects, halltest::purchase("TV", {{"TV_0"}, {"TV_1"}, {"Missing"}}) +
                                halltest::purchase("Kover", {{"Kover_0"}, {"Kover_1"}}));
    filetest::writeFile(
        "Butterfly_Bird.xml",
        "<Root><Birds><Points Number='1' name='Ground'><Point0 x='100' y='100' z='0' x2='300' y2='100' z2='0'/>"
        "</Points><Bird type='0' Number='0' timeScale='40' size='1' effName='Idle'><posCenter x='0' y='0'/>"
        "<posHead/><posHeadLeft/><posHeadRight/></Bird><PointsForSat name='Ground'/></Birds></Root>");
    Hall& scene = makeHall();
    ScriptCharacters::SelectHall();
    ASSERT_EQ(scene.birdFlock.GetBirdCount(), 1);
    scene.PutDownBone();
    scene.temporaryObjects.push_back(std::make_unique<GardenObject>(scenetest::XmlText("<Food/>").root(), "Food"));
    GardenObject& food = *scene.temporaryObjects.back();
    GardenObject& butler = *find("LittlePeople");

    // Faded out, the butler leaves the bone and the food alone; a specimen name the hall lacks is
    // skipped; the carried names split at the separators, an unknown one skipped.
    butler.alpha = 0.0f;
    CarryingButler::carried() = " (a/b,\tc) Ghost";
    scene.purchases[0].state = 2;
    scene.UpdateVisibility();
    EXPECT_EQ(drawnNames(), (Lines {"Kover_0", "LittlePeople", "a", "b", "c"}));
    EXPECT_FALSE(scene.bone->IsDrawn());
    EXPECT_FALSE(food.IsDrawn());
    EXPECT_TRUE(scene.birdFlock.GetBird(0)->IsDrawn());

    butler.alpha = 0.5f;
    CarryingButler::carried() = "c, a";
    scene.purchases[0].state = 0;
    scene.purchases[1].state = 1;
    scene.UpdateVisibility();
    EXPECT_EQ(drawnNames(), (Lines {"Kover_1", "LittlePeople", "TV_0", "a", "c"}));
    EXPECT_TRUE(scene.bone->IsDrawn());
    EXPECT_TRUE(food.IsDrawn());
}

TEST_F(HallEndGameTest, ResetForANewGameStopsSoundsClearsTheShopEndsTheSequenceAndRefreshes)
{
    filetest::writeFile("HallWay.txt", "[HallDrip]\nvolume=1\npause=3/8\n");
    filetest::writeFile("EndGameObjects.xml", "<R><EndGameObjects name='Rocket'/></R>");
    writePurchases(object("LittlePeople", "CarryingButler", 100, 50, 0, " texID=\"pic\"") +
                       object("Rocket", "Listener", 0, 0) + object("TV_0", "Probe", 0, 0) +
                       object("TV_1", "Probe", 0, 0),
                   halltest::purchase("TV", {{"TV_0"}, {"TV_1"}}));
    Hall& scene = makeHall();

    // Before any end game only the flags change, and the rocket is told to finish; the refresh of
    // what is drawn comes last (every object hears "triggerSet").
    const Lines once = {"Sounds Release HallDrip",   "Shop ClearShop/",          "Rocket Finish/",
                        "LittlePeople ResetDialog/", "LittlePeople triggerSet/", "Rocket triggerSet/"};
    heard().clear();
    scene.ResetForNewGame();
    EXPECT_EQ(heard(), once);
    EXPECT_EQ(drawnNames(), (Lines {"LittlePeople", "TV_0"}));

    // In the middle of the celebration, twice in a row: the same steps each time (every object hears
    // "DestroyHall" first).
    scene.AcceptMessage(Message("StartCloseEyes"));
    scene.endGameState = 4;
    scene.endGameTimer = 0.5f;
    scene.purchases[0].state = 1;
    heard().clear();
    scene.AcceptMessage(Message("DestroyHall"));
    scene.AcceptMessage(Message("DestroyHall"));
    Lines destroyed = {"LittlePeople DestroyHall/", "Rocket DestroyHall/"};
    destroyed.insert(destroyed.end(), once.begin(), once.end());
    Lines twice = destroyed;
    twice.insert(twice.end(), destroyed.begin(), destroyed.end());
    EXPECT_EQ(heard(), twice);
    EXPECT_EQ(scene.endGameState, 0);
    EXPECT_EQ(scene.endGameTimer, 0.0f);
    EXPECT_EQ(drawnNames(), (Lines {"LittlePeople", "TV_1"})) << "the purchases stay";

    // A new player profile resets the hall the same way, then loads that player's hall, which
    // refreshes what is drawn once more.
    const std::string player = gameInfo.getName();
    heard().clear();
    ASSERT_TRUE(gameInfo.AddNewPlayer("HallEndGameNewcomer"));
    Lines newcomer = once;
    newcomer.insert(newcomer.end(), {"LittlePeople triggerSet/", "Rocket triggerSet/"});
    EXPECT_EQ(heard(), newcomer);
    gameInfo.setActivePlayer(player);
    gameInfo.DeletePlayer("HallEndGameNewcomer");
}
