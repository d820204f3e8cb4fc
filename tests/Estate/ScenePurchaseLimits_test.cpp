// The scene purchases file: the most purchases a scene keeps, and the log line for the rest.
#include "Estate/ScenePurchase.h"
#include "Support/FileTestSupport.h"
#include "Xml/ReadOnlyDocument.h"

#include <gtest/gtest.h>

#include <rapidxml.hpp>

#include <string>

namespace {

std::string purchasesText(int count)
{
    std::string text = "<Purchases>";
    for (int i = 0; i < count; ++i)
        text += "<Purchase name=\"P" + std::to_string(i) + "\"><Specimen><Object name=\"O" + std::to_string(i)
                + "\"/></Specimen></Purchase>";
    return text + "</Purchases>";
}

TEST(ScenePurchaseLimits, TwoHundredPurchasesAreKeptAndFurtherOnesLeftOutWithALogLine)
{
    // A hall file of 3,000 purchases once took minutes to run through the hall's fuzz target.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log(folder.path() / "log.htm");
    for (const auto& [written, kept] : {std::pair<int, std::size_t>{200, 200}, {3000, 200}})
    {
        Xml::ReadOnlyDocument document;
        ASSERT_TRUE(document.parse(purchasesText(written), "purchases"));
        const std::vector<ScenePurchase> purchases = ReadScenePurchases(document.root());
        ASSERT_EQ(purchases.size(), kept) << written;
        EXPECT_EQ(purchases.back().name, "P199") << written;
    }
    EXPECT_EQ(log.count("more than 200 \"Purchase\" elements; the rest are left out"), 1u);
}

} // namespace
