// The developer's path-map editor: the brush and painting with the mouse, its keys, saving into
// the developer data folder and reading the saved map back, and what the grid, the panel and a
// found path leave on the recording device.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "Core/App/InputState.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Text/FontText.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/InputSupport.h"
#include "Support/PathMapFixture.h"

using pathtest::at;
using pathtest::Walker;

namespace {

// Every quad with its colour and its first two corners placed in scene units (for a line: where it
// starts and where it ends), and every text with where it is placed and its glyph count.
class PlacingQuadsDevice : public Render::RecordingDevice
{
public:
    struct Quad
    {
        // Only the first vertex's colour is kept, so a quad with differently coloured corners is
        // found under the colour of its first corner.
        uint32_t colour;
        // The corners stay in the order of the draw call, which is strip order: corners[3] lies
        // diagonally opposite corners[0], not next to it.
        IPoint corners[4];
    };

    // Notes the quad and then passes the same arguments to the base class, so what RecordingDevice
    // itself records is still complete.
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1,
                  float v2) override
    {
        quads.push_back({c0, {place(p0), place(p1), place(p2), place(p3)}});
        RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }
    void DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0, float v0,
                     float u1, float v1, float u2, float v2, float u3, float v3) override
    {
        quads.push_back({c0, {place(p0), place(p1), place(p2), place(p3)}});
        RecordingDevice::DrawQuadUV4(p0, p1, p2, p3, c0, c1, c2, c3, u0, v0, u1, v1, u2, v2, u3, v3);
    }
    // A text is identified by where its origin (0, 0, 0) lands, which is the translation of the
    // current world matrix. A second text at the same place replaces the first in the map.
    void DrawTriangleList(const void* vertices, unsigned count) override
    {
        const IPoint origin = place(math::Vector3(0, 0, 0));
        // A glyph takes two triangles, that is six vertices, so a list of 66 vertices is noted as
        // 11 glyphs.
        texts[{origin.x, origin.y}] = static_cast<int>(count / 6);
        RecordingDevice::DrawTriangleList(vertices, count);
    }

    // Returns copies in drawing order, so a result stays valid after clear() and its index tells
    // which quad came first.
    std::vector<Quad> quadsOf(uint32_t colour) const
    {
        std::vector<Quad> found;
        for (const Quad& quad : quads)
            if (quad.colour == colour)
                found.push_back(quad);
        return found;
    }
    // Records pile up over frames, so a test that draws again and wants only the new frame calls
    // this in between. The base class's own records are left alone.
    void clear()
    {
        quads.clear();
        texts.clear();
    }

    std::vector<Quad> quads;
    std::map<std::pair<int, int>, int> texts;

private:
    // Applies the world matrix that is current during the draw call, so it has to run inside the
    // call and not afterwards. The translation sits in m[12] and m[13], z is ignored, and halves
    // round away from zero.
    IPoint place(const math::Vector3& p)
    {
        const math::Matrix4 world = GetWorldMatrix();
        return IPoint(static_cast<int>(std::lround(p.x * world.m[0] + p.y * world.m[4] + world.m[12])),
                      static_cast<int>(std::lround(p.x * world.m[1] + p.y * world.m[5] + world.m[13])));
    }
};

// The glyphs a text leaves in the current font.
int glyphsOf(const std::string& text)
{
    // The count is read from what the last build left behind, so the two calls belong together.
    // The result depends on the loaded font, so loadFont() has to come first.
    Render::buildGlyphs(text, nullptr);
    return Render::getGlyphCount();
}

// The pattern has to end in XXXXXX: mkdtemp overwrites these letters in the buffer with a unique
// ending and creates the folder, which is why a writable copy of the path is passed.
std::string folderName(const char* pattern)
{
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    return mkdtemp(path.data());
}

