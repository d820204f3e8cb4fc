// The complexity map generator: the worked example, pickups that hide nothing, pictures outside
// the scan, the file-name mapping, bounding boxes against the naive scan, and the level screen's
// DevMode writer with its developer data folder.
#include "Levels/ComplexityMap.h"
#include "Levels/ISpyWidget.h"
#include "SceneObjects/SceneObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Each test writes small pictures and a level file that places them, builds a map from that file
// and then looks at the scores by object id. Sizes and positions are chosen so that the visible
// pixels can be counted by hand.
class Complexity : public scenetest::SceneTest
{
protected:
    // A level file of the pictures (each a "picture" element text) over the textures written.
    static void writeLevel(const std::string& path, const std::string& resources, const std::string& pictures)
    {
        filetest::writeFile(path, "<level><Resources>" + resources + "</Resources><objects>" + pictures + "</objects></level>");
    }
    // Returns a reference into the map, so the map must outlive it. An unknown id throws, which
    // fails the test with the id in its message.
    static const ComplexityMap::Picture& picture(const ComplexityMap& map, const std::string& id)
    {
        for (const auto& p : map.getPictures())
            if (p.objectId == id)
                return p;
        throw std::runtime_error("no picture " + id);
    }

    // Stays empty unless a test needs a developer folder. As a member it lives until the fixture
    // is destroyed, beyond the end of the test body.
    std::unique_ptr<leveltest::DevFolder> devFolder;
};

TEST_F(Complexity, HalfCoveredMidSizePictureScoresTheWorkedExample)
{
    // 60 x 40, its left 45 columns opaque (1800 pixels); a 30 x 30 square earlier in the file
    // covers 900 of them.
    writePicture("levels/t/wide.png", 60, 40, [](int x, int) { return x < 45 ? 255 : 0; });
    writePicture("levels/t/square.png", 30, 30);
    // Both pictures stand at the same point, and the one earlier in the file covers the later one,
    // so the order of these elements decides which loses pixels.
    writeLevel("levels/t.xml", R"(<texture2D id="wide" path="levels/t/wide.png"/><texture2D id="square" path="levels/t/square.png"/>)",
               R"(<picture objectId="cover" textureId="square" x="300" y="100"/>
                  <picture objectId="wide" textureId="wide" x="300" y="100"/>)");
    ComplexityMap map;
    ASSERT_TRUE(map.Build("levels/t.xml"));
    const auto& wide = picture(map, "wide");
    // 45 x 40 gives 1800 opaque pixels, and the 30 x 30 square takes 900 of them. Half remains
    // visible, and the score agrees with 0.5 x 0.6 x 0.7 = 0.21.
    EXPECT_EQ(wide.opaqueCount, 1800);
    EXPECT_EQ(wide.visibleCount, 900);
    EXPECT_FLOAT_EQ(wide.complexity, 0.21f);
    EXPECT_NE(map.ToXml().find(R"(<picture complex="0.21" name="wide">)"), std::string::npos);

    Xml::ReadOnlyDocument written;
    ASSERT_TRUE(written.parse(map.ToXml(), "map"));
    int points = 0;
    // The map keeps the file's order, so the second picture element is the wide one. Its sample
    // points are counted from the parsed text, not from the map object, to check what is really
    // written.
    for (auto* p = written.root()->first_node("picture")->next_sibling("picture")->first_node("PointInTex"); p;
         p = p->next_sibling("PointInTex"))
        ++points;
    EXPECT_EQ(points, 5);
}

