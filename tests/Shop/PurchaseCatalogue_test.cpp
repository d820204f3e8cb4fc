// The purchase catalogue: prices times "priceMul", the price range and minimum whatever the icons'
// order, an icon's level, the premium edition's own file (no fall-back), and the catalogues that
// are missing, malformed or short of numbers.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/PurchaseCatalogue.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Fixture for loading small catalogue files written by each test. The catalogue and the log
// capture are new for every test, while the texts and game settings are shared by the whole
// process and have to be put back.
class CatalogueTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        widgettest::WidgetFixture::SetUp();
        // Two different, non-empty marks, so an expected text such as "$500c" shows that both are
        // put round an amount and on which side.
        Core::ResourceManagerImpl::instance().addText({"MoneyPrefix", "", "$"});
        Core::ResourceManagerImpl::instance().addText({"MoneySuffix", "", "c"});
    }
    void TearDown() override
    {
        // The resource manager and gameInfo outlive the fixture, so whatever a test changed is
        // undone here; otherwise a later test would start with its multiplier or edition.
        Core::ResourceManagerImpl::instance().removeText("MoneyPrefix");
        Core::ResourceManagerImpl::instance().removeText("MoneySuffix");
        gameInfo.setGlobalFloat("priceMul", 5.0f);
        gameInfo.SetPremiumMode(false);
        widgettest::WidgetFixture::TearDown();
    }
    // Wraps the purchases in the root element and replaces any earlier file of that name. The
    // stream is a temporary, closed at the end of its statement, so a Load that follows reads the
    // whole text.
    static void write(const std::string& file, const std::string& purchases)
    {
        // A bare file name has an empty parent path, which is replaced by ".";
        // "Premium/SlotIcons.xml" gets its folder made first.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path().empty()
                                                ? "."
                                                : std::filesystem::path(file).parent_path());
        std::ofstream(file) << "<Purchases>" << purchases << "</Purchases>";
    }
    static std::string icon(int price, int designPrice)
    {
        return "<Icon tex='Icon' text='IconText' posTriangle='0.25' price='" + std::to_string(price)
               + "' designPrice='" + std::to_string(designPrice) + "'/>";
    }
    // The attributes argument replaces the default whole: a caller that passes only widthText
    // leaves the purchase without numObjects.
    static std::string purchase(const std::string& icons, const std::string& attributes = "numObjects='3'")
    {
        return "<Purchase Name='Bench' StateToolTip='Top' " + attributes + ">" + icons
               + "<PosIcons x='12' y='34'/><PosToolTip x='56'/></Purchase>";
    }

    PurchaseCatalogue catalogue;
    filetest::LogCapture log {folder.path() / "log.htm"};
};

TEST_F(CatalogueTest, PricesAreTheFilesTimesTheTruncatedMultiplier)
{
    write("SlotIcons.xml", purchase(icon(30, 8)));
    // The multiplier loses its fraction before it is applied: 2.5 counts as 2, so 30 becomes 60
    // and not 75, and 8 becomes 16.
    const std::pair<float, std::pair<int, int>> cases[] = {{5.0f, {150, 40}}, {2.5f, {60, 16}}, {1.0f, {30, 8}}};
    for (const auto& [multiplier, prices] : cases)
    {
        gameInfo.setGlobalFloat("priceMul", multiplier);
        catalogue.Load();
        EXPECT_EQ(catalogue.GetIconValue(0, 0, 0), prices.first) << multiplier;
        EXPECT_EQ(catalogue.GetIconValue(0, 0, 1), prices.second) << multiplier;
    }
    // Unset, it is 5.
    gameInfo.setGlobalFloat("priceMul", 5.0f);
    EXPECT_EQ(catalogue.GetIconCount(0), 1);
    EXPECT_EQ(catalogue.GetIconText(0, 0), "IconText");
    EXPECT_FLOAT_EQ(catalogue.GetTrianglePos(0, 0), 0.25f);
    EXPECT_NE(catalogue.GetIconTexture(0, 0), nullptr);
    EXPECT_EQ(catalogue.GetIconsPos(0), IPoint(12, 34));
    // The file gives this position only an x, so y reads as 0.
    EXPECT_EQ(catalogue.GetToolTipPos(0), IPoint(56, 0));
    EXPECT_EQ(catalogue.GetName(0), "Bench");
    EXPECT_EQ(catalogue.GetStateToolTip(0), "Top");
    // No widthText attribute was written, which reads as 0.
    EXPECT_EQ(catalogue.GetTextWidth(0), 0);
}