// Puts a recording device and a recording screen in the places of the global ones for the length
// of one test, and clears the input state before and after it so that a held button cannot leak
// into the next test.
class PathMapEditorTest : public pathtest::PathMapTest
{
protected:
    PathMapEditorTest()
    {
        previousDevice = Render::device;
        Render::device = &device;
        previousScreen = Core::screen;
        Core::screen = &screen;
        Core::InputState::reset();
    }
    // The globals are put back here, before the members device and screen are destroyed; otherwise
    // they would point at dead objects. The developer settings are global too and would turn the
    // next test into a developer's run.
    ~PathMapEditorTest() override
    {
        Core::InputState::reset();
        Core::screen = previousScreen;
        Render::device = previousDevice;
        gameInfo.setGlobalBool("DevMode", false);
        gameInfo.setGlobalString("devDataFolder", "");
        if (!devFolder.empty()) {
            // A test may have made the folder read-only, and entries can only be removed from a
            // folder that is writable, so the permission is restored before the removal.
            chmod(devFolder.c_str(), 0755);
            std::filesystem::remove_all(devFolder);
        }
    }

    // A developer's run whose developer data folder is a fresh folder outside the data folder.
    void developerRun()
    {
        devFolder = folderName("qd-devdata-XXXXXX");
        gameInfo.setGlobalBool("DevMode", true);
        gameInfo.setGlobalString("devDataFolder", devFolder);
    }
    // Writes a font list into the data folder that points at the demo font by its full path, then
    // loads it. Tests that compare texts call this before they draw.
    static void loadFont()
    {
        filetest::writeFile("fonts.xml", std::string("<Resources><Fonts><font name='arial' path='") +
                                             QD_TEST_DATA_DIR + "/fonts/demo'/></Fonts></Resources>");
        Core::ResourceManagerImpl::instance().LoadResource("fonts.xml");
    }
    // Gives a reference into the shared map, so a test that assigns through it changes the very
    // cell the editor draws or saves. Fetch it again after PathMap::ResetShared().
    static PathCell& gardenCell(int row, int column) { return PathMap::garden().Cell(CellIndex(row, column)); }
    static PathCell& hallCell(int row, int column) { return PathMap::hall().Cell(CellIndex(row, column)); }
    // The persons of the garden's cells, one string per row.
    static std::vector<std::string> gardenPersons()
    {
        // Each person becomes one digit, so numPerson 4 gives '4'. This reads properly for 0 to 9
        // only, which covers the persons these tests paint.
        std::vector<std::string> rows;
        for (int r = 0; r < PathMap::garden().RowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < PathMap::garden().ColumnCount(); ++c)
                rows.back() += static_cast<char>('0' + gardenCell(r, c).numPerson);
        }
        return rows;
    }

    PlacingQuadsDevice device;
    RecordingScreen screen;
    std::string devFolder;

private:
    Render::RenderDeviceInterface* previousDevice = nullptr;
    Core::ScreenImpl* previousScreen = nullptr;
};

} // namespace

// --- The brush and painting ---------------------------------------------------------------------------

TEST_F(PathMapEditorTest, RightClicksCycleTheBrushWithoutPainting)
{
    // Every cell starts with person 4, a value the brush does not take in its cycle of 0 to 3, so
    // even a stroke with brush 0 would show.
    writeGarden({"444", "444", "444"});
    Walker butler(1, true);
    // The button stays down for the whole loop; each StartPaint call counts as one click and moves
    // the brush on by one, with 3 wrapping round to 0.
    Core::InputState::rightPressed();
    for (int expected : {1, 2, 3, 0, 1}) {
        butler.StartPaint(at(1, 1));
        EXPECT_EQ(butler.brush, expected);
        EXPECT_FALSE(butler.painting);
    }
    Core::InputState::rightReleased();
    EXPECT_EQ(gardenPersons(), (std::vector<std::string>{"444", "444", "444"}));
}

TEST_F(PathMapEditorTest, ALeftPressPaintsTheNearestCellAndADragEveryCellPassed)
{
    writeGarden({"444", "444", "444"});
    Walker butler(1, true);
    butler.brush = 2;
    butler.Paint(at(0, 0));
    EXPECT_EQ(gardenCell(0, 0).numPerson, 4) << "moving without a press paints nothing";

    // The press is slightly off the cell's place, so this only passes if the nearest cell is
    // looked up rather than an exact match.
    butler.StartPaint(at(0, 0) + IPoint(2, -1));
    EXPECT_TRUE(butler.painting);
    EXPECT_EQ(gardenPersons(), (std::vector<std::string>{"244", "444", "444"}));
    // Straight up the screen from cell (0, 0) to cell (2, 2): the cells on the way, and only those.
    for (int y = at(0, 0).y; y <= at(2, 2).y; ++y)
        butler.Paint(IPoint(at(0, 0).x, y));
    // The pointer moved one unit at a time, so it came nearest to (0, 0), (1, 1) and (2, 2) in
    // turn. Their neighbours keep person 4.
    EXPECT_EQ(gardenPersons(), (std::vector<std::string>{"244", "424", "442"}));

    butler.StopPaint();
    butler.Paint(at(2, 0));
    EXPECT_EQ(gardenCell(2, 0).numPerson, 4) << "the stroke ended on release";
}

