// The level file through the field's edit and test load: textures (map, fallback, atlas, refused
// paths), groups, pairs, multinames, parents, the light, the orders and bad input.
#include "Core/Resources/ScreenTextures.h"
#include "Levels/ISpyLevelInfo.h"
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/TempXmlDocument.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// One level holding a case for each rule of the loader: both kinds of slash in paths, a group
// split over two "groups" elements, a parent that exists and one that does not, a picture without
// a texture, an unknown type, and a light outside the object list. Only the cup and the two spoons
// are meant to lead to orders.
const char* const kLevel = R"(<level>
  <Resources>
    <texture2D id="room" path="levels\pics\room.png"/>
    <texture2D id="cup" path="levels/pics/cup.png"/>
  </Resources>
  <pairs><pair objectId1="cup" objectId2="mug"/></pairs>
  <groups>
    <group name="spoons"><numeral value="Loeffel" value2="spoon"/><numeral value="Loeffeln" value2="spoons"/></group>
  </groups>
  <groups>
    <group name="spoons"><numeral value="Loeffel3" value2="spoons3"/></group>
    <group name="forks"><numeral value="Gabel" value2="fork"/></group>
  </groups>
  <multinames><multiname objectId="cup"><name value="beaker"/></multiname></multinames>
  <objects>
    <picture textureId="cup" x="100" y="100" objectId="cup"><text1 value="cup"/></picture>
    <picture textureId="cup" x="200" y="100" objectId="spoon1" group="spoons"/>
    <picture textureId="cup" x="300" y="100" objectId="spoon2" group="spoons"/>
    <picture textureId="cup" x="300" y="200" objectId="lid"><attributes parentID="cup"/></picture>
    <picture textureId="cup" x="300" y="300" objectId="orphan"><attributes parentID="nobody"/></picture>
    <picture textureId="cup" x="10" y="10" objectId="ball"><attributes type="GolfBall"/><text1 value="ball"/></picture>
    <picture textureId="cup" x="10" y="10" objectId="hint"><attributes type="ShowHint"/><text1 value="hint"/></picture>
    <picture x="10" y="10" objectId="broken"/>
    <picture textureId="cup" x="10" y="10" objectId="odd"><attributes type="NoSuchType"/></picture>
    <picture textureId="room" x="0" y="0" objectId="room"/>
  </objects>
  <light textureId="cup" x="0" y="0" objectId="light"/>
</level>)";

// Fixture that writes level files and loads them through the field. The cup picture is clear in
// columns 0 to 19 and solid from 20 on, which the hit mask checks rely on.
class LevelFile : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        writePicture("levels/pics/room.png", 64, 32);
        writePicture("levels/pics/cup.png", 40, 20, [](int x, int) { return x < 20 ? 0 : 255; });
    }
    // Each call overwrites the same file and loads it, so a test can load twice to see what the
    // second level leaves of the first.
    void load(const std::string& text)
    {
        filetest::writeFile("levels/test.xml", text);
        info.id = "test";
        info.file = "levels/test.xml";
        field->LoadLevel(info);
    }
    // Kept as a member because loading writes the number of orders back into its count, which
    // tests read afterwards.
    ISpyLevelInfo info;
};

} // namespace

