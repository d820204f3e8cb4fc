// The typed data store: values kept as text are read back by any getter, lists, and the XML form.
#include "Shell/GameState/MyDataStore.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Builds a store holding one entry "k" by loading it from XML, which lets a test pair the type
// "string" with any text, something the typed setters cannot do. The tests below cover the store
// from both sides: getters that parse text, setters that produce type and text, lists kept beside
// the scalar value, and saving and loading through TinyXML elements. Comparing whole entries also
// catches a changed type or a leftover list.
MyDataStore storeWithText(const std::string& text)
{
    TiXmlElement element("Player");
    auto* child = new TiXmlElement("DataElem");
    // The element owns the child from here on and frees it, so the child is not deleted here.
    element.LinkEndChild(child);
    child->SetAttribute("name", "k");
    child->SetAttribute("type", "string");
    child->SetAttribute("value", text.c_str());
    MyDataStore store;
    store.LoadXml(&element);
    return store;
}

} // namespace

TEST(MyDataStore, GettersParseTheValueTextWhateverItsType)
{
    // The expected values differ from the defaults passed below (5, true, 9.0) wherever the text
    // is no valid value, so a getter that fell back to its default would fail.
    struct Case { std::string text; int asInt; bool asBool; float asFloat; };
    const Case cases[] = {
        {"1", 1, true, 1.0f},
        {"true", 0, true, 0.0f},
        {"yes", 0, false, 0.0f},
        {"12abc", 12, false, 12.0f},
        {"abc", 0, false, 0.0f},   // present but not a number: 0, not the default
        {"-3.75", -3, false, -3.75f},
        {"", 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MyDataStore store = storeWithText(c.text);
        EXPECT_EQ(store.getInt("k", 5), c.asInt);
        EXPECT_EQ(store.getBool("k", true), c.asBool);
        EXPECT_FLOAT_EQ(store.getFloat("k", 9.0f), c.asFloat);
        EXPECT_EQ(store.getString("k", "d"), c.text);
    }
    // Defaults apply only when the key is absent, not when its text cannot be parsed.
    const MyDataStore empty;
    EXPECT_EQ(empty.getInt("k", 5), 5);
    EXPECT_EQ(empty.getBool("k", true), true);
    EXPECT_FLOAT_EQ(empty.getFloat("k", 9.0f), 9.0f);
    EXPECT_EQ(empty.getString("k", "d"), "d");
}

TEST(MyDataStore, SettersWriteTypeAndText)
{
    MyDataStore store;
    store.setBool("b", true);
    store.setInt("i", -42);
    store.setFloat("f", 12345.67f);
    store.setString("s", "text");
    const auto& e = store.getEntries();
    EXPECT_EQ(e.at("b"), (MyDataStore::Entry{"bool", "1", {}}));
    EXPECT_EQ(e.at("i"), (MyDataStore::Entry{"int", "-42", {}}));
    // Floats are kept with six significant digits, so 12345.67 becomes 12345.7 and the rest is
    // lost.
    EXPECT_EQ(e.at("f"), (MyDataStore::Entry{"float", "12345.7", {}}));
    EXPECT_EQ(e.at("s"), (MyDataStore::Entry{"string", "text", {}}));
    EXPECT_EQ(store.getInt("b", 5), 1);
}

TEST(MyDataStore, ListsGrowClearAndAreDroppedByAScalarSetter)
{
    MyDataStore store;
    // Clearing a missing list must not create an entry for it.
    store.clearArray("absent");
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getArrayElem("absent", 0), "");

    store.addArrayElem("v", "a");
    store.addArrayElem("v", "b");
    EXPECT_EQ(store.getEntries().at("v").type, "vector");
    EXPECT_EQ(store.getSizeArray("v"), 2);
    EXPECT_EQ(store.getArrayElem("v", 1), "b");
    // An index outside the list gives empty text, the same answer as for a stored empty element;
    // only the size tells them apart.
    EXPECT_EQ(store.getArrayElem("v", 2), "");
    EXPECT_EQ(store.getArrayElem("v", -1), "");

    store.setInt("n", 3);
    store.addArrayElem("n", "x");  // appended; type and value text stay
    EXPECT_EQ(store.getEntries().at("n"), (MyDataStore::Entry{"int", "3", {"x"}}));
    // Only the list is emptied: the entry still reads as 3.
    store.clearArray("n");
    EXPECT_EQ(store.getSizeArray("n"), 0);
    EXPECT_EQ(store.getInt("n", 0), 3);

    // A scalar setter replaces the whole entry, so the two elements go with it.
    store.setString("v", "s");
    EXPECT_EQ(store.getSizeArray("v"), 0);
}

TEST(MyDataStore, XmlRoundTripAndLoadRules)
{
    MyDataStore store;
    store.setBool("b", false);
    store.setFloat("f", 0.5f);
    store.setString("s", "with \"quotes\" & <angle>");
    store.addArrayElem("v", "one");
    // An empty element has to survive saving and loading, or the list would come back with one
    // element instead of two.
    store.addArrayElem("v", "");
    TiXmlElement element("Player");
    store.SaveXml(&element);

    // Printing and parsing again takes the values through real XML text, so the quotes, ampersand
    // and angle brackets are escaped and restored.
    TiXmlPrinter printer;
    element.Accept(&printer);
    TiXmlDocument document;
    document.Parse(printer.CStr());
    ASSERT_FALSE(document.Error());
    MyDataStore loaded;
    // Loading replaces the contents instead of merging: a surviving "stale" would break the
    // comparison below.
    loaded.setInt("stale", 1);
    loaded.LoadXml(document.RootElement());
    EXPECT_EQ(loaded, store);

    const TiXmlElement* first = document.RootElement()->FirstChildElement("DataElem");
    ASSERT_NE(first, nullptr);
    const TiXmlAttribute* attribute = first->FirstAttribute();
    EXPECT_STREQ(attribute->Name(), "name");
    EXPECT_STREQ(attribute->Next()->Name(), "type");
    EXPECT_STREQ(attribute->Next()->Next()->Name(), "value");

    TiXmlElement none("Player");
    MyDataStore emptied = store;
    emptied.SaveXml(&none);  // children are appended, the store is untouched
    MyDataStore().SaveXml(&none);
    // An element without entries is a valid source and leaves the store empty.
    TiXmlElement bare("Bare");
    emptied.LoadXml(&bare);
    EXPECT_TRUE(emptied.getEntries().empty());

    // A repeated name keeps its first entry; missing attributes read as empty text.
    TiXmlDocument twice;
    twice.Parse("<P><DataElem name=\"k\" value=\"1\"/><DataElem name=\"k\" value=\"2\"/><DataElem/></P>");
    loaded.LoadXml(twice.RootElement());
    EXPECT_EQ(loaded.getInt("k", 0), 1);
    EXPECT_EQ(loaded.getEntries().at(""), (MyDataStore::Entry{"", "", {}}));
}