TEST_F(PathMapEditorTest, APressFromAThousandUnitsAwayStartsNothing)
{
    writeGarden({"444", "444", "444"});
    Walker butler(1, true);
    // The cell farthest left is (0, 2); the distance counts x and y, never the height.
    const IPoint leftmost = at(0, 2);
    // Exactly 1000 units to the left of the nearest cell is already too far, so the limit itself
    // is excluded.
    butler.StartPaint(leftmost - IPoint(1000, 0));
    EXPECT_FALSE(butler.painting);
    EXPECT_EQ(gardenPersons(), (std::vector<std::string>{"444", "444", "444"}));

    // The offsets 600 and 399 add up to 999, just under the limit. The brush is still 0, so the
    // cell's 4 turning into 0 proves the stroke painted.
    butler.StartPaint(leftmost - IPoint(600, 399));
    EXPECT_TRUE(butler.painting);
    EXPECT_EQ(gardenCell(0, 2).numPerson, 0);
}

// --- Keys ---------------------------------------------------------------------------------------------------

TEST_F(PathMapEditorTest, KeysChangeTheHeightBrushAndTheDirectionAndOthersDoNothing)
{
    writeGarden({"...", "..."});
    Walker butler(1, true);
    // One key and the state expected after it. The steps share one Walker, so each row builds on
    // the rows before it.
    struct Case
    {
        int key;
        int heightBrush;
        bool vertical;
    };
    // From -1, 'z' lowers the height brush by 5 to -6 and 'x' raises it back to -1. The first 'b'
    // turns vertical on and the last turns it off; the keys between them must leave both values
    // alone. 'Q' shows that case matters, -37 and 0 that codes other than letters are ignored.
    for (const Case& step : {Case{'q', -1, false}, Case{'z', -6, false}, Case{'x', -1, false}, Case{'b', -1, true},
                             Case{'w', -1, true}, Case{'r', -1, true}, Case{'t', -1, true}, Case{'[', -1, true},
                             Case{']', -1, true}, Case{'s', -1, true}, Case{'Q', -1, true}, Case{-37, -1, true},
                             Case{0, -1, true}, Case{'b', -1, false}}) {
        butler.EditorKey(step.key);
        EXPECT_EQ(butler.heightBrush, step.heightBrush) << "key " << step.key;
        EXPECT_EQ(butler.vertical, step.vertical) << "key " << step.key;
    }
    EXPECT_EQ(butler.brush, 0);
    // No developer folder is set up here, so an attempt to save would have failed and set this
    // flag.
    EXPECT_FALSE(butler.saveFailed) << "no key but \"a\" saves";
}

TEST_F(PathMapEditorTest, ReloadReadsTheMapAndThePurchaseMapsAgain)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    writeHall({"...", "...", "..."});
    Walker butler(1, false);
    butler.brush = 3;
    butler.StartPaint(at(1, 1));
    // The reload below proves nothing unless the paint really reached the map first.
    ASSERT_EQ(hallCell(1, 1).numPerson, 3);
    // A purchase map written after the hall was loaded: the fireplace, not bought, blocks cell (0, 2).
    writePurchaseMaps("<Purchase name=\"Kamin\"><IRect x=\"0\" y=\"2\" width=\"1\" height=\"1\" "
                      "transparent=\"false\" numPerson=\"4\" h=\"-1\"/></Purchase>");

    // The painted 3 was never saved, so reading the file again brings back 0. The purchase maps
    // are read afresh and applied in the same step, which is why cell (0, 2) is blocked at once.
    // In an IRect, x is the row and y the column.
    butler.EditorKey('l');
    EXPECT_EQ(hallCell(1, 1).numPerson, 0);
    EXPECT_FALSE(hallCell(0, 2).transparent);
    EXPECT_EQ(hallCell(0, 2).numPerson, 4);
    EXPECT_EQ(PurchaseMaps::table().size(), 1u);
    EXPECT_EQ(log.count("Path map reloaded: Hall_PathMap.xml"), 1u);
}