TEST_F(LevelFile, LoadsObjectsGroupsPairsNamesParentsAndOrders)
{
    load(kLevel);
    EXPECT_EQ(log.count("ISpy-level started: test"), 1u);
    auto& items = field->getItems();
    std::string ids;
    for (const auto& item : items)
        ids += item->getObjectId() + " ";
    // Document order is kept. "broken" is skipped for want of a texture and "ball" does not become
    // an item, while "odd", whose type is unknown, is still made.
    EXPECT_EQ(ids, "cup spoon1 spoon2 lid orphan hint odd room ");
    EXPECT_EQ(log.count("A picture without textureId is skipped (objectId=broken)"), 1u);

    // Two "groups" elements merge; each numeral adds one form to each language.
    EXPECT_EQ(field->getGroups(0)["spoons"], std::vector<std::string>({"Loeffel", "Loeffeln", "Loeffel3"}));
    // Each numeral's "value" goes to list 0 and its "value2" to list 1, so the two lists stay
    // equally long and index i means the same form in both.
    EXPECT_EQ(field->getGroups(1)["spoons"], std::vector<std::string>({"spoon", "spoons", "spoons3"}));
    ASSERT_EQ(field->getPairs().size(), 1u);
    EXPECT_EQ(field->getPairs()[0].objectId2, "mug");

    EXPECT_EQ(field->findItem("lid")->getParent(), field->findItem("cup"));
    EXPECT_EQ(field->findItem("orphan")->getParent(), nullptr);
    // A parent that cannot be found costs only the link: the object itself stays in the level.
    EXPECT_EQ(log.count("parentID names no object: nobody"), 1u);
    // A multiname is appended after the object's own name, so the main name stays first. The cup's
    // order below still lists only that main name.
    EXPECT_EQ(field->findItem("cup")->getNames(1), std::vector<std::string>({"cup", "beaker"}));
    EXPECT_EQ(field->findItem("ball"), nullptr);
    ASSERT_NE(field->getLight(), nullptr);
    EXPECT_EQ(field->getLight()->getObjectId(), "light");

    // Single orders first, then the groups; the level's count follows.
    const auto& orders = field->getOrders();
    // The ball and the hint have names too but lead to no order, and the "forks" group has no
    // objects and so gives none either.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].objectIds, std::vector<std::string>({"cup"}));
    EXPECT_EQ(orders[0].names, std::vector<std::string>({"cup"}));
    EXPECT_EQ(orders[1].objectIds, std::vector<std::string>({"spoon1", "spoon2"}));
    // A grouped order takes its names from the group, not from the objects, which have none of
    // their own here.
    EXPECT_EQ(orders[1].names, std::vector<std::string>({"spoon", "spoons", "spoons3"}));
    EXPECT_EQ(info.count, 2);

    const IRect hint = field->getObjectHintPosition("ShowHint");
    // The rectangle holds the centre and the size, not the corner: the 40 x 20 picture at (10, 10)
    // has its centre at (30, 20).
    EXPECT_EQ(hint, IRect(30, 20, 40, 20));
    // With no object of that type the answer is a rectangle far off the screen with negative size,
    // so a caller can tell that there is nothing to point at.
    EXPECT_EQ(field->getObjectHintPosition("Coin"), IRect(-1000, -1000, -1, -1));
    // The masks take one bit a pixel: 256 bytes for the room and 100 for the cup. The cup's mask
    // counts once although many objects show it.
    EXPECT_EQ(field->getHitMaskBytes(), 64u / 8 * 32 + 40u / 8 * 20);
}

TEST_F(LevelFile, ParentLoopsAreRefused)
{
    load(R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources><objects>
      <picture textureId="cup" x="0" y="0" objectId="a"><attributes parentID="b"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="b"><attributes parentID="a"/></picture>
    </objects></level>)");
    // Links are made in document order, so a gets its parent first and the link from b, which
    // would close the ring, is the one refused.
    EXPECT_NE(field->findItem("a")->getParent(), nullptr);
    EXPECT_EQ(field->findItem("b")->getParent(), nullptr);
    // The log may hold the arrow escaped or plain; the sum is 1 in either case.
    EXPECT_EQ(log.count("parentID makes a loop: b -&gt; a") + log.count("parentID makes a loop: b -> a"), 1u);
    // An update follows the parents upwards, so it would not come back if the loop had been left
    // in.
    field->getItems()[0]->Update(0.1f);
}

