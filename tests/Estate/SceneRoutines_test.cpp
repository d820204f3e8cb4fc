// The small shared routines of the estate scenes: object-name lists, the checked purchase and
// specimen lookups, the tolerant reading of message values, and the object map's order.
#include "Estate/MessageValues.h"
#include "Estate/ScenePurchase.h"
#include "Estate/SceneObjectNames.h"

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Estate/GardenObject.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Covers the way from a text list to objects: SplitObjectNames cuts the names, and
// FindNamedObjects and findSceneObject look them up in the map.
TEST(SceneRoutines, ObjectNameLists)
{
    // Spaces, tabs, commas, slashes, colons and parentheses all separate names. A run of them
    // counts as one break, so leading, trailing or lone separators give no empty name.
    const struct
    {
        const char* list;
        Names names;
    } cases[] = {
        {"Broom, Bucket", {"Broom", "Bucket"}},
        {"  (Broom)/Bucket:\tRake,", {"Broom", "Bucket", "Rake"}},
        {"Broom,", {"Broom"}},
        {"", {}},
        {" ,/()", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitObjectNames(c.list), c.names) << c.list;

    GardenObject broom("Broom");
    GardenObject rake("Rake");
    const SceneObjectMap objects {{"Broom", &broom}, {"Rake", &rake}};
    // The result follows the list, not the map: the map sorts "Broom" first, yet rake comes first
    // here. "Ghost" is dropped and leaves no null entry.
    EXPECT_EQ(FindNamedObjects(objects, "Rake Ghost,Broom"), (std::vector<GardenObject*> {&rake, &broom}));
    EXPECT_EQ(findSceneObject(objects, "Ghost"), nullptr);
}

TEST(SceneRoutines, ObjectMapOrderIsByteWise)
{
    GardenObject o("o");
    // Inserted out of order on purpose, so the order read back can only come from the map's
    // comparison.
    SceneObjectMap objects {{"b", &o}, {"B", &o}, {"\xC3\xA9t\xC3\xA9", &o}, {"a_1", &o}, {"a1", &o}, {"A", &o}};
    Names order;
    for (const auto& [name, object] : objects)
        order.push_back(name);
    // By byte value: 'B' (0x42) is before 'a' (0x61), '1' (0x31) before '_' (0x5F), and 0xC3 comes
    // last, which holds only if bytes compare as unsigned.
    EXPECT_EQ(order, (Names {"A", "B", "a1", "a_1", "b", "\xC3\xA9t\xC3\xA9"}));
}

TEST(SceneRoutines, PurchaseAndSpecimenLookupsAreChecked)
{
    // The first purchase keeps its empty specimen list for the last check below.
    std::vector<ScenePurchase> purchases(2);
    purchases[1].name = "Cage";
    purchases[1].specimens = {{"CageOld"}, {"CageNew", "CageFront"}};
    EXPECT_EQ(purchaseAt(purchases, 1)->name, "Cage");
    EXPECT_EQ(purchaseAt(purchases, 2), nullptr);
    EXPECT_EQ(purchaseAt(purchases, -1), nullptr);
    // The const access must also return the address of the vector's own element, not of a copy.
    const std::vector<ScenePurchase>& fixed = purchases;
    EXPECT_EQ(purchaseAt(fixed, 0), &purchases[0]);

    EXPECT_EQ(*specimenAt(purchases[1], 1), (Specimen {"CageNew", "CageFront"}));
    EXPECT_EQ(specimenAt(purchases[1], 2), nullptr);   // a progress digit beyond the looks
    EXPECT_EQ(specimenAt(purchases[1], -3), nullptr);
    EXPECT_EQ(specimenAt(purchases[0], 0), nullptr);   // no looks at all
}

TEST(SceneRoutines, MessageValuesReadTolerantly)
{
    filetest::TempWorkingFolder folder;
    // Declared after the folder, whose path it uses, and so destroyed before it.
    filetest::LogCapture log {folder.path() / "log.htm"};
    Message m("ShowDreamCloudTest");
    m.getVariables().setInt("time", 3);
    m.getVariables().setPoint("at", IPoint(4, -5));
    m.getVariables().setBool("on", true);
    m.getVariables().setFloat("speed", 0.5f);
    m.getVariables().setString("text", "hi");
    EXPECT_EQ(MessageInt(m, "time"), 3);
    EXPECT_EQ(MessagePoint(m, "at"), IPoint(4, -5));
    EXPECT_TRUE(MessageBool(m, "on"));
    EXPECT_EQ(MessageFloat(m, "speed"), 0.5f);
    EXPECT_EQ(MessageString(m, "text"), "hi");

    // Left out or of another kind: the default, logged once for each message, name and kind.
    EXPECT_EQ(MessageInt(m, "count"), 0);
    EXPECT_EQ(MessageInt(m, "count"), 0);
    // "time" is there, but as an int: it is not converted, so the answer is 0 and not 3.
    EXPECT_EQ(MessageFloat(m, "time"), 0.0f);
    EXPECT_FALSE(MessageBool(m, "speed"));
    EXPECT_EQ(MessagePoint(m, "text"), IPoint(0, 0));
    EXPECT_EQ(MessageString(m, "missing"), "");
    EXPECT_EQ(log.count("Message \"ShowDreamCloudTest\": no int value \"count\""), 1u);
    // Five lines for six failed reads: int "count" (asked twice, logged once), float "time", bool
    // "speed", point "text" and string "missing".
    EXPECT_EQ(log.count("Message \"ShowDreamCloudTest\": no "), 5u);
    EXPECT_FALSE(m.getVariables().findName("count"));   // the message is not changed
}

TEST(SceneRoutines, TheCharactersAreSceneObjects)
{
    LittlePeople butler("LittlePeople");
    Dog dog("Dog");
    const SceneObjectMap objects {{"LittlePeople", &butler}, {"Dog", &dog}};
    GardenObject* object = findSceneObject(objects, "Dog");
    // Stops the test on a mismatch, because the pointer is dereferenced next.
    ASSERT_EQ(object, &dog);
    EXPECT_EQ(object->GetName(), "Dog");
    EXPECT_FALSE(object->HasChildren());
    // Still the script's weakly linked character.
    CharacterRef<Dog> ref(&dog);
    EXPECT_EQ(ref.get(), &dog);
}

} // namespace