// --- Saving -------------------------------------------------------------------------------------------------

TEST_F(PathMapEditorTest, SavedMapReadsBackPaintedWithTheWalkabilityHeightAndSoundAsLoaded)
{
    // Cell (0, 0) uses every attribute; (0, 1) is blocked until the fireplace's map opens it and
    // raises it, and the fireplace's sound map covers both.
    const std::string original = "<root>"
                                 "<Line><Elem x=\"0\" y=\"0\" h=\"-5\" t=\"1\" notUse=\"1\" numPerson=\"3\" numSound=\"2\"/>"
                                 "<Elem x=\"20\" y=\"0\"/></Line>"
                                 "<Line><Elem x=\"0\" y=\"20\" t=\"yes\"/><Elem x=\"20\" y=\"20\" t=\"1\" numPerson=\"4\"/>"
                                 "</Line></root>";
    // Each Line is a row and each Elem a column, so the Elem at (20, 0) is cell (0, 1) and the one
    // at (0, 20) is cell (1, 0).
    filetest::writeFile("Hall_PathMap.xml", original);
    writePurchaseMaps("<Purchase name=\"Kamin\"><IRect x=\"0\" y=\"1\" width=\"1\" height=\"1\" "
                      "transparent=\"true\" h=\"7\"/></Purchase>"
                      "<Sound name=\"Kamin0\"><Rect x=\"0\" y=\"0\" width=\"1\" height=\"2\" numSound=\"4\"/></Sound>");
    developerRun();
    Walker butler(1, false);
    // Both maps change the live cells before the save: cell (0, 1) opens and rises to 7, and cell
    // (0, 0) gets sound 4 in place of 2. The asserts below make sure there is a difference the
    // save has to leave out.
    butler.ApplyPurchaseMaps();
    butler.ApplySoundMaps();
    ASSERT_TRUE(hallCell(0, 1).transparent);
    ASSERT_EQ(hallCell(0, 1).height, 7);
    ASSERT_EQ(hallCell(0, 0).numSound, 4);
    butler.brush = 2;
    // (19, 21) is nearest to the cell at (20, 20), which is (1, 1), and (1, 19) to the one at (0,
    // 20), which is (1, 0). One stroke thus paints the whole second row.
    butler.StartPaint(IPoint(19, 21));
    butler.Paint(IPoint(1, 19));
    butler.StopPaint();

    butler.EditorKey('a');
    EXPECT_FALSE(butler.saveFailed);
    EXPECT_EQ(filetest::readFile("Hall_PathMap.xml"), original) << "the data folder's map is never written";
    const std::string saved = filetest::readFile(devFolder + "/Hall_PathMap.xml");
    EXPECT_NE(saved.find("<root>"), std::string::npos) << saved;
    // The sound is 2 as loaded, although the live cell holds 4 by now.
    EXPECT_NE(saved.find("<Elem x=\"0\" y=\"0\" h=\"-5\" t=\"1\" notUse=\"1\" numPerson=\"3\" numSound=\"2\" />"),
              std::string::npos)
        << saved;
    // Attributes without a value worth noting are left out, so a blocked cell at height 0 with
    // person 0 is just its place.
    EXPECT_NE(saved.find("<Elem x=\"20\" y=\"0\" />"), std::string::npos) << saved;

    // The next developer run reads the saved copy.
    PathMap::ResetShared();
    Walker reloaded(1, false);
    EXPECT_EQ(PathMap::hall().RowCount(), 2);
    EXPECT_EQ(hallCell(1, 0).numPerson, 2);
    EXPECT_EQ(hallCell(1, 1).numPerson, 2);
    EXPECT_TRUE(hallCell(1, 0).transparent);
    EXPECT_FALSE(hallCell(0, 1).transparent) << "what the purchase map opened is saved as loaded";
    EXPECT_EQ(hallCell(0, 1).height, 0) << "what the purchase map raised is saved as loaded";
    // Taken after the reset, so it refers to a cell of the newly read map.
    const PathCell& full = hallCell(0, 0);
    EXPECT_EQ(full.height, -5);
    EXPECT_TRUE(full.transparent && full.notUse);
    EXPECT_EQ(full.numPerson, 3);
    EXPECT_EQ(full.numSound, 2);
}