TEST_F(LevelFile, AnUnreadableFileLeavesTheLevelEmpty)
{
    // A good level comes first, so that anything the failed load leaves behind would be seen.
    load(kLevel);
    load("<level><objects><picture");
    EXPECT_TRUE(field->getItems().empty());
    EXPECT_TRUE(field->getOrders().empty());
    EXPECT_TRUE(field->getLevelTextures().empty());
}

TEST_F(LevelFile, TexturePathsOutsideTheDataFolderAreRefused)
{
    writePicture("levels/pics/x.png", 8, 8);
    // The path with ".." is refused although it leads to a file that exists inside the folder: the
    // form of the path decides, not where it ends. Rooted paths and drive letters are refused too,
    // while backslashes alone are accepted and read as slashes.
    loadTextures(R"(<Resources>
      <texture2D id="up" path="levels/../levels/pics/x.png"/>
      <texture2D id="abs" path="/etc/x.png"/>
      <texture2D id="drive" path="C:\x.png"/>
      <texture2D id="ok" path="levels\pics\x.png"/>
    </Resources>)");
    EXPECT_EQ(field->getLevelTextures().size(), 1u);
    EXPECT_EQ(field->getLevelTextures().count("ok"), 1u);
    // One report for each refused entry; the accepted one adds none.
    EXPECT_EQ(log.count("Texture path refused"), 3u);
}

TEST_F(LevelFile, TextureLookupInMapModeWithThePngFallback)
{
    writePicture("levels/pics/extra.png", 8, 8);
    loadTextures(R"(<Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>)");
    Render::Texture* cup = field->getTexture("cup");
    ASSERT_NE(cup, nullptr);
    // A second lookup must give the same object, not a fresh copy of the picture.
    EXPECT_EQ(field->getTexture("cup"), cup);
    EXPECT_TRUE(cup->isTransparentAt(5, 5)); // the hit mask outlives the upload
    EXPECT_FALSE(cup->isTransparentAt(25, 5));

    Render::Texture* extra = field->getTexture("extra"); // levels/pics/ is the last texture folder
    ASSERT_NE(extra, nullptr);
    // The spelling "Textrue" is that of the logged text, so the search has to use it as well.
    EXPECT_EQ(log.count("Textrue not found in resourceMap: id=extra"), 1u);
    EXPECT_EQ(field->getTexture("extra"), extra); // kept in the map: no second report
    EXPECT_EQ(log.count("Textrue not found in resourceMap: id=extra"), 1u);

    // Not in the map and not in the texture folders: the result is null, and each of the two
    // failed searches is logged.
    EXPECT_EQ(field->getTexture("missing"), nullptr);
    EXPECT_EQ(log.count("Textrue not found in resourceMap: id=missing"), 1u);
    EXPECT_EQ(log.count("Textrue not found in fs: id=missing"), 1u);

    field->ReleaseLevelTextures();
    EXPECT_TRUE(field->getLevelTextures().empty());
}

