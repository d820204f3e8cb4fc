// The garden scene: what "FirstTimeLoad" builds, the looks of the progress digits (bad digits
// included), the flight paths its purchases open, its random picks, its depth order, its clicks,
// the design preview and the fireworks.
#include "GardenTestSupport.h"

#include "Core/App/MessageManagerImpl.h"
#include "Estate/GardenCage.h"
#include "Estate/GardenCageFront.h"
#include "Effects/EffectsLibrary.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "math/Random.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using gardentest::GardenTest;
using halltest::events;
using halltest::object;
using halltest::purchase;
using Events = std::vector<std::string>;

// The tests write a small garden and its purchase list to files, load them into a scene, then
// drive it by messages, frames, draws and mouse calls. Results are read from the scene's own
// fields, from the events the probe objects record, from the log and from the recorded sounds. The
// event and heard lists keep growing, so a test clears them just before the step it measures.
class GardenSceneTest : public GardenTest
{
};

// Gives "name:active list" for the enabled sets in their stored order, so one comparison checks
// which sets are open, which list each uses and that no other set is open.
std::vector<std::string> enabledSets(const std::vector<FlightPathSet>& sets)
{
    std::vector<std::string> names;
    for (const FlightPathSet& set : sets)
        if (set.IsEnabled())
            names.push_back(set.GetName() + ":" + std::to_string(set.GetActiveList()));
    return names;
}

// The garden is made by hand here, not through makeGarden, so that its state can be checked
// between construction and "FirstTimeLoad".
TEST_F(GardenSceneTest, FirstTimeLoadBuildsObjectsPurchasesAndButterflies)
{
    // Swan, Loose and Odd must leave no object behind, while the single Cage element yields two,
    // the cage and its front. The two Twice elements differ in position to show which one
    // survives.
    writeGarden(object("LittlePeople", "littlePeople", 100, 50, 0, " texID=\"pic\"") +
                object("Dog", "Dog", 200, 50, 0, " texID=\"pic\"") + object("Birds", "Cage", 5, 6) +
                object("Swan", "Swan", 0, 0) + object("Loose", "CageFront", 0, 0) + object("Odd", "Phone", 0, 0) +
                object("Twice", "Probe", 1, 2) + object("Twice", "Probe", 30, 40) + object("Far", "Probe", 7, 8, 25));
    auto garden = std::make_unique<Garden>("Garden");
    EXPECT_EQ(currentGarden(), garden.get());
    EXPECT_EQ(&gardenScriptLink(), garden.get());
    EXPECT_TRUE(garden->objects.empty());   // nothing before "FirstTimeLoad"
    EXPECT_EQ(garden->fireworksColours.size(), 13u);
    EXPECT_EQ(garden->fireworksColours[12], Color(40, 202, 204, 255));
    gameInfo.setLocalString("GardenGardenProgress", "");
    garden->AcceptMessage(Message("FirstTimeLoad"));
    // The local variable hides the fixture's member of the same name, hence this->. After the move
    // the local is null, and in() can look objects up only once the member holds the garden.
    this->garden = std::move(garden);

    std::vector<std::string> names;
    for (const auto& entry : this->garden->objects)
        names.push_back(entry.first);
    EXPECT_EQ(names, (Events {"Birds", "BirdsFront", "Dog", "Far", "LittlePeople", "Twice"}));
    // The first Twice stands at x = 1 and the second at x = 30, so 1 proves that the earlier
    // object was kept.
    EXPECT_EQ(in("Twice")->x, 1.0f);   // the newcomer is deleted
    EXPECT_EQ(log.count("a second object is named \"Twice\""), 1u);
    EXPECT_EQ(in("Far")->yBound, 25.0f);
    // Only the cage itself is listed; its front is an ordinary entry of objects.
    EXPECT_EQ(this->garden->cages, (std::vector<GardenObject*> {in("Birds")}));
    EXPECT_NE(dynamic_cast<GardenCage*>(in("Birds")), nullptr);
    EXPECT_NE(dynamic_cast<GardenCageFront*>(in("BirdsFront")), nullptr);
    ASSERT_EQ(this->garden->purchases.size(), 15u);
    EXPECT_EQ(this->garden->purchases[3].name, "Kennel");
    EXPECT_EQ(this->garden->butterflies.size(), 8u);
    EXPECT_EQ(this->garden->activeButterflies, 3);
    EXPECT_EQ(this->garden->butterflyPaths.size(), 11u);
    ScriptCharacters::SelectGarden();
    EXPECT_EQ(ScriptCharacters::currentButler(), in("LittlePeople"));
    EXPECT_EQ(ScriptCharacters::currentDog(), in("Dog"));

    // Destroying the garden must also clear the global pointer and the selected butler, which
    // would otherwise point at deleted objects.
    this->garden.reset();
    EXPECT_EQ(currentGarden(), nullptr);
    EXPECT_EQ(ScriptCharacters::currentButler(), nullptr);
    ScriptCharacters::reset();
}