TEST_F(PathMapEditorTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    writeGarden({"...", "..."});
    Walker butler(1, true);

    // Without "DevMode" nothing is written, least of all the data folder's map.
    const std::string data = filetest::readFile("Garden_PathMap.xml");
    // The call reports the failure in its result as well as in saveFailed; the key 'a' leaves only
    // the flag to look at.
    EXPECT_FALSE(butler.SavePathMap());
    EXPECT_TRUE(butler.saveFailed);
    EXPECT_EQ(filetest::readFile("Garden_PathMap.xml"), data);

    // A developer folder that cannot be written (a folder in the temporary file's place for root,
    // whom permissions do not stop).
    developerRun();
    filetest::writeFile(devFolder + "/Garden_PathMap.xml", "old");
    std::filesystem::create_directory(devFolder + "/Garden_PathMap.xml.tmp");
    // Has to come after the two entries above are created, since a read-only folder takes no new
    // ones.
    chmod(devFolder.c_str(), 0555);
    butler.EditorKey('a');
    EXPECT_TRUE(butler.saveFailed);
    EXPECT_EQ(filetest::readFile(devFolder + "/Garden_PathMap.xml"), "old");
    // One message for the save without "DevMode" and one for the save into the read-only folder.
    EXPECT_GE(log.count("\"Garden_PathMap.xml\" was not saved"), 2u);

    loadFont();
    butler.DrawPathMapEditor();
    // A place without a text reads as 0 glyphs here, so a missing message fails the comparison.
    EXPECT_EQ(device.texts[std::make_pair(5, 30)], glyphsOf("SAVE FAILED"));

    // The permission comes back first, because removing the blocking folder needs a writable
    // parent.
    chmod(devFolder.c_str(), 0755);
    std::filesystem::remove(devFolder + "/Garden_PathMap.xml.tmp");
    EXPECT_TRUE(butler.SavePathMap());
    EXPECT_FALSE(butler.saveFailed);
    // Without this the failure text of the earlier frame would still be in the records.
    device.clear();
    butler.DrawPathMapEditor();
    EXPECT_EQ(device.texts.count(std::make_pair(5, 30)), 0u) << "a good save clears the failure";
}

// --- Drawing ------------------------------------------------------------------------------------------------

TEST_F(PathMapEditorTest, GridLinesAreColouredByPersonAndStartOnlyInsideTheLastRowAndColumn)
{
    // A digit is a free cell's person, a dot is person 0 and '#' is a blocked cell. A cell starts
    // a line to the next row and one to the next column, and a line needs both of its ends free:
    // (0, 1) has blocked cells on both sides and so starts none.
    writeGarden({"01#3", "4#..", "...#", "2..#"});
    Walker butler(1, true);
    butler.DrawPathMapEditor();

    const std::map<uint32_t, std::string> colours = {{0xFFFFFFFF, "white"}, {0xFF0000FF, "blue"},
                                                     {0xFF00FF00, "green"}, {0xFF00FFFF, "cyan"},
                                                     {0xFFFFFF00, "yellow"}};
    // Names the cell at a drawn point, for example "12" for row 1, column 2. A line end that lies
    // on no cell becomes "?" and so cannot match an expected line.
    auto cellAt = [](const IPoint& p) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (at(r, c) == p)
                    return std::to_string(r) + std::to_string(c);
        return std::string("?");
    };
    // A set makes the comparison independent of the drawing order. Quads of other colours, such as
    // the shades, are skipped.
    std::set<std::string> lines;
    for (const PlacingQuadsDevice::Quad& quad : device.quads)
        if (colours.count(quad.colour))
            lines.insert(cellAt(quad.corners[0]) + ">" + cellAt(quad.corners[1]) + " " + colours.at(quad.colour));
    EXPECT_EQ(lines, (std::set<std::string>{"00>10 white", "00>01 white", "10>20 yellow", "12>22 white",
                                            "12>13 white", "20>30 white", "20>21 white", "21>31 white",
                                            "21>22 white", "22>32 white"}));

    // Of the blocked cells only (1, 1) is inside: it is shaded by a quad through the points halfway
    // to its diagonal neighbours.
    const std::vector<PlacingQuadsDevice::Quad> shades = device.quadsOf(0x8C000000);
    // An assert, because the corners of shades[0] are read next.
    ASSERT_EQ(shades.size(), 1u);
    const IPoint centre = at(1, 1);
    EXPECT_EQ(shades[0].corners[0], centre - IPoint(8, 0));
    EXPECT_EQ(shades[0].corners[3], centre + IPoint(8, 0));

    // Green and blue persons on cells whose lines are drawn.
    gardenCell(0, 0).numPerson = 2;
    gardenCell(1, 2).numPerson = 1;
    gardenCell(2, 0).numPerson = 3;
    gardenCell(2, 1).numPerson = 7;
    device.clear();
    butler.DrawPathMapEditor();
    std::multiset<uint32_t> drawn;
    for (const PlacingQuadsDevice::Quad& quad : device.quads)
        drawn.insert(quad.colour);
    EXPECT_EQ(drawn.count(0xFF00FF00), 2u);
    EXPECT_EQ(drawn.count(0xFF0000FF), 2u);
    EXPECT_EQ(drawn.count(0xFF00FFFF), 2u);
    EXPECT_EQ(drawn.count(0xFFFFFFFF), 3u) << "an unknown person draws white";
}

