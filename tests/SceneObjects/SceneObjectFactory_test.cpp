// The scene-object factory: every row of its table, the findable rule and the pickup lists.
#include "SceneObjectTestSupport.h"
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/SceneObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace {

// Feeds small picture nodes to the field's CreateObject and checks the class, the findable flag
// and the pickup list that result. The fixture loads one texture, and its create helper builds the
// node text, creates the object and hands it to the field's items. Expected results come mostly
// from the factory's own table, so a changed row is checked against the object it really makes.
// Registered creators are held by the factory rather than the fixture, so a test that registers
// one has to unregister it.
class Factory : public scenetest::SceneTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        writePicture("pics/t.png", 10, 10);
        // In an ordinary literal the "\t" of this path would be a tab; the raw string keeps the
        // backslash and the t.
        loadTextures(R"(<Resources><texture2D id="t" path="pics\t.png"/></Resources>)");
    }
    // A picture of that type, with a name when named.
    ISpyItem* create(const std::string& type, bool named, bool& findable, const std::string& extra = "")
    {
        // The counter gives each object its own id: "o1", "o2" and so on. The extra text lands
        // inside the picture tag, so it must begin with a space.
        const std::string text = "<picture textureId='t' x='1' y='2' objectId='o" + std::to_string(++made) + "'" + extra
                                 + "><attributes type='" + type + "'/>" + (named ? "<text0 value='n'/>" : "")
                                 + "</picture>";
        ISpyItem* item = field->CreateObject(node(text), findable);
        // Rows that create nothing return null, which must not enter the field's items.
        if (item)
            field->getItems().emplace_back(item);
        return item;
    }
    static bool contains(const std::vector<ISpyItem*>& list, const ISpyItem* item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // The name typeid gives a class of the global namespace.
    static std::string mangledName(const char* className)
    {
        // GCC and Clang write the length before the name, so "ISpyLamp" becomes "8ISpyLamp".
        return std::to_string(std::string(className).size()) + className;
    }
    int made = 0;
};

} // namespace

TEST_F(Factory, EveryRowMakesItsClassOrFallsBackByTheFindableRule)
{
    const auto& rows = SceneObjectFactory::table();
    // Adding or removing a table row means changing this count too.
    ASSERT_EQ(rows.size(), 41u);
    for (const auto& row : rows)
    {
        // The row with a null type is the fallback, reached here through a type name that no other
        // row should have.
        const std::string type = row.type ? row.type : "SomethingElse";
        for (bool named : {false, true})
        {
            SCOPED_TRACE(type + (named ? " named" : " unnamed"));
            // Starts true, so the false expected below can only come from CreateObject.
            bool findable = true;
            ISpyItem* item = create(type, named, findable);
            if (row.createsNothing)
            {
                EXPECT_EQ(item, nullptr);
                EXPECT_FALSE(findable);
                continue;
            }
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getType(), row.type ? type : "SomethingElse");
            const bool pickup = row.list != SceneObjectFactory::NoList;
            // A butterfly, a cloud, a lid object without its box (as here), a clock, light rays and
            // dust in light are never ordered.
            const bool neverOrdered = type == "BoxAnimChild" || type == "Butterfly" || type == "Cloud"
                                      || type == "Clock" || type == "LightRays" || type == "DustInLight";
            EXPECT_EQ(findable, named && !pickup && !neverOrdered);
            if (row.type && SceneObjectFactory::isRegistered(row.type)) {
                EXPECT_EQ(typeid(*item).name(), mangledName(row.className));
            } else {
                // Without a registered class the name alone decides: named gives a purchase,
                // unnamed a plain item.
                EXPECT_EQ(dynamic_cast<ISpyPurchase*>(item) != nullptr, named);
            }
            // Comparing both ways also catches an object put in a list its row doesn't name.
            EXPECT_EQ(contains(field->getTermoHintPickups(), item), row.list == SceneObjectFactory::TermoHintList);
            EXPECT_EQ(contains(field->getPhotoHintPickups(), item), row.list == SceneObjectFactory::PhotoHintList);
            EXPECT_EQ(contains(field->getShowHintPickups(), item), row.list == SceneObjectFactory::ShowHintList);
            EXPECT_EQ(contains(field->getCoins(), item), row.list == SceneObjectFactory::CoinList);
        }
    }
}

TEST_F(Factory, TypeNamesAreExactAndAGroupMakesAnObjectFindable)
{
    bool findable = false;
    ISpyItem* car = create("car", false, findable);
    EXPECT_EQ(typeid(*car), typeid(ISpyItem));
    EXPECT_FALSE(findable);

    // Neither type nor name is given, so the group alone must turn findable from the false left by
    // the car to true.
    ISpyItem* grouped = create("", false, findable, " group='cups'");
    EXPECT_NE(dynamic_cast<ISpyPurchase*>(grouped), nullptr);
    EXPECT_TRUE(findable);

    // A name doesn't make a pickup findable: the flag goes from true back to false.
    ISpyItem* hint = create("ShowHint", true, findable);
    EXPECT_FALSE(findable);
    EXPECT_TRUE(contains(field->getShowHintPickups(), hint));
}

TEST_F(Factory, ARegisteredClassReplacesTheTypesOwnUntilItIsUnregistered)
{
    // A type of its own lets the cast below tell whether the registered creator ran.
    struct Marked : ISpyItem
    {
        using ISpyItem::ISpyItem;
    };
    SceneObjectFactory::Register("Lamp", [](rapidxml::xml_node<char>* n, ISpyField* f) { return new Marked(n, f); });
    bool findable = false;
    ISpyItem* lamp = create("Lamp", true, findable);
    // Unregistering leaves the lamp already made untouched; only later creations change.
    SceneObjectFactory::Unregister("Lamp");
    EXPECT_NE(dynamic_cast<Marked*>(lamp), nullptr);
    EXPECT_TRUE(findable); // the row keeps the findable flag
    ISpyItem* again = create("Lamp", true, findable);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(typeid(*again).name(), mangledName("ISpyLamp")) << "the lamp's own class again";
}

TEST_F(Factory, APictureWithoutARequiredAttributeIsReportedAndSkipped)
{
    for (const char* missing : {"textureId", "x", "y", "objectId"})
    {
        std::string text = "<picture textureId='t' x='1' y='2' objectId='a'/>";
        const std::size_t at = text.find(std::string(" ") + missing + "=");
        // The inner find gives the opening quote and the outer one the closing quote. For "x", the
        // space is at 22 and the closing quote at 27, so the 6 characters " x='1'" go.
        text.erase(at, text.find('\'', text.find('\'', at) + 1) - at + 1);
        bool findable = true;
        EXPECT_EQ(field->CreateObject(node(text), findable), nullptr) << text;
        // The log keeps earlier passes' messages, but each names a different attribute, so the
        // count stays 1.
        EXPECT_EQ(log.count(std::string("A picture without ") + missing + " is skipped"), 1u) << missing;
    }
}