// A level's own pictures leave the device when its screen is left (counted where the resource
// manager counts the pictures that stay only while drawn); their hit masks keep answering, and
// the next level's start frees the objects.
TEST_F(LevelFile, ALeftLevelsPicturesLeaveTheDevice)
{
    Core::ScreenTextures& screens = Core::ScreenTextures::instance();
    // The register is shared by the whole process and may hold pictures of earlier tests, so the
    // counts are compared with those taken here instead of with fixed numbers.
    const std::size_t knownBefore = screens.count();
    const std::size_t onDeviceBefore = screens.countOnDevice();
    loadTextures(R"(<Resources><texture2D id="room" path="levels/pics/room.png"/>
      <texture2D id="cup" path="levels/pics/cup.png"/></Resources>)");
    EXPECT_EQ(screens.count(), knownBefore + 2);
    EXPECT_EQ(screens.countOnDevice(), onDeviceBefore + 2);
    // Drawing ties the pictures to the current screen; the release below concerns those that are
    // no longer drawn.
    for (const char* id : {"room", "cup"})
        field->getTexture(id)->Draw(0, 0);

    screens.screenLeft();
    // Leaving the screen releases nothing by itself here: the pictures go once this many frames
    // have passed without drawing them.
    for (int frame = 0; frame < Core::ScreenTextures::kFramesToRelease; ++frame)
        screens.frameDrawn();
    // Pictures of earlier tests of the process that were left on the device undrawn go too.
    EXPECT_LE(screens.countOnDevice(), onDeviceBefore);
    // The lookup still finds the texture object; only its device side is gone. Pointers held by
    // the level's objects therefore stay valid.
    EXPECT_EQ(field->getTexture("room")->deviceTexture, nullptr);
    Render::Texture* cup = field->getTexture("cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->deviceTexture, nullptr);
    EXPECT_TRUE(cup->isTransparentAt(5, 5));
    EXPECT_FALSE(cup->isTransparentAt(25, 5));

    field->ReleaseLevelTextures();
    // Freeing the level's textures also takes them out of the register, or it would keep pointers
    // to deleted objects.
    EXPECT_EQ(screens.count(), knownBefore);
}

TEST_F(LevelFile, TextureLookupInAtlasMode)
{
    widgettest::declareTexture("HO_test_cup", 12, 6);
    widgettest::declareTexture("plainAtlasId", 4, 4);
    // Has to be set before the load, which chooses where the textures come from.
    gameInfo.setGlobalBool("load_atlas", true);
    load(R"(<level><objects><picture textureId="cup" x="0" y="0" objectId="c"/></objects></level>)");
    // In this mode the id is first built as "HO_" + level id + "_" + texture id: level "test" and
    // texture "cup" give "HO_test_cup". An id without such an entry is looked up as it stands, as
    // the next line shows.
    EXPECT_EQ(field->getItems()[0]->getTexture(), Core::ResourceManagerImpl::instance().getTexture("HO_test_cup", true));
    EXPECT_EQ(field->getTexture("plainAtlasId"), Core::ResourceManagerImpl::instance().getTexture("plainAtlasId", true));
    // The resource manager owns the atlas pictures, so the level's own map stays empty.
    EXPECT_TRUE(field->getLevelTextures().empty());
    EXPECT_EQ(log.count("Textrue not found"), 0u);
}

TEST_F(LevelFile, AnEditedObjectIsBuiltAgainFromItsDescription)
{
    gameInfo.setGlobalBool("DevMode", true);
    load(kLevel);
    ISpyItem* lid = field->findItem("lid");
    // The description is a TinyXML element while objects read a rapidxml node, so it goes through
    // a temporary document. It is declared before the rebuilt object and so outlives it.
    TempXmlDocument copy(*lid->getDescription());
    ASSERT_NE(copy.root(), nullptr);
    // Starts as true so that the false checked at the end must have been written by CreateObject:
    // the lid has no name, so nobody can be sent to find it.
    bool findable = true;
    std::unique_ptr<ISpyItem> rebuilt(field->CreateObject(copy.root(), findable));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getObjectId(), "lid");
    EXPECT_EQ(rebuilt->getParentId(), "cup");
    EXPECT_EQ(rebuilt->GetRect(), lid->GetRect());
    EXPECT_FALSE(findable);
}

TEST_F(LevelFile, ARebuiltObjectTakesItsEditsAndKeepsItsChildren)
{
    gameInfo.setGlobalBool("DevMode", true);
    load(kLevel);
    // The edit goes into the description only; the live object changes when it is rebuilt from it.
    field->getItems()[0]->getDescription()->SetAttribute("x", "150");
    ASSERT_TRUE(field->RebuildObject(0));
    // Looked up after the rebuild, because the old object has been replaced and an earlier pointer
    // to it would dangle.
    ISpyItem* cup = field->findItem("cup");
    EXPECT_EQ(cup->GetRect().x, 150);
    // The lid hung on the old cup and must be linked to the new one, or its parent pointer would
    // lead to freed memory.
    EXPECT_EQ(field->findItem("lid")->getParent(), cup);

    cup->getDescription()->RemoveAttribute("textureId"); // now it cannot be built
    EXPECT_FALSE(field->RebuildObject(0));
    // The same pointer as before: a failed rebuild leaves the old object in place instead of an
    // empty slot.
    EXPECT_EQ(field->findItem("cup"), cup);
    EXPECT_EQ(log.count("The edited object could not be built again; it stays as it was: cup"), 1u);
}