TEST_F(Complexity, PickupsHideNothingUnlessTheirTypeSitsOnlyInTheirAttributes)
{
    writePicture("levels/t/square.png", 30, 30);
    // The pictures form two stacked pairs: coin over shown at x 300, fake over hidden at x 400.
    // The coin has its type on the element itself, the fake one only in the child element, and
    // that alone decides whether the picture below is covered.
    writeLevel("levels/t.xml", R"(<texture2D id="square" path="levels/t/square.png"/>)",
               R"(<picture objectId="coin" textureId="square" x="300" y="100" type="Coin"/>
                  <picture objectId="shown" textureId="square" x="300" y="100"/>
                  <picture objectId="fake" textureId="square" x="400" y="100"><attributes type="Coin"/></picture>
                  <picture objectId="hidden" textureId="square" x="400" y="100"/>
                  <picture objectId="far" textureId="square" x="100" y="100"/>
                  <picture objectId="lost" textureId="nothing" x="500" y="100"/>)");
    ComplexityMap map;
    ASSERT_TRUE(map.Build("levels/t.xml"));
    EXPECT_EQ(picture(map, "coin").visibleCount, 900);
    EXPECT_EQ(picture(map, "shown").visibleCount, 900);
    // The fake one is treated as an ordinary picture: it keeps its own 900 pixels and hides all
    // 900 of the one below.
    EXPECT_EQ(picture(map, "fake").visibleCount, 900);
    EXPECT_EQ(picture(map, "hidden").visibleCount, 0);
    // Outside 157 <= x < 643, and without a texture: nothing visible, the lowest score.
    for (const char* id : {"hidden", "far", "lost"})
    {
        EXPECT_FLOAT_EQ(picture(map, id).complexity, 0.1f) << id;
        EXPECT_TRUE(picture(map, id).visiblePoints.empty()) << id;
    }
}

TEST_F(Complexity, ScoresFollowTheSizeTableAndClamp)
{
    // visible, opaque, w, h, zoom: expected
    EXPECT_FLOAT_EQ(ComplexityMap::Complexity(10000, 10000, 200, 100, 1.0f, 1.0f), 1.0f); // 2.6 * 0.6, clamped
    EXPECT_FLOAT_EQ(ComplexityMap::Complexity(100, 100, 100, 100, 1.0f, 1.0f), 0.6f);     // 10000: factor 1
    EXPECT_FLOAT_EQ(ComplexityMap::Complexity(100, 100, 30, 30, 1.0f, 1.0f), 0.24f);      // 900: 0.4
    // The zooms count towards the area: (30 x 2) x (30 x 2) = 3600, which lifts the factor from
    // 0.4 to 0.7 and the score to 0.7 x 0.6 = 0.42.
    EXPECT_FLOAT_EQ(ComplexityMap::Complexity(100, 100, 30, 30, 2.0f, 2.0f), 0.42f);      // 3600: 0.7
    // Without opaque pixels there is no visible share to compute, and the score is the lower
    // limit, not an invalid number.
    EXPECT_FLOAT_EQ(ComplexityMap::Complexity(0, 0, 30, 30, 1.0f, 1.0f), 0.1f);
    EXPECT_EQ(ComplexityMap::SamplePointCount(9999), 5);
    // The limits belong to the upper step: 9999 still gives 5 points and 10000 already gives 10.
    EXPECT_EQ(ComplexityMap::SamplePointCount(10000), 10);
    EXPECT_EQ(ComplexityMap::SamplePointCount(15000), 15);
}

TEST_F(Complexity, FileNamesGoUnderLevelsComplex)
{
    EXPECT_EQ(ComplexityMap::FileName("levels/bufet2.xml"), "levels/complex/bufet2_complex.xml");
    // A leading levels folder is dropped, backslashes become slashes and deeper folders are kept,
    // so maps of levels with the same name in different folders do not overwrite each other.
    EXPECT_EQ(ComplexityMap::FileName("levels\\extra\\a.xml"), "levels/complex/extra/a_complex.xml");
    EXPECT_EQ(ComplexityMap::FileName("a.xml"), "levels/complex/a_complex.xml");
}

