// Purchase kinds and what the hall's purchases write into the hall's path map.
#include <gtest/gtest.h>

#include "Characters/PurchaseKind.h"
#include "Support/PathMapFixture.h"

using pathtest::at;
using pathtest::Walker;

namespace {

constexpr int kKamin = static_cast<int>(PurchaseKind::Kamin);
constexpr int kLibrary = static_cast<int>(PurchaseKind::Library);
constexpr int kKover = static_cast<int>(PurchaseKind::Kover);

// Supplies a hall whose purchase states the tests set by hand, and helpers that build the XML of
// purchase maps. The usual order is to write the files, make the walker, set states and apply;
// cell() then shows what was written into the hall's shared map.
class PurchaseMapsTest : public pathtest::PathMapTest
{
protected:
    PurchaseMapsTest() { setCharacterHall(&hall); }

    // A 4 x 4 hall, row 3 ten units up, with the given purchase maps; the walker applies them.
    Walker& makeHall(const std::string& maps)
    {
        writeHall({"....", "....", "....", "hhhh"});
        writePurchaseMaps(maps);
        // The hall file must be written before this, since making the walker loads the scene's
        // map. A further makeHall call replaces the walker, so a reference returned earlier must
        // not be used after it.
        walker = std::make_unique<Walker>(1, false);
        return *walker;
    }
    const PathCell& cell(int row, int column) const { return PathMap::hall().Cell(CellIndex(row, column)); }
    // The attribute names are crossed against what they hold: x is the row, y the column, width
    // the number of rows and height the number of columns. rect(3, 0, 1, 2) covers the cells (3,
    // 0) and (3, 1).
    static std::string rect(int row, int column, int rows, int columns, const std::string& extra)
    {
        return "<IRect x=\"" + std::to_string(row) + "\" y=\"" + std::to_string(column) + "\" width=\"" +
               std::to_string(rows) + "\" height=\"" + std::to_string(columns) + "\" " + extra + "/>";
    }
    static std::string purchase(const std::string& name, const std::string& rects)
    {
        return "<Purchase name=\"" + name + "\">" + rects + "</Purchase>";
    }

    CharacterTestHall hall;
    std::unique_ptr<Walker> walker;
};

} // namespace

TEST_F(PurchaseMapsTest, KindNamesAndNumbers)
{
    // The position in this list is the kind's number, so the order matters. The empty name at 20
    // belongs to no kind; 20 is also what GetPurchaseType returns for an unknown name, so the way
    // back is checked for 0 to 19.
    const std::vector<std::string> names = {"Mebel", "Kamin",   "Ground", "Kennel",    "Library", "TV",     "Kover",
                                            "Cage",  "Aquarium", "Wall",  "Ballustrada", "Clock", "Chair",  "Sculpture",
                                            "Lantern", "Dospeh", "Blinds", "Piano",      "Fountain", "Tree", ""};
    for (int kind = 0; kind <= 20; ++kind) {
        EXPECT_EQ(PersParent::GetPurchaseName(kind), names[static_cast<std::size_t>(kind)]);
        if (kind < 20) {
            EXPECT_EQ(PersParent::GetPurchaseType(names[static_cast<std::size_t>(kind)], false), kind);
        }
    }
    EXPECT_EQ(PersParent::GetPurchaseName(-1), "");
    // The lookup depends on case, and a trailing state digit is not ignored here.
    EXPECT_EQ(PersParent::GetPurchaseType("kamin", false), 20);
    EXPECT_EQ(PersParent::GetPurchaseType("Kamin0", false), 20);
}

TEST_F(PurchaseMapsTest, HallPurchaseStatesComeFromTheCurrentHall)
{
    hall.states[kKover] = 2;
    EXPECT_EQ(PersParent::GetHallPurchaseState(kKover), 2);
    EXPECT_EQ(PersParent::GetHallPurchaseState(kKamin), 0);
    // Without a hall the state reads as 0, the same as unbought, and not as the 2 set before.
    setCharacterHall(nullptr);
    EXPECT_EQ(PersParent::GetHallPurchaseState(kKover), 0);
}