// Digit i of the progress text is the state of purchase i, and the object named after the purchase
// with that digit is the one shown. "0201" therefore shows Gazone_0, Cage_2, Trees_0 and Kennel_1.
TEST_F(GardenSceneTest, ProgressDigitsShowTheirSpecimens)
{
    writeGarden(probesOfAllLooks(), gardentest::gardenPurchases(4));
    Garden& scene = makeGarden("0201");
    EXPECT_EQ(scene.GetPurchaseState(0), 0);
    EXPECT_EQ(scene.GetPurchaseState(1), 2);
    EXPECT_EQ(scene.GetPurchaseState(3), 1);
    for (const char* shown : {"Gazone_0", "Cage_2", "Trees_0", "Kennel_1"})
        EXPECT_TRUE(in(shown)->IsDrawn()) << shown;
    for (const char* hidden : {"Gazone_1", "Cage_0", "Cage_1", "Kennel_0"})
        EXPECT_FALSE(in(hidden)->IsDrawn()) << hidden;
    events().clear();
    scene.Update(0.1f);
    // Hidden looks get no update, and the shown ones are updated in purchase order; by name,
    // Cage_2 would come first.
    EXPECT_EQ(events(), (Events {"Update Gazone_0", "Update Cage_2", "Update Trees_0", "Update Kennel_1"}));
    EXPECT_EQ(scene.activeButterflies, 3);   // the lawn is not bought

    // The active player's digits, each checked: letters are not bought, extra digits are ignored, a
    // short text leaves the rest, a digit beyond the looks shows nothing.
    gameInfo.setLocalString("GardenGardenProgress", "1x9");
    // With "1x9" on top of "0201", purchase 0 becomes 1, the letter makes purchase 1 fall from 2
    // to 0, purchase 2 becomes 9, and purchase 3 has no digit and keeps its 1.
    scene.AcceptMessage(Message("LoadGarden"));
    EXPECT_EQ(scene.GetPurchaseState(0), 1);
    EXPECT_EQ(scene.GetPurchaseState(1), 0);
    EXPECT_EQ(scene.GetPurchaseState(2), 9);
    EXPECT_EQ(scene.GetPurchaseState(3), 1);
    // The lawn's digit is now 1, which adds a fourth active butterfly.
    EXPECT_EQ(scene.activeButterflies, 4);
    // State 9 has no matching object, and the look shown before must still be hidden.
    EXPECT_FALSE(in("Trees_0")->IsDrawn());
    EXPECT_EQ(log.count("GardenGardenProgress: character 1 is not a digit"), 1u);
    EXPECT_EQ(log.count("GardenGardenProgress has 3 digits for 4 purchases"), 1u);
    gameInfo.setLocalString("GardenGardenProgress", "00001111");
    scene.AcceptMessage(Message("LoadGarden"));
    // Only the first four digits count: purchase 3 drops from 1 to 0, and the ones behind them
    // have no effect.
    EXPECT_EQ(scene.GetPurchaseState(3), 0);
    EXPECT_EQ(log.count("GardenGardenProgress has 8 digits for 4 purchases; the rest is ignored"), 1u);
}

