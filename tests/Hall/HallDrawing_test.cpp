// The hall's drawing on the recording device: the depth order of the room with its building order
// for equal keys, background pieces, the highlighted purchase, the object under the mouse, the
// end-game curtain and the snapshot's order.
#include "HallTestSupport.h"

#include <gtest/gtest.h>

#include "Characters/LittlePeople.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Texture.h"

namespace {

using halltest::events;
using halltest::object;
using Events = std::vector<std::string>;
using Pictures = std::vector<std::string>;

// A standing pose drawn as a picture at the character's feet.
class PictureAnimation : public CharacterAnimation
{
public:
    explicit PictureAnimation(const std::string& id) : id(id) {}
    void Restart(bool, bool) override {}
    bool Advance(float) override { return false; }
    void ToFirstFrame() override {}
    void Draw(const IPoint&) override { Core::ResourceManagerImpl::instance().getTexture(id, false)->Draw(0, 0); }
    void SetMirrored(bool) override {}

private:
    std::string id;
};

class HallDrawingTest : public halltest::HallTest
{
protected:
    // A picture object whose picture is its own name (a 10 × 10 picture made for it).
    std::string picture(const std::string& name, int x, int y, int yBound = 0)
    {
        textures.add(name, 10, 10, [](int, int) { return true; });
        return object(name, "staticTexture", x, y, yBound, " texID=\"" + name + "\" texAuraID=\"" + name + "\"");
    }