TEST_F(PathMapEditorTest, BlockedCellsAreShadedThroughTruncatedHalfPoints)
{
    // Odd and negative sums show the truncation towards zero.
    filetest::writeFile("Garden_PathMap.xml",
                        "<root><Line><Elem x=\"-2\" y=\"-5\" t=\"1\"/><Elem x=\"9\" y=\"9\" t=\"1\"/>"
                        "<Elem x=\"-3\" y=\"2\" t=\"1\"/></Line>"
                        "<Line><Elem x=\"9\" y=\"9\" t=\"1\"/><Elem x=\"0\" y=\"0\"/><Elem x=\"9\" y=\"9\" t=\"1\"/></Line>"
                        "<Line><Elem x=\"5\" y=\"-2\" t=\"1\"/><Elem x=\"9\" y=\"9\" t=\"1\"/>"
                        "<Elem x=\"2\" y=\"5\" t=\"1\"/></Line></root>");
    Walker butler(1, true);
    butler.DrawPathMapEditor();
    // Cell (1, 1) lies at (0, 0), so each corner is half of a diagonal neighbour's place: (-3, 2)
    // gives (-1, 1) and (5, -2) gives (2, -1). Rounding down would give -2 in place of the first
    // -1.
    const std::vector<PlacingQuadsDevice::Quad> shades = device.quadsOf(0x8C000000);
    ASSERT_EQ(shades.size(), 1u);
    // Around the cell in turn: towards (0, 2), (2, 2), (2, 0) and (0, 0); drawn as a strip.
    EXPECT_EQ(shades[0].corners[0], IPoint(-1, 1));
    EXPECT_EQ(shades[0].corners[1], IPoint(1, 2));
    EXPECT_EQ(shades[0].corners[3], IPoint(2, -1));
    EXPECT_EQ(shades[0].corners[2], IPoint(-1, -2));
}

TEST_F(PathMapEditorTest, PanelShowsTheEditorsStateAtItsPlaces)
{
    writeGarden({"..", ".."});
    Walker butler(1, true);
    loadFont();
    butler.EditorKey('x');
    butler.EditorKey('b');
    // Two right clicks take the brush from 0 to 2, the person the panel then shows.
    Core::InputState::rightPressed();
    butler.StartPaint(at(0, 0));
    butler.StartPaint(at(0, 0));
    Core::InputState::rightReleased();
    butler.DrawPathMapEditor();

    const std::vector<PlacingQuadsDevice::Quad> panel = device.quadsOf(0x6400FF00);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].corners[0], IPoint(0, 0));
    EXPECT_EQ(panel[0].corners[3], IPoint(210, 80));
    const std::map<std::pair<int, int>, int> expected = {{{5, 60}, glyphsOf("PATH MAP EDITOR MODE")},
                                                         {{5, 45}, glyphsOf("CurHeightEditor = 5")},
                                                         {{5, 85}, glyphsOf("CurPerson = 2")},
                                                         {{5, 15}, glyphsOf("PoVerticali")},
                                                         {{5, 0}, glyphsOf("FirstClick")}};
    // The whole map is compared, so any further text fails the test, including a save failure at
    // (5, 30).
    EXPECT_EQ(device.texts, expected);
}