TEST_F(GardenSceneTest, LawnAndFountainOpenTheirPathsWhileUnbought)
{
    writeGarden("");
    Garden& scene = makeGarden("000000");
    EXPECT_EQ(enabledSets(scene.butterflyPaths), (Events {"Gazone0:1", "Gazone1:1", "Gazone3:1", "Gazone7:1", "Gazone10:1",
                                                          "Gazone11:1", "Gazone12:1", "Fountain:1"}));
    EXPECT_EQ(enabledSets(scene.birdPaths), (Events {"Fountain:1", "DestroyPorch:1"}));

    gameInfo.setLocalString("GardenGardenProgress", "200022");
    // Digits 0, 4 and 5 turn to 2. The numbered Gazone sets and both bird sets must close on this
    // reload, not merely be joined by the newly opened ones.
    scene.AcceptMessage(Message("LoadGarden"));
    EXPECT_EQ(enabledSets(scene.butterflyPaths), (Events {"Gazone:2", "Porch:2"}));
    EXPECT_EQ(enabledSets(scene.birdPaths), Events {});
    EXPECT_EQ(scene.activeButterflies, 4);
}

TEST_F(GardenSceneTest, MissingOrEmptyButterflyFileLeavesNoPaths)
{
    writeGarden("");
    // The file has to go before makeGarden, because loading the scene is what reads it.
    std::filesystem::remove("Butterfly_Bird.xml");
    Garden& scene = makeGarden("1");
    EXPECT_TRUE(scene.butterflies.empty());
    scene.Update(0.1f);
    scene.Draw();

    // A file with birds only: eight butterflies that have nowhere to fly.
    filetest::writeFile("Butterfly_Bird.xml", "<Root><Birds/></Root>");
    scene.LoadButterflyBird();
    // The eight butterflies are made whatever the file holds, as long as it can be read; without
    // the file there are none.
    EXPECT_EQ(scene.butterflies.size(), 8u);
    EXPECT_TRUE(scene.butterflyPaths.empty());
    // Ten seconds in half-second steps give the butterflies time to look for a path. The check is
    // that updating and drawing get through it with an empty path list.
    for (int frame = 0; frame < 20; ++frame)
        scene.Update(0.5f);
    scene.Draw();
}

TEST_F(GardenSceneTest, RandomPicksByState)
{
    writeGarden("", gardentest::gardenPurchases(15) + purchase("P15", {{}, {}}) + purchase("P16", {{}, {}}) +
                        purchase("P17", {{}, {}}) + purchase("P18", {{}, {}}));
    // Fifteen standard purchases and P15 to P18 make 19, one digit each.
    std::string progress(19, '0');
    for (int i : {0, 5, 7, 8, 18})
        progress[static_cast<std::size_t>(i)] = '1';
    Garden& scene = makeGarden(progress);
    // Picks are purchase numbers counted from 1, so 0 means that nothing was found.
    EXPECT_EQ(scene.GetRandomGoodPurchase(), 0);
    const int veryGood = scene.GetRandomVeryGoodPurchase();
    // The bought indexes 0, 5, 7, 8 and 18 come back as 1, 6, 8, 9 and 19.
    EXPECT_TRUE(veryGood == 1 || veryGood == 6 || veryGood == 8 || veryGood == 9 || veryGood == 19) << veryGood;
    // The first four unbought purchases are 1, 2, 3 and 4.
    for (int draw = 0; draw < 20; ++draw) {
        // Indexes 1 to 4 come back as 2 to 5. One draw could land in the range by luck, so the
        // pick is repeated.
        const int bad = scene.GetRandomBadPurchaseFrom4();
        EXPECT_TRUE(bad >= 2 && bad <= 5) << bad;
    }
    scene.purchases.clear();
    EXPECT_EQ(scene.GetRandomBadPurchase(), 0);
}