TEST_F(CatalogueTest, RangeAndMinimumWhateverTheIconOrder)
{
    gameInfo.setGlobalFloat("priceMul", 1.0f);
    // The highest price stands in the middle in purchase 0 and first in purchase 1, so taking the
    // first and last icons as the range would fail. Purchase 2 has a single icon and purchase 3
    // none.
    write("SlotIcons.xml", purchase(icon(100, 1) + icon(300, 3) + icon(200, 2))
                               + purchase(icon(300, 3) + icon(200, 2) + icon(100, 1))
                               + purchase(icon(100, 7), "numObjects='1' widthText='180'") + purchase(""));
    catalogue.Load();
    ASSERT_EQ(catalogue.GetPurchaseCount(), 4);
    for (int p : {0, 1})
    {
        // The last argument is a factor on both ends: 100 and 300 times 5 give 500 and 1500. The
        // flag picks the design prices instead.
        EXPECT_EQ(catalogue.GetPriceRangeText(p, false, 5), "$500c - $1500c") << p;
        EXPECT_EQ(catalogue.GetPriceRangeText(p, true, 1), "$1c - $3c") << p;
        EXPECT_EQ(catalogue.GetMinPrice(p, false, 5), 500) << p;
        EXPECT_EQ(catalogue.GetMinPrice(p, true, 1), 1) << p;
    }
    EXPECT_EQ(catalogue.GetPriceRangeText(2, false, 1), "$100c - $100c");
    EXPECT_EQ(catalogue.GetTextWidth(2), 180);
    // No icons: the minimum is the start value times the factor, the range is empty.
    EXPECT_EQ(catalogue.GetIconCount(3), 0);
    // With no icon to lower it, the start value of 100000000 is multiplied by 5.
    EXPECT_EQ(catalogue.GetMinPrice(3, false, 5), 500000000);
    EXPECT_EQ(catalogue.GetPriceRangeText(3, false, 5), "");
}

TEST_F(CatalogueTest, AnIconsLevelAndTheOtherValueKinds)
{
    gameInfo.setGlobalFloat("priceMul", 1.0f);
    // The three purchases differ only in numObjects: 3, 0 and a word that is no number.
    write("SlotIcons.xml", purchase(icon(10, 1000)) + purchase(icon(10, 1000), "numObjects='0'")
                               + purchase(icon(10, 1000), "numObjects='many'"));
    catalogue.Load();
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 2), 334); // floor(1000 / 3) + 1
    // Kinds other than 0, 1 and 2 give the design price, as -1 does below.
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 3), 1000);
    EXPECT_EQ(catalogue.GetIconValue(0, 0, -1), 1000);
    // No objects, or a count that does not parse, divides by one.
    EXPECT_EQ(catalogue.GetIconValue(1, 0, 2), 1001);
    EXPECT_EQ(catalogue.GetIconValue(2, 0, 2), 1001);
}

TEST_F(CatalogueTest, MissingNumbersReadZeroAndIndicesOutOfRangeAreEmpty)
{
    // The price is not a number, and designPrice, both positions and the purchase's name are left
    // out.
    write("SlotIcons.xml", "<Purchase><Icon tex='Icon' price='x'/></Purchase>");
    catalogue.Load();
    ASSERT_EQ(catalogue.GetPurchaseCount(), 1);
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 0), 0);
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 1), 0);
    EXPECT_EQ(catalogue.GetIconsPos(0), IPoint(0, 0));
    // Past the last purchase, past the last icon and below zero: each getter answers with its
    // empty value.
    EXPECT_EQ(catalogue.GetIconCount(7), 0);
    EXPECT_EQ(catalogue.GetIconTexture(0, 3), nullptr);
    EXPECT_EQ(catalogue.GetIconText(-1, 0), "");
}