TEST_F(Complexity, BoundingBoxesGiveTheNaiveScansAnswer)
{
    // The opaque part is a disc of radius about 17 inside a 50 x 36 picture, so the corners are
    // transparent and a box alone does not tell whether a pixel is covered.
    writePicture("levels/t/ring.png", 50, 36, [](int x, int y) { return (x - 25) * (x - 25) + (y - 18) * (y - 18) < 300 ? 255 : 0; });
    // The pictures overlap and mix turns, uneven zooms, a start left of the scan's edge at 157 and
    // a zoom of 0, the cases in which a box could be computed too small and lose pixels.
    writeLevel("levels/t.xml", R"(<texture2D id="ring" path="levels/t/ring.png"/>)",
               R"(<picture objectId="a" textureId="ring" x="300" y="100" angle="33" xZoom="1.7" yZoom="0.6"/>
                  <picture objectId="b" textureId="ring" x="310" y="95" angle="-120" xZoom="0.5"/>
                  <picture objectId="c" textureId="ring" x="140" y="580" angle="90" yZoom="3"/>
                  <picture objectId="d" textureId="ring" x="320" y="110" xZoom="0"/>
                  <picture objectId="e" textureId="ring" x="305" y="90"/>)");
    ComplexityMap boxed;
    ComplexityMap naive;
    // The flag is the only difference between the two builds: with it the boxes are used, without
    // it the plain scan gives the reference.
    ASSERT_TRUE(boxed.Build("levels/t.xml", true));
    ASSERT_TRUE(naive.Build("levels/t.xml", false));
    for (std::size_t i = 0; i < naive.getPictures().size(); ++i)
    {
        EXPECT_EQ(boxed.getPictures()[i].visibleCount, naive.getPictures()[i].visibleCount) << i;
        EXPECT_EQ(boxed.getPictures()[i].visiblePoints, naive.getPictures()[i].visiblePoints) << i;
    }
    // Two maps that see nothing would also agree, so at least one picture must have visible
    // pixels.
    EXPECT_GT(naive.getPictures()[0].visibleCount, 0);
    EXPECT_EQ(naive.getPictures()[3].visibleCount, 0); // a zero zoom shows nothing
}

TEST_F(Complexity, TheLevelScreenWritesOnlyWithDevModeIntoTheDeveloperFolder)
{
    writePicture("levels/t/square.png", 30, 30);
    writeLevel("levels/t.xml", R"(<texture2D id="square" path="levels/t/square.png"/>)",
               R"(<picture objectId="s" textureId="square" x="300" y="100"/>)");
    devFolder = std::make_unique<leveltest::DevFolder>();
    const std::string dev = devFolder->path;
    // The folder is set before the switch is on, so the refusal that follows can come only from
    // DevMode being off.
    gameInfo.setGlobalString("devDataFolder", dev);
    EXPECT_FALSE(ISpyWidget::GenerateComplexityMap("levels/t.xml"));
    EXPECT_FALSE(fs::exists(dev + "/levels/complex/t_complex.xml"));

    gameInfo.setGlobalBool("DevMode", true);
    ASSERT_TRUE(ISpyWidget::GenerateComplexityMap("levels/t.xml"));
    EXPECT_NE(filetest::readFile(dev + "/levels/complex/t_complex.xml").find(R"(name="s")"), std::string::npos);
    // The map went to the developer folder, and nothing was created beside the game's own levels.
    EXPECT_FALSE(fs::exists("levels/complex"));

    // Never into the game's own data folder, nor without a folder.
    for (const std::string& folder : {std::string("."), std::string("levels"), fs::current_path().string(), std::string()})
    {
        // DevMode is still on, so each refusal here is due to the folder. The working folder is
        // given both as a relative and as an absolute path, so comparing the texts alone would not
        // be enough.
        gameInfo.setGlobalString("devDataFolder", folder);
        EXPECT_FALSE(ISpyWidget::GenerateComplexityMap("levels/t.xml")) << folder;
    }
    EXPECT_FALSE(fs::exists("levels/complex"));
}

TEST_F(Complexity, TheShippedMapsAreWhatTheGameWrites)
{
    const fs::path data = QD_TEST_DATA_DIR;
    fs::create_directories("levels");
    // The shipped level is copied into the working folder because the map is built from a path
    // relative to it, just as for the small levels above.
    fs::copy(data / "levels" / "bufet2", "levels/bufet2", fs::copy_options::recursive);
    fs::copy(data / "levels" / "bufet2.xml", "levels/bufet2.xml");
    devFolder = std::make_unique<leveltest::DevFolder>();
    const std::string dev = devFolder->path;
    gameInfo.setGlobalString("devDataFolder", dev);
    gameInfo.setGlobalBool("DevMode", true);
    // The two files are compared as whole text, so the random sequence must start from the same
    // seed. Seeding belongs before the map is generated, and another use of random numbers in
    // between could change the result.
    math::srand(1);
    ASSERT_TRUE(ISpyWidget::GenerateComplexityMap("levels/bufet2.xml"));
    EXPECT_EQ(filetest::readFile(dev + "/levels/complex/bufet2_complex.xml"),
              filetest::readFile(data / "levels" / "complex" / "bufet2_complex.xml"));
}

} // namespace