TEST_F(GardenSceneTest, DepthOrderKeepsEqualKeysAndComparesBackgroundsByTops)
{
    // Gazone_1 and Cage_1 share y + yBound = 100; the two backgrounds (yBound 1000) compare by
    // their rectangles' tops (y + 10), whatever their y + yBound.
    writeGarden(object("Gazone_1", "Probe", 0, 60, 40) + object("Cage_1", "Probe", 0, 90, 10) +
                    object("Trees_1", "Probe", 0, 300, 1000) + object("Kennel_1", "Probe", 0, 200, 1000),
                gardentest::gardenPurchases(4));
    Garden& scene = makeGarden("1111");
    events().clear();
    scene.Draw();
    // The larger key is drawn first: the backgrounds with tops 310 and 210, then the two objects
    // at 100. Those keep the order they came in, where sorting by name would put Cage_1 ahead.
    EXPECT_EQ(events(), (Events {"Draw Trees_1", "Draw Kennel_1", "Draw Gazone_1", "Draw Cage_1"}));
}

TEST_F(GardenSceneTest, ClicksGoToEveryDrawnObjectOrToTheHoveredOneAndTheScript)
{
    scenetest::LuaCallRecorder scripts({"OnClickGarden"});
    writeGarden(object("Gazone_1", "Probe", 100, 100) + object("Cage_1", "Probe", 300, 300) +
                    object("Trees_0", "Probe", 500, 100),
                gardentest::gardenPurchases(3));
    Garden& scene = makeGarden("110");
    // This point lies on no object. The move is followed by a draw so that the hover is up to date
    // before the press.
    scene.MouseMove(IPoint(700, 500));
    scene.Draw();
    events().clear();
    scene.MouseDown(IPoint(700, 500));
    // With nothing hovered every shown object hears the press, in name order, unlike the purchase
    // order of updates.
    EXPECT_EQ(events(), (Events {"MouseDown Cage_1", "MouseDown Gazone_1", "MouseDown Trees_0"}));

    scene.MouseMove(IPoint(305, 305));
    scene.Draw();
    EXPECT_EQ(scene.hoverName, "Cage_1");
    events().clear();
    scene.MouseDown(IPoint(305, 305));
    // Only the hovered object takes the press (the water of a pond or fountain is hovered exactly
    // where it can be clicked).
    EXPECT_EQ(events(), Events {"MouseDown Cage_1"});
    // The script is called for both presses: without an argument when nothing is hovered, and with
    // the object's name otherwise.
    EXPECT_EQ(scripts.calls(), (Events {"OnClickGarden()", "OnClickGarden(Cage_1)"}));

    // In screensaver mode the first move never ends it; a fast one does.
    gameInfo.SetScreenSaverMode(true);
    // A last position of (-1, -1) stands for no move seen yet, so the jump to (400, 300) has
    // nothing to be measured against.
    scene.lastMousePos = IPoint(-1, -1);
    scene.MouseMove(IPoint(400, 300));
    // A tiny idle time makes the next 10 pixels a fast move: 10 pixels in 0.001 seconds.
    scene.idleTime = 0.001f;
    scene.MouseMove(IPoint(410, 300));
    EXPECT_EQ(scenetest::takeQueuedMessages(), Events {"CloseWindow/"});
    EXPECT_EQ(log.count("Garden Mouse Move"), 1u);
}