TEST_F(CatalogueTest, ThePremiumEditionReadsOnlyItsOwnFile)
{
    write("SlotIcons.xml", purchase(icon(1, 1)));
    gameInfo.SetPremiumMode(true);
    catalogue.Load();
    EXPECT_EQ(catalogue.GetPurchaseCount(), 0) << "no fall-back to the plain file";
    EXPECT_EQ(log.count("Premium\\SlotIcons.xml cannot be read"), 1u);
    // Two purchases here against one in the plain file, so the count tells which file was read.
    write("Premium/SlotIcons.xml", purchase(icon(1, 1)) + purchase(icon(1, 1)));
    catalogue.Load();
    EXPECT_EQ(catalogue.GetPurchaseCount(), 2);
}

TEST_F(CatalogueTest, AMissingOrMalformedCatalogueIsEmptyAndLogged)
{
    // A good catalogue is loaded first, so the zero counts below also prove that a failed Load
    // drops the earlier entries.
    write("SlotIcons.xml", purchase(icon(1, 1)));
    catalogue.Load();
    ASSERT_EQ(catalogue.GetPurchaseCount(), 1);
    const std::pair<const char*, const char*> cases[] = {
        {"<Purchases><Purchase>", "SlotIcons.xml cannot be read"},
        {"<Other/>", "SlotIcons.xml has no \"Purchases\" element"},
    };
    for (const auto& [text, line] : cases)
    {
        // Written directly, because write() would add the root element that these cases need
        // broken or absent.
        std::ofstream("SlotIcons.xml") << text;
        catalogue.Load();
        EXPECT_EQ(catalogue.GetPurchaseCount(), 0) << text;
        EXPECT_EQ(log.count(line), 1u) << text;
    }
    std::filesystem::remove("SlotIcons.xml");
    catalogue.Load();
    EXPECT_EQ(catalogue.GetPurchaseCount(), 0);
    // The log gathers lines over the whole test, so the count includes the one from the first case
    // above.
    EXPECT_EQ(log.count("SlotIcons.xml cannot be read"), 2u) << "the malformed file, then the missing one";
}

} // namespace

TEST_F(CatalogueTest, HugeAndNegativePricesNeitherWrapNorPay)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    // 999999999 times 5 is 4999999995, well over the int limit of 2147483647. One object is used
    // so that the level is the full design price plus one, a further step past the limit.
    write("SlotIcons.xml", purchase(icon(999999999, 999999999), "numObjects='1'") + purchase(icon(-40, -7))
                               + purchase(icon(20, 3)));
    catalogue.Load();
    // Times 5 the prices stick at the int limit; so do the minimum and the range times a factor.
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 0), kMax);
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 1), kMax);
    EXPECT_EQ(catalogue.GetIconValue(0, 0, 2), kMax);
    EXPECT_EQ(catalogue.GetMinPrice(2, false, 999999999), kMax);
    // A negative factor sticks at the lower limit in the same way.
    EXPECT_EQ(catalogue.GetMinPrice(2, false, -999999999), std::numeric_limits<int>::min());
    // The price is at the limit already, so doubling it changes nothing in the text.
    EXPECT_EQ(catalogue.GetPriceRangeText(0, false, 2), catalogue.GetPriceRangeText(0, false, 1));
    // A negative price is refused with a log line: buying never adds money.
    EXPECT_EQ(catalogue.GetIconValue(1, 0, 0), 0);
    EXPECT_EQ(catalogue.GetIconValue(1, 0, 1), 0);
    // Counted before the loop below loads the same file again.
    EXPECT_EQ(log.count("has a negative price (-40)"), 1u);
    EXPECT_EQ(log.count("has a negative designPrice (-7)"), 1u);
    // This test has not set priceMul yet, so 5 applies: 20 becomes 100.
    EXPECT_EQ(catalogue.GetIconValue(2, 0, 0), 100);
    // A multiplier beyond the int range, not a number or negative, neither wraps nor pays.
    const std::pair<float, int> multipliers[] = {
        {1e30f, kMax}, {std::numeric_limits<float>::quiet_NaN(), 0}, {-5.0f, 0}};
    // Converting a float that is NaN or outside the int range to int is undefined in C++, so such
    // multipliers need handling before the conversion. With -5 the price is 0, not -100.
    for (const auto& [multiplier, price] : multipliers)
    {
        gameInfo.setGlobalFloat("priceMul", multiplier);
        catalogue.Load();
        EXPECT_EQ(catalogue.GetIconValue(2, 0, 0), price) << multiplier;
    }
}