TEST_F(LevelFile, DuplicateIdsAndButterfliesWithoutTheirBoxAreLogged)
{
    load(R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources><objects>
      <picture textureId="cup" x="0" y="0" objectId="a"/>
      <picture textureId="cup" x="5" y="0" objectId="a"/>
      <picture textureId="cup" x="0" y="0" objectId="chest"><attributes type="BoxAnim"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="kid"><attributes parentID="a"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="inChest"><attributes type="Butterfly" parentBox="chest"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="lost"><attributes type="Butterfly" parentBox="nowhere"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="inCup"><attributes type="Butterfly" parentBox="kid"/></picture>
      <picture textureId="cup" x="0" y="0" objectId="free"><attributes type="Butterfly"/></picture>
    </objects></level>)");
    // Two objects share the id but it is reported once. Both stay in the level, and links by that
    // id go to the first.
    EXPECT_EQ(log.count("objectId a is used by more than one object"), 1u);
    EXPECT_EQ(field->findItem("kid")->getParent(), field->getItems()[0].get()) << "the first of an id is the parent";
    EXPECT_EQ(log.count("the butterfly lost waits in the box nowhere, which is not a box of this level"), 1u);
    // An object called "kid" does exist, but it is no BoxAnim, so the check covers the type as
    // well as the id. A butterfly with no parentBox is not checked at all.
    EXPECT_EQ(log.count("the butterfly inCup waits in the box kid, which is not a box of this level"), 1u);
    EXPECT_EQ(log.count("the butterfly inChest"), 0u);
    EXPECT_EQ(log.count("the butterfly free"), 0u);
}

TEST_F(LevelFile, ALongParentChainIsCutAtItsLimitAndLoadsInLinearTime)
{
    // 20,000 objects each hanging on the one before: once, resolving the parents took minutes and
    // every update walked the whole chain.
    std::string objects;
    constexpr int kChain = 20000;
    // Object 0 gets no parent; every other one names the object just before it, so each link makes
    // the chain longer.
    for (int i = 0; i < kChain; ++i)
        objects += "<picture textureId=\"cup\" x=\"0\" y=\"0\" objectId=\"o" + std::to_string(i) + "\">"
                   + (i ? "<attributes parentID=\"o" + std::to_string(i - 1) + "\"/>" : std::string()) + "</picture>";
    load(R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources><objects>)" + objects
         + "</objects></level>");
    auto& items = field->getItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kChain));
    std::size_t longest = 0;
    for (const auto& item : items)
    {
        std::size_t links = 0;
        // The walk stops at 100 links, well above the limit of 32, so a chain left uncut fails the
        // test quickly instead of making it walk 20,000 links for each object.
        for (const ISpyItem* up = item->getParent(); up && links < 100; up = up->getParent())
            ++links;
        longest = std::max(longest, links);
    }
    EXPECT_EQ(longest, 32u);
    // Object 32 has 32 links above it and keeps its parent. Object 33 would have 33, so its link
    // is dropped and it starts a new chain.
    EXPECT_EQ(items[32]->getParent(), items[31].get());
    EXPECT_EQ(items[33]->getParent(), nullptr);
    // A chain of 20,000 in pieces of at most 33 objects needs at least 606 cuts, yet the log gets
    // a single line for the whole level.
    EXPECT_EQ(log.count("parentID makes chains longer than 32 links"), 1u);
    for (const auto& item : items)
        item->Update(0.02f);
}