// The garden never draws its flock, so a bird there (here a ground bird flying right where the
// player clicks) is no target: the object under the mouse is hovered and takes the press, and the
// script hears its name.
TEST_F(GardenSceneTest, AnUnseenBirdTakesNeitherTheHoverNorTheClick)
{
    scenetest::LuaCallRecorder scripts({"OnClickGarden"});
    std::string file = gardentest::butterflyFile();
    // The bird goes in just before the closing tag, leaving the rest of the standard file as it
    // is. If the tag were absent, insert would throw.
    file.insert(file.find("</Birds>"), "<Bird type='2' Number='0' timeScale='40' size='1'><posCenter x='0' y='0'/>"
                                       "<posHead x='0' y='0'/><posHeadLeft x='0' y='0'/><posHeadRight x='0' y='0'/></Bird>");
    filetest::writeFile("Butterfly_Bird.xml", file);
    writeGarden(object("Cage_1", "Probe", 300, 300), gardentest::gardenPurchases(2));
    Garden& scene = makeGarden("01");
    ASSERT_EQ(scene.birdFlock.birds.size(), 1u);
    Bird& bird = scene.birdFlock.birds.front();
    // The bird is put into flight by hand, at the very point of the click and over Cage_1, instead
    // of waiting for the flock to send it there.
    bird.enabled = true;
    bird.state = Bird::kFlying;
    bird.x = 305.0f;
    bird.y = 305.0f;

    scene.MouseMove(IPoint(305, 305));
    scene.Draw();
    EXPECT_FALSE(bird.underMouse);
    EXPECT_EQ(scene.hoverName, "Cage_1");
    events().clear();
    scene.MouseDown(IPoint(305, 305));
    EXPECT_EQ(events(), Events {"MouseDown Cage_1"});
    EXPECT_EQ(scripts.calls(), Events {"OnClickGarden(Cage_1)"});
    EXPECT_EQ(bird.hurryTimer, 0.0f) << "the bird was scared off by the click";
}

TEST_F(GardenSceneTest, DesignPreviewShowsAVariantAndRestoresTheState)
{
    writeGarden(probesOfAllLooks() + object("Dog", "Listener", 0, 0) + object("LittlePeople", "Listener", 0, 0),
                gardentest::gardenPurchases(4));
    Garden& scene = makeGarden("0000");
    halltest::heard().clear();
    scene.AcceptMessage(Message("SetActivePurchase", "3"));
    EXPECT_EQ(scene.designPurchase, 3);
    // The preview messages reach every object first, while the editor is off.
    EXPECT_EQ(halltest::heardBy("LittlePeople"), (Events {"SetActivePurchase/3", "BeginShopping/Kennel"}));
    EXPECT_EQ(halltest::heardBy("Dog"), (Events {"SetActivePurchase/3", "SatInKennel/"}));   // the kennel is not bought
    scene.AcceptMessage(Message("ChangeTexOfPurchase", "0"));
    // The preview changes only what is drawn; the purchase stays unbought.
    EXPECT_EQ(scene.GetPurchaseState(3), 0);
    events().clear();
    scene.Draw();
    // Variants are counted from 0 but looks from state 1, so variant "0" shows Kennel_1,
    // highlighted, in place of the unbought Kennel_0.
    EXPECT_NE(std::find(events().begin(), events().end(), "Draw Kennel_1"), events().end());
    EXPECT_NE(std::find(events().begin(), events().end(), "Highlight Kennel_1"), events().end());
    EXPECT_EQ(std::find(events().begin(), events().end(), "Draw Kennel_0"), events().end());

    scene.purchases[3].state = 2;   // a digit key of the editor may change it meanwhile
    halltest::heard().clear();
    scene.AcceptMessage(Message("SetDisActivePurchase"));
    // The state comes back from the value remembered when the preview began, which is 0, and not
    // from the 2 set in between.
    EXPECT_EQ(scene.GetPurchaseState(3), 0);
    EXPECT_EQ(scene.designPurchase, -1);
    EXPECT_FALSE(scene.previewTextureOn);
    EXPECT_EQ(halltest::heardBy("LittlePeople"), (Events {"SetDisActivePurchase/", "EndBuy/"}));

    // A purchase the garden does not have is ignored.
    scene.AcceptMessage(Message("SetActivePurchase", "4"));
    EXPECT_EQ(scene.designPurchase, -1);
    EXPECT_EQ(log.count("\"SetActivePurchase\" 4 is beyond the 4 purchases"), 1u);
    Message answer = scene.QueryState(Message("GetDesignActiveObject"));
    EXPECT_EQ(answer.getVariables().getString("namePurchase"), "");
    EXPECT_EQ(answer.getVariables().getInt("num"), -1);
}