    Pictures drawn(Hall& scene)
    {
        freshDrawing();
        scene.Draw();
        return scenetest::placedPictures(recorder);
    }
};

TEST_F(HallDrawingTest, DepthOrderKeepsBuildingOrderForEqualKeys)
{
    // Ground, a purchase object and the butler share the key 50: floor, purchase, butler.
    writePurchases(picture("Ground", 0, 50) + picture("Kover_0", 20, 50) +
                   object("LittlePeople", "littlePeople", 40, 50, 0, " texID=\"pic\"") + picture("TV_0", 60, 80) +
                   picture("Wall_0", 80, 10));
    Hall& scene = makeHall();
    // The butler stands drawn by the picture "pic" at his feet.
    auto* butler = dynamic_cast<LittlePeople*>(find("LittlePeople"));
    ASSERT_NE(butler, nullptr);
    butler->animations["Neytral1"] = std::make_shared<PictureAnimation>("pic");
    EXPECT_EQ(drawn(scene), (Pictures {"TV_0 (60 80) 255 0", "Ground (0 50) 255 0", "Kover_0 (20 50) 255 0",
                                       "pic (40 50) 255 0", "Wall_0 (80 10) 255 0"}));
    EXPECT_TRUE(find("Wall_0")->IsDrawn());
}

TEST_F(HallDrawingTest, BackgroundPiecesCompareByTheirTops)
{
    // Two pieces with yBound above 999 compare by the tops of their pictures: the higher top first,
    // although its y + yBound is smaller. Against an ordinary object, y + yBound counts.
    textures.add("tall", 10, 200);
    writePurchases(object("Ground", "staticTexture", 0, 0, 1200, " texID=\"pic\"") +
                   object("HallRain", "staticTexture", 0, 100, 1000, " texID=\"tall\"") + picture("Kover_0", 5, 500));
    Hall& scene = makeHall();
    EXPECT_EQ(drawn(scene), (Pictures {"tall (0 100) 255 0", "pic (0 0) 255 0", "Kover_0 (5 500) 255 0"}));
}

TEST_F(HallDrawingTest, HighlightedPurchaseAndHoverName)
{
    writePurchases(object("Kover_1", "Probe", 100, 100) + object("Kover_0", "Probe", 100, 100) +
                   object("TV_0", "Probe", 300, 300));
    gameInfo.SetGardenProgress("00000010000000000000");
    Hall& scene = makeHall();
    events().clear();
    scene.Draw();
    EXPECT_EQ(events(), (Events {"Draw TV_0", "Draw Kover_1"}));

    // The shop previews the rug: its shown look glows; an unbought look (variant 0) never does.
    scene.designPurchase = 6;
    events().clear();
    scene.Draw();
    EXPECT_EQ(events(), (Events {"Draw TV_0", "Draw Kover_1", "Highlight Kover_1"}));
    scene.previewTextureOn = true;
    scene.previewVariant = 0;
    events().clear();
    scene.Draw();
    EXPECT_EQ(events(), (Events {"Draw TV_0", "Draw Kover_0"}));

    // Over the TV the hover name is its name; over nothing it is empty.
    scene.MouseMove(IPoint(305, 305));
    scene.Draw();
    EXPECT_EQ(scene.hoverName, "TV_0");
    scene.MouseMove(IPoint(600, 20));
    scene.Draw();
    EXPECT_EQ(scene.hoverName, "");
}

TEST_F(HallDrawingTest, PhoneWaitsForItsStoryAndArmchairFollowsItsState)
{
    writePurchases(object("Phone", "Probe", 0, 10, 0, " trigger=\"PhoneStory\"") + object("Chair1", "Probe", 0, 20) +
                   object("BrokenChair", "Probe", 0, 30));
    Hall& scene = makeHall();
    const struct
    {
        const char* armchair;
        Events seen;
    } cases[] = {{"Balkon", {"Draw Chair1"}}, {"NoDraw", {}}, {"Broken", {"Draw BrokenChair"}}};
    for (const auto& c : cases) {
        gameInfo.setLocalString("KresloState", c.armchair);
        events().clear();
        scene.Draw();
        EXPECT_EQ(events(), c.seen) << c.armchair;
    }
    showHistory("PhoneStory");
    scene.UpdateVisibility();
    gameInfo.setLocalString("KresloState", "NoDraw");
    events().clear();
    scene.Draw();
    EXPECT_EQ(events(), (Events {"Draw Phone"}));
}

TEST_F(HallDrawingTest, PermanentQuestItemsOfTheHallAreDrawnWhenVisible)
{
    writePurchases("");
    textures.add("key", 4, 4);
    filetest::writeFile("GameQuests.xml",
                        "<Quests><global>"
                        "<item name=\"Key\" permanent=\"1\" texture=\"key\" x=\"7\" y=\"8\"/>"
                        "<item name=\"Hidden\" permanent=\"1\" texture=\"key\" visible=\"false\"/>"
                        "<item name=\"Outside\" permanent=\"1\" texture=\"key\" scene=\"Garden\"/>"
                        "<item name=\"Passing\" texture=\"key\"/>"
                        "</global></Quests>");
    Hall& scene = makeHall();
    EXPECT_EQ(Quest::permanentItems().size(), 3u);
    // The picture's middle sits on the item's place.
    EXPECT_EQ(drawn(scene), (Pictures {"key (5 6) 255 0"}));
}

TEST_F(HallDrawingTest, CurtainClosesFromOutsideTheScreen)
{
    writePurchases("");
    Hall& scene = makeHall();
    const struct
    {
        int state;
        float timer;
        Pictures bands;
    } cases[] = {
        {1, 0.0f, {"none (0 600) 255 0", "none (0 -300) 255 0"}},
        {1, 1.0f, {"none (0 300) 255 0", "none (0 0) 255 0"}},
        {2, 0.5f, {"none (0 0) 255 0"}},
        {3, 1.0f, {"none (0 600) 255 0", "none (0 -300) 255 0"}},
        {4, 0.5f, {}},
    };
    for (const auto& c : cases) {
        scene.endGameState = c.state;
        scene.endGameTimer = c.timer;
        freshDrawing();
        scene.DrawEndGameCurtain();
        EXPECT_EQ(scenetest::placedPictures(recorder), c.bands) << c.state << " " << c.timer;
    }
}

TEST_F(HallDrawingTest, SnapshotIsTheRoomWithoutCharactersInStableDepthOrder)
{
    writePurchases(picture("Ground", 0, 0, 1000) + picture("Kover_0", 10, 40) + picture("TV_0", 20, 40) +
                   picture("Wall_0", 30, 90) + picture("Chair1", 40, 5) +
                   object("LittlePeople", "littlePeople", 50, 50, 0, " texID=\"pic\""));
    Hall& scene = makeHall();
    freshDrawing();
    scene.DrawSnapshotObjects();
    // Ground's key 1000 is the farthest; the unbought armchair stands at (256, 291); the rug and the
    // TV share 40 and keep the purchase order (the TV is purchase 5, the rug 6).
    EXPECT_EQ(scenetest::placedPictures(recorder),
              (Pictures {"Ground (0 0) 255 0", "Chair1 (256 291) 255 0", "Wall_0 (30 90) 255 0",
                         "TV_0 (20 40) 255 0", "Kover_0 (10 40) 255 0"}));
}

} // namespace