TEST_F(PathMapEditorTest, FillerRunsReachingTheEdgeAreReportedOncePerSwitchingOnAndCutTheFrame)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    // The '-' marks a filler cell; it stands in the last column, so the run of fillers starting
    // there reaches the edge with no usable cell behind it.
    writeGarden({"..-", "...", "..."});
    Walker butler(1, true);
    loadFont();
    butler.EditorSwitched(true);
    butler.DrawPathMapEditor();
    butler.DrawPathMapEditor();
    EXPECT_EQ(log.count("very match not use point"), 1u);
    // Each frame draws the two lines of cell (0, 0) and is cut short at the next cell, so two
    // frames leave four quads.
    EXPECT_EQ(device.quads.size(), 4u) << "two frames of the lines of cell (0, 0), then the drawing stops";
    EXPECT_TRUE(device.texts.empty()) << "no panel";

    // Switching off and on again rearms the report, so the next frame logs the second message.
    butler.EditorSwitched(false);
    butler.EditorSwitched(true);
    butler.DrawPathMapEditor();
    EXPECT_EQ(log.count("very match not use point"), 2u);
}

TEST_F(PathMapEditorTest, PathIsDrawnInRedWithItsPointNumbers)
{
    writeGarden({"..", ".."});
    Walker butler(1, true);
    loadFont();
    butler.pathPoints = {PathPoint{0, 100, 100, 5, 1, 0}};
    butler.DrawPath();
    EXPECT_TRUE(device.quads.empty() && device.texts.empty()) << "one point is no path";

    // The first number of a point is its height and the next two are its place: the middle point
    // at (130, 130) with height 10 is drawn at (130, 140).
    butler.pathPoints = {PathPoint{0, 100, 100, 5, 1, 0}, PathPoint{10, 130, 130, 6, 1, 0},
                         PathPoint{0, 178, 154, -1, 1, 0}};
    butler.DrawPath();
    const std::vector<PlacingQuadsDevice::Quad> lines = device.quadsOf(0xFFFF0000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].corners[0], IPoint(100, 100));
    EXPECT_EQ(lines[0].corners[1], IPoint(130, 140)) << "lines meet at the points raised by their height";
    EXPECT_EQ(lines[1].corners[0], IPoint(130, 140));
    EXPECT_EQ(lines[1].corners[1], IPoint(178, 154));
    // A number stands 20 units to the right of its point and is not raised by the height, so the
    // middle one is at (150, 130) while its lines meet at (130, 140).
    const std::map<std::pair<int, int>, int> numbers = {{{120, 100}, glyphsOf("0")},
                                                        {{150, 130}, glyphsOf("1")},
                                                        {{198, 154}, glyphsOf("2")}};
    EXPECT_EQ(device.texts, numbers);
}

TEST_F(PathMapEditorTest, AMapWithHugePlacesAndHeightsDrawsWithoutOverflow)
{
    // Sums of places and heights, halfway points and line lengths all beyond the int range.
    filetest::writeFile("Garden_PathMap.xml",
                        "<root><Line><Elem x=\"-2147483648\" y=\"2147483647\" h=\"2147483647\" t=\"1\" numPerson=\"2\"/>"
                        "<Elem x=\"2147483647\" y=\"-2147483648\" h=\"-2147483648\" t=\"1\" numPerson=\"2\"/></Line>"
                        "<Line><Elem x=\"2147483647\" y=\"2147483647\"/><Elem x=\"-2147483648\" y=\"-2147483648\" t=\"1\"/>"
                        "</Line></root>");
    // In this map of two by two cells only (0, 0) can start lines. Its neighbour in the row is
    // 4294967295 units away in x, about twice what an int holds.
    Walker butler(1, true);
    butler.EditorSwitched(true);
    butler.DrawPathMapEditor();
    EXPECT_FALSE(device.quads.empty());
    loadFont();
    // Place plus height is 4294967294 for the first point. The lowest int is written as
    // -2147483647 - 1 because 2147483648 alone does not fit an int literal.
    butler.pathPoints = {PathPoint{2147483647, 2147483647, 2147483647, 5, 1, 0},
                         PathPoint{-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -1, 1, 0}};
    // Nothing is compared after this call; the test is that it finishes.
    butler.DrawPath();
}