TEST_F(GardenSceneTest, FireworksLaunchForTenSecondsAndKillSaluteClearsThem)
{
    filetest::writeFile("fireworks_fx.xml", "<Effects version=\"2\">"
                                            "<Effect name=\"fireworks_statistics\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                            "<Effect name=\"LvlComplete1\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                            "</Effects>");
    ASSERT_TRUE(EffectsLibrary::Load("fireworks_fx.xml", "Common"));
    writeGarden("");
    Garden& scene = makeGarden();
    // A fixed seed makes the launch times and places the same on every run.
    math::srand(5);
    scene.AcceptMessage(Message("StartSalute"));
    EXPECT_TRUE(scene.fireworksOn);
    int launches = 0;
    float lastLaunch = 0.0f;
    float time = 0.0f;
    // 1100 frames of 0.01 seconds are 11 seconds, one more than the show lasts, so its end is seen
    // too.
    for (int frame = 0; frame < 1100; ++frame) {
        const std::size_t calls = sounds.calls.size();
        scene.Update(0.01f);
        time += 0.01f;
        // A launch is recognised by its sound: a frame that adds no sound call fired nothing.
        if (sounds.calls.size() == calls)
            continue;
        ++launches;
        if (launches > 1) {
            // Launches are 0.2 to 0.4 seconds apart. They can only happen on a frame, so one frame
            // and a little rounding are allowed either way.
            EXPECT_GE(time - lastLaunch, 0.2f - 0.011f);
            EXPECT_LE(time - lastLaunch, 0.4f + 0.011f);
        }
        lastLaunch = time;
        // Effects, scales and colours are parallel lists, where one index describes one firework,
        // so they must stay equally long.
        EXPECT_EQ(scene.fireworkEffects.size(), scene.fireworkScales.size());
        EXPECT_EQ(scene.fireworkEffects.size(), scene.fireworkColours.size());
        const FPoint at = scene.fireworkPlaces.back();
        EXPECT_GE(at.x, 50.0f);
        EXPECT_LT(at.x, 750.0f);
        // The pan follows the place across the 800-wide screen: x = 50 gives -0.875, x = 400 gives
        // 0 and x = 600 gives 0.5.
        const std::string pan = "," + FloatToString((at.x - 400.0f) / 400.0f) + ")";
        EXPECT_NE(sounds.calls.back().find(pan), std::string::npos) << sounds.calls.back();
        // The old call count is the index of the first call this launch added, which must be the
        // explosion; the pan is in the last.
        EXPECT_NE(sounds.calls[calls].find("Play(GameFireworkExplode"), std::string::npos);
    }
    EXPECT_FALSE(scene.fireworksOn);
    // Ten seconds at the longest gap of 0.4 give 25 launches; at the shortest, 0.2, they give 50
    // and the opening one.
    EXPECT_GE(launches, 25);
    EXPECT_LE(launches, 51);
    EXPECT_LE(lastLaunch, 10.01f);

    scene.AcceptMessage(Message("StartSalute"));
    scene.Update(0.01f);
    scene.Draw();
    EXPECT_FALSE(scene.fireworkEffects.empty());
    scene.AcceptMessage(Message("KillSalute"));
    EXPECT_FALSE(scene.fireworksOn);
    EXPECT_TRUE(scene.fireworkEffects.empty());
    EXPECT_TRUE(scene.fireworkScales.empty());
    EXPECT_TRUE(scene.fireworkColours.empty());

    // Without the effects in the library nothing is fired.
    EffectsLibrary::Clear();
    scene.AcceptMessage(Message("StartSalute"));
    scene.Update(0.01f);
    EXPECT_TRUE(scene.fireworkEffects.empty());
}

} // namespace