TEST_F(PurchaseMapsTest, UnboughtMapGivesBackOnlyWalkabilityWhenBought)
{
    // The plain name and the one ending in 0 both describe the unbought state and must act alike.
    // The reset keeps the cells changed under the first name from leaking into the second round.
    for (const char* name : {"Kamin", "Kamin0"}) {
        resetShared();
        hall.states[kKamin] = 0;
        Walker& butler = makeHall(purchase(name, rect(3, 0, 1, 2, "transparent=\"false\" numPerson=\"2\" h=\"5\"")));
        butler.ApplyPurchaseMaps();
        EXPECT_FALSE(cell(3, 0).transparent) << name;
        EXPECT_EQ(cell(3, 1).numPerson, 2) << name;
        EXPECT_EQ(cell(3, 1).height, 5) << name;
        EXPECT_TRUE(cell(3, 2).transparent) << name;

        // Buying opens the cells again but brings nothing else back: (3, 1) started at height 10,
        // was set to 5 and stays at 5.
        hall.states[kKamin] = 1;
        butler.ApplyPurchaseMaps();
        EXPECT_TRUE(cell(3, 0).transparent) << name;
        EXPECT_EQ(cell(3, 1).numPerson, 2) << name << ": persons are not restored";
        EXPECT_EQ(cell(3, 1).height, 5) << name << ": heights are not restored";
    }
}

TEST_F(PurchaseMapsTest, VariantMapsApplyInTheirStateAndLaterMapsWin)
{
    // Two maps share one name and overlap at (1, 1). They apply in file order, so the second one
    // reopens that cell while (0, 0) stays closed by the first.
    Walker& butler = makeHall(purchase("Kamin2", rect(0, 0, 2, 2, "transparent=\"false\" h=\"0\"")) +
                              purchase("Kamin2", rect(1, 1, 1, 1, "transparent=\"true\" numPerson=\"1\" h=\"0\"")));
    // State 1 does not match the 2 in the name, so nothing is written yet.
    hall.states[kKamin] = 1;
    butler.ApplyPurchaseMaps();
    EXPECT_TRUE(cell(0, 0).transparent);
    hall.states[kKamin] = 2;
    butler.ApplyPurchaseMaps();
    EXPECT_FALSE(cell(0, 0).transparent);
    EXPECT_TRUE(cell(1, 1).transparent);
    EXPECT_EQ(cell(1, 1).numPerson, 1);
    hall.states[kKamin] = 0;
    butler.ApplyPurchaseMaps();
    EXPECT_FALSE(cell(0, 0).transparent) << "a variant map is never restored";
}

// As with Kamin, the plain map closes the cell while the purchase is unbought. Buying a Kamin
// would open it again, but for Library the cell stays closed.
TEST_F(PurchaseMapsTest, LibraryIsNeverRestored)
{
    Walker& butler = makeHall(purchase("Library", rect(0, 0, 1, 1, "transparent=\"false\" h=\"0\"")));
    butler.ApplyPurchaseMaps();
    EXPECT_FALSE(cell(0, 0).transparent);
    hall.states[kLibrary] = 1;
    butler.ApplyPurchaseMaps();
    EXPECT_FALSE(cell(0, 0).transparent);
}

TEST_F(PurchaseMapsTest, HeightMinusOneKeepsHeights)
{
    // The rectangle spans rows 2 and 3, which lie at heights 0 and 10. With h at -1 both keep
    // their own height, while the person number is still written.
    Walker& butler = makeHall(purchase("Kamin", rect(2, 0, 2, 4, "transparent=\"true\" numPerson=\"4\" h=\"-1\"")));
    butler.ApplyPurchaseMaps();
    EXPECT_EQ(cell(3, 0).height, 10);
    EXPECT_EQ(cell(2, 0).height, 0);
    EXPECT_EQ(cell(3, 0).numPerson, 4);
}

TEST_F(PurchaseMapsTest, NamesThatAreNoKindAreReportedAndSkipped)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    // Neither name is a kind as it stands. The last character is then split off as the state, and
    // the rest is looked up and reported, which is why the log shows "Kamin1" and "Sof" and not
    // the full names.
    Walker& butler = makeHall(purchase("Kamin12", rect(0, 0, 1, 1, "transparent=\"false\" h=\"0\"")) +
                              purchase("Sofa", rect(0, 1, 1, 1, "transparent=\"false\" h=\"0\"")));
    butler.ApplyPurchaseMaps();
    EXPECT_EQ(log.count("In PurchasesMaps.xml : No such purchase as: Kamin1"), 1u);
    EXPECT_EQ(log.count("In PurchasesMaps.xml : No such purchase as: Sof"), 1u);
    EXPECT_TRUE(cell(0, 0).transparent);
    EXPECT_TRUE(cell(0, 1).transparent);
}

