// The hall's birds: read from "Butterfly_Bird.xml" (the premium edition's own file), switched per
// perch kind by the saved progress, updated, drawn and clicked before the objects.
#include "Hall/HallTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

namespace {

using halltest::HallTest;

// Bird i gets type i % 3, so birdsFile(3) holds one bird each of types 0, 1 and 2, and
// birdsFile(1) only type 0. The cage perch has the same point at both ends, which lets a test
// compare a cage bird's place exactly.
std::string birdsFile(int birds)
{
    std::string text = "<Root><Birds>"
                       "<Points Number='0' name='Cage'><Point2 x='300' y='300' z='0' x2='300' y2='300' z2='0' "
                       "name='Cage1'/></Points>"
                       "<Points Number='1' name='Ground'><Point0 x='100' y='100' z='0' x2='300' y2='100' z2='0'/>"
                       "</Points>";
    for (int i = 0; i < birds; ++i)
        text += "<Bird type='" + std::to_string(i % 3) + "' Number='0' timeScale='40' size='1' effName='Idle'>"
                "<posCenter x='0' y='0'/><posHead/><posHeadLeft/><posHeadRight/></Bird>";
    return text + "<PointsForSat name='Ground'/></Birds></Root>";
}

class HallBirdsTest : public HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        textures.add("BirdStand", 20, 20, [](int, int) { return true; });
        // A fixed seed makes the birds' random choices repeat from run to run.
        math::srand(31);
        writePurchases("");
    }
    void TearDown() override
    {
        // gameInfo outlives the fixture, so a premium mode left on would reach the following
        // tests.
        gameInfo.SetPremiumMode(false);
        HallTest::TearDown();
    }
};

} // namespace

TEST_F(HallBirdsTest, SavedProgressOpensTheGroundPerchesAndTheCageWhenBought)
{
    // The birds are read while the hall is made, so the file has to be there before makeHall.
    filetest::writeFile("Butterfly_Bird.xml", birdsFile(3));
    Hall& scene = makeHall();
    ASSERT_EQ(scene.birdFlock.GetBirdCount(), 3);
    ASSERT_EQ(scene.birdPaths.size(), 2u);
    EXPECT_EQ(scene.birdPaths[1].GetName(), "Ground") << "sets are sorted by number";
    EXPECT_FALSE(scene.birdFlock.IsPerchEnabled(Bird::kTreeBird));
    EXPECT_FALSE(scene.birdFlock.IsPerchEnabled(Bird::kCageBird));
    EXPECT_TRUE(scene.birdFlock.IsPerchEnabled(Bird::kGroundBird));

    // LoadHall applies the new progress to the perches; setting the string alone is not what the
    // test relies on.
    gameInfo.SetGardenProgress("00000003000000000000");
    scene.LoadHall();
    EXPECT_TRUE(scene.birdFlock.IsPerchEnabled(Bird::kCageBird));
    EXPECT_FALSE(scene.birdFlock.IsPerchEnabled(Bird::kTreeBird));
    const Bird& cageBird = *scene.birdFlock.GetBird(1);
    EXPECT_EQ(cageBird.setIndex, 0);
    EXPECT_EQ(cageBird.x, 300.0f) << "the cage birds sit on the cage's perch at once";
    EXPECT_EQ(cageBird.y, 300.0f);
}

TEST_F(HallBirdsTest, TheHallUpdatesDrawsAndClicksItsBirdsFirst)
{
    filetest::writeFile("Butterfly_Bird.xml", birdsFile(3));
    scenetest::LuaCallRecorder scripts({"OnClickHall", "ClickOnObject"});
    Hall& scene = makeHall();
    Bird& bird = *scene.birdFlock.GetBird(2);   // a ground bird
    // Runs at most 2000 × 0.05 = 100 s. Sitting time must be left, or the click's setting of
    // sitTimer to 0 would prove nothing.
    for (int i = 0; i < 2000 && !(bird.state == Bird::kPerched && bird.sitTimer > 0.0f && bird.progress < 0.0f); ++i)
        scene.Update(0.05f);
    ASSERT_EQ(bird.state, Bird::kPerched);
    freshDrawing();
    scene.Draw();
    EXPECT_TRUE(bird.IsDrawn());
    bool standDrawn = false;
    // rfind(…, 0) == 0 asks whether the text starts with the name; the place after it depends on
    // where the bird sat down.
    for (const std::string& placed : scenetest::placedPictures(recorder))
        standDrawn = standDrawn || placed.rfind("BirdStand", 0) == 0;
    EXPECT_TRUE(standDrawn);

    const IPoint on(static_cast<int>(bird.x) + 1, static_cast<int>(bird.y) + 5);
    // The flock learns what is under the mouse from MouseMove, so it comes before the click.
    scene.MouseMove(on);
    ASSERT_TRUE(scene.birdFlock.IsAnyUnderMouse());
    scene.MouseDown(on);
    EXPECT_TRUE(scripts.calls().empty()) << "the bird took the click";
    EXPECT_EQ(bird.sitTimer, 0.0f);
    EXPECT_EQ(sounds.calls.front().rfind("Play(ClickOnBird", 0), 0u);
    // The click only ends the sitting time; the take-off itself comes with the next update.
    scene.Update(0.01f);
    EXPECT_EQ(bird.state, Bird::kTakingOff);

    scene.PauseCharacters();
    const float x = bird.x;
    scene.Update(0.1f);
    EXPECT_EQ(bird.x, x) << "paused characters pause the birds";
}

TEST_F(HallBirdsTest, ThePremiumEditionReadsItsOwnFileAndAMissingFileLeavesNoBirds)
{
    Hall& plain = makeHall();
    EXPECT_EQ(plain.birdFlock.GetBirdCount(), 0);
    std::filesystem::create_directories(folder.path() / "Premium");
    std::filesystem::copy_file(folder.path() / "Hall_Purchases.xml", folder.path() / "Premium" / "Hall_Purchases.xml");
    filetest::writeFile("Premium/Butterfly_Bird.xml", birdsFile(2));
    // The two files hold different numbers of birds, 1 here and 2 in the premium one, so the count
    // alone tells which was read.
    filetest::writeFile("Butterfly_Bird.xml", birdsFile(1));
    gameInfo.SetPremiumMode(true);
    Hall& premium = makeHall();
    EXPECT_EQ(premium.birdFlock.GetBirdCount(), 2);
}