TEST_F(PurchaseMapsTest, RectanglesAreClippedToTheGrid)
{
    // The rows run from -2 to 97 and are cut to 0 to 3. Column 2 plus a width of 2147483647
    // exceeds the int range, so the end column can't be found by a plain int sum before clipping.
    Walker& butler = makeHall(purchase("Kamin", rect(-2, 2, 100, 2147483647, "transparent=\"false\" h=\"0\"")) +
                              "<Sound name=\"Kover1\"><Rect x=\"3\" y=\"-5\" width=\"9\" height=\"7\" numSound=\"6\"/>"
                              "</Sound>");
    hall.states[kKover] = 1;
    butler.LoadSoundMaps();
    butler.ApplyPurchaseMaps();
    butler.ApplySoundMaps();
    EXPECT_FALSE(cell(0, 2).transparent);
    EXPECT_FALSE(cell(3, 3).transparent);
    EXPECT_TRUE(cell(0, 1).transparent);
    // The sound rectangle starts at column -5 and is 7 wide, so it ends at column 1. The part left
    // of the grid uses up its share of the width and does not shift the rest to the right.
    EXPECT_EQ(cell(3, 1).numSound, 6);
    EXPECT_EQ(cell(3, 2).numSound, 0);
}

// Sound maps resolve equal names the other way round from purchase maps, where the later one wins.
TEST_F(PurchaseMapsTest, FirstSoundMapOfANameWins)
{
    Walker& butler = makeHall("<Sound name=\"Kover1\"><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" numSound=\"4\"/></Sound>"
                              "<Sound name=\"Kover1\"><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" numSound=\"7\"/>"
                              "<Rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" numSound=\"7\"/></Sound>");
    butler.ApplySoundMaps();
    EXPECT_EQ(cell(0, 0).numSound, 0) << "not while unbought";
    hall.states[kKover] = 1;
    butler.ApplySoundMaps();
    EXPECT_EQ(cell(0, 0).numSound, 4);
    // The second map also names (1, 1), which the first doesn't touch. The 0 here shows that the
    // second map is dropped whole and not merged.
    EXPECT_EQ(cell(1, 1).numSound, 0);
}

TEST_F(PurchaseMapsTest, GardenCharactersLeaveTheHallMapAlone)
{
    makeHall(purchase("Kamin", rect(0, 0, 1, 1, "transparent=\"false\" h=\"0\"")));
    writeGarden({"...."});
    Walker inGarden(1, true);
    // Kamin is unbought, so a hall character would close (0, 0) with this call.
    inGarden.ApplyPurchaseMaps();
    EXPECT_TRUE(cell(0, 0).transparent);
}

TEST_F(PurchaseMapsTest, SearchSeesAChangeOfPurchasesFromTheNextSearchOn)
{
    writeHall({"....."});
    writePurchaseMaps(purchase("Kamin", rect(0, 2, 1, 1, "transparent=\"false\" h=\"0\"")));
    Walker butler(1, false);
    // Kamin is unbought, so its map closes (0, 2). This first search still runs on the cells as
    // they were copied before that change and goes straight through.
    butler.FindPath(at(0, 0), at(0, 4));
    EXPECT_EQ(butler.pathCells.back(), CellIndex(0, 4)) << "the working copy was taken before the purchases";
    butler.FindPath(at(0, 0), at(0, 4));
    // The second search works on the changed cells: with (0, 2) closed, (0, 1) is the reachable
    // cell nearest to the goal.
    EXPECT_EQ(butler.pathCells.back(), CellIndex(0, 1));
}

TEST_F(PurchaseMapsTest, BadPurchaseFilesAreLoggedAndSkipped)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    PurchaseMapTable maps;
    PurchaseMaps::ParsePurchaseMaps("<m><Purchase><IRect x=\"0\"/></Purchase><Purchase name=\"TV\"><IRect x=\"1\" y=\"2\" "
                                    "width=\"3\" height=\"4\" transparent=\"True\"/></Purchase></m>",
                                    "maps", maps);
    ASSERT_EQ(maps.size(), 1u);
    // The table's key is not the plain name: this map is stored under "1000TV".
    const PurchaseMapRect& tv = maps.at("1000TV").front();
    // x, y, width and height become row, column, rows and columns. Missing attributes give person
    // number 0 and height -1, the value that leaves heights as they are.
    EXPECT_EQ((std::vector<int>{tv.row, tv.column, tv.rows, tv.columns, tv.numPerson, tv.height}),
              (std::vector<int>{1, 2, 3, 4, 0, -1}));
    EXPECT_FALSE(tv.transparent) << "only exactly \"true\"";
    EXPECT_EQ(log.count("without \"name\""), 1u);
    // The rectangle in the nameless purchase lacks "h" too, yet a single report is expected.
    EXPECT_EQ(log.count("without \"h\""), 1u);

    SoundMapTable sounds;
    PurchaseMaps::ParseSoundMaps("<m><Sound><Rect/></Sound><Sound name=\"Kover1\"/></m>", "sounds", sounds);
    // The nameless sound is skipped, but the named one is kept although it has no rectangles.
    EXPECT_EQ(sounds.size(), 1u);
    // Text that can't be parsed empties the table, so entries of an earlier parse don't survive.
    PurchaseMaps::ParseSoundMaps("<m", "sounds", sounds);
    EXPECT_TRUE(sounds.empty());
}
