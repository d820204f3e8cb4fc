/*
 * Checks the game variables kept by IGameInfo and the XML form of the DataElem values that hold
 * them. TestGameInfo supplies the local variables from a map, while globals, temporaries and
 * constants live in the base class and are chosen by a prefix in the name. The fixture owns one
 * such object and registers a handler that records the texts told by setString. Globals travel
 * through roundTrip as printed and parsed XML, so number formats and escaping take part. The
 * DataElemXml tests call writeXml and readXml directly, without a game object.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/GameData/DataElem.h"
#include "Core/GameData/IGameInfo.h"

#include <memory>

namespace {

// The game's side: the active player's variables in a plain map.
class TestGameInfo : public IGameInfo
{
public:
    std::string getLocalString(const std::string& name, const std::string& defaultValue) override
    {
        // Looks up with find, so reading an absent name gives the default and leaves the map as it
        // was.
        auto it = locals.find(name);
        return it == locals.end() ? defaultValue : it->second;
    }
    void setLocalString(const std::string& name, const std::string& value) override { locals[name] = value; }

    // Fills the constants map of the base class directly, because setString with the "const:"
    // prefix drops the value.
    void setConstant(const std::string& name, const std::string& value) { constants[name].setString(value); }

    std::map<std::string, std::string> locals;
};

class GameVariablesTest : public ::testing::Test
{
protected:
    // The handler is set through a static call and captures this fixture. TearDown has to take it
    // out again, or a later setString would write into a destroyed object.
    void SetUp() override
    {
        IGameInfo::setTextsVariableHandler(
            [this](const std::string& name, const std::string& value) { told.emplace_back(name, value); });
    }
    void TearDown() override { IGameInfo::setTextsVariableHandler(nullptr); }

    // Built together with the fixture, hence before the objects a test body makes: the instance
    // falls back to this one when they are gone.
    TestGameInfo info;
    // The name and value pairs in the order in which the handler was called.
    std::vector<std::pair<std::string, std::string>> told;
};

// Saves the globals and loads them into a fresh object through the XML text.
void roundTrip(const IGameInfo& from, IGameInfo& to)
{
    // The element is printed and parsed again instead of being handed over directly; otherwise
    // lost digits or wrongly escaped characters would go unnoticed.
    TiXmlElement saved("Globals");
    from.saveGlobals(&saved);
    TiXmlPrinter printer;
    saved.Accept(&printer);
    TiXmlDocument document;
    document.Parse(printer.CStr());
    ASSERT_FALSE(document.Error()) << printer.CStr();
    to.loadGlobals(document.RootElement());
}

// A short-lived object (a test's, a tool's) hands the instance back to the one made before it.
TEST_F(GameVariablesTest, TheInstanceIsTheLatestObjectStillAlive)
{
    EXPECT_EQ(IGameInfo::instance(), &info);
    {
        TestGameInfo second;
        auto third = std::make_unique<TestGameInfo>();
        EXPECT_EQ(IGameInfo::instance(), third.get());
        // Destroying the latest object makes the one before it current, here "second".
        third.reset();
        EXPECT_EQ(IGameInfo::instance(), &second);
        auto fourth = std::make_unique<TestGameInfo>();
        {
            // "fifth" takes over as the instance and gives it back at the closing brace, while
            // "fourth" is still alive.
            TestGameInfo fifth;
        }
        EXPECT_EQ(IGameInfo::instance(), fourth.get());
    }
    // Locals die in reverse order, "fourth" before "second", so the instance steps back one by one
    // until the fixture's object is left.
    EXPECT_EQ(IGameInfo::instance(), &info);
}

TEST_F(GameVariablesTest, ScopesAddressTheirOwnMaps)
{
    EXPECT_EQ(IGameInfo::instance(), &info);

    // The same name goes into four scopes with four different values, so a lookup in the wrong map
    // returns a visibly wrong letter.
    info.setString("global:name", "g");
    info.setString("temp:name", "t");
    info.setString("local:name", "l");
    info.setConstant("name", "c");

    EXPECT_EQ(info.getString("global:name", "-"), "g");
    EXPECT_EQ(info.getString("temp:name", "-"), "t");
    EXPECT_EQ(info.getString("name", "-"), "t");  // no prefix: a temporary
    EXPECT_EQ(info.getString("local:name", "-"), "l");
    EXPECT_EQ(info.getString("const:name", "-"), "c");
    EXPECT_EQ(info.getGlobalString("name", "-"), "g");
    EXPECT_EQ(info.locals.at("name"), "l");

    // Only one prefix is removed.
    info.setString("global:global:x", "twice");
    // "global:global:x" loses its first prefix and is stored under the key "global:x". Reading
    // "global:x" then looks for the key "x", which does not exist, and gives the default.
    EXPECT_TRUE(info.hasGlobal("global:x"));
    EXPECT_FALSE(info.hasGlobal("x"));
    EXPECT_EQ(info.getString("global:x", "-"), "-");

    // Absent names give the default.
    EXPECT_EQ(info.getString("global:absent", "dflt"), "dflt");
    EXPECT_EQ(info.getString("const:absent", "dflt"), "dflt");
    EXPECT_EQ(info.getString("local:absent", "dflt"), "dflt");
}

TEST_F(GameVariablesTest, ConstantWritesAreDroppedButTextsAreTold)
{
    // The write reaches neither the constants nor another map, yet the handler is told of it, as
    // the expected list below shows.
    info.setString("const:c", "value");
    EXPECT_EQ(info.getString("const:c", "none"), "none");
    EXPECT_TRUE(info.getTemporaries().empty());
    EXPECT_TRUE(info.getGlobals().empty());

    info.setString("temp:t", "1");
    info.setString("plain", "2");
    // The handler receives the names as the caller wrote them, prefix included, and a name without
    // a prefix stays bare.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"const:c", "value"}, {"temp:t", "1"}, {"plain", "2"}};
    EXPECT_EQ(told, expected);
}

TEST_F(GameVariablesTest, GlobalGettersAndSetters)
{
    EXPECT_EQ(info.getGlobalInt("n", 42), 42);
    EXPECT_FALSE(info.hasGlobal("n"));  // reading does not create

    info.setGlobalInt("n", -17);
    info.setGlobalFloat("f", 2.5f);
    info.setGlobalBool("b", true);
    info.setGlobalString("s", "text");
    EXPECT_EQ(info.getGlobalInt("n", 0), -17);
    EXPECT_FLOAT_EQ(info.getGlobalFloat("f", 0.0f), 2.5f);
    EXPECT_TRUE(info.getGlobalBool("b", false));
    EXPECT_EQ(info.getGlobalString("s", ""), "text");
    EXPECT_EQ(info.getGlobals().at("n").getType(), DataElem::Int);
    EXPECT_EQ(info.getGlobals().at("f").getType(), DataElem::Float);
    EXPECT_EQ(info.getGlobals().at("b").getType(), DataElem::Bool);
    EXPECT_EQ(info.getGlobals().at("s").getType(), DataElem::String);

    // A setter of another type changes the type and keeps the other fields.
    info.setGlobalString("n", "now text");
    EXPECT_EQ(info.getGlobalInt("n", 0), -17);
    EXPECT_EQ(info.getGlobals().at("n").getType(), DataElem::String);
}

TEST_F(GameVariablesTest, EveryTypeSurvivesSaveAndLoad)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    info.setGlobalInt("int", -2147483647 - 1);
    info.setGlobalFloat("float", 3.14159265f);
    info.setGlobalFloat("huge", 1.5e30f);
    info.setGlobalBool("yes", true);
    info.setGlobalBool("no", false);
    info.setGlobalString("string", "a \"quoted\" <text> & more");
    // The global setters used above take int, float, bool and string. The other types are put
    // straight into the map, which the cast allows because "info" itself is not const.
    DataElemMap& globals = const_cast<DataElemMap&>(info.getGlobals());
    // Indexing alone creates the entry, with the default type None.
    globals["none"];
    globals["point"].setPoint(IPoint(-3, 7));
    globals["rect"].setRect(IRect(1, 2, 30, 40));
    DataElem& array = globals["array"];
    array.appendElement().setPoint(IPoint(5, 6));
    array.appendElement().setString("second");
    // The reference stays usable because nothing more is appended to "array" after it is taken.
    DataElem& nested = array.appendElement();
    nested.appendElement().setInt(9);

    TestGameInfo loaded;
    loaded.setGlobalInt("stale", 1);  // not in the saved element: dropped by loading
    roundTrip(info, loaded);

    EXPECT_FALSE(loaded.hasGlobal("stale"));
    // Ten globals are saved and ten must come back, "none" among them: a value without content is
    // still an entry.
    EXPECT_EQ(loaded.getGlobals().size(), info.getGlobals().size());
    EXPECT_EQ(loaded.getGlobalInt("int", 0), -2147483647 - 1);
    // 3.14159265 is saved as "3.14159". The lost digits are more than EXPECT_FLOAT_EQ tolerates,
    // so the expected value has to be the shortened one.
    EXPECT_FLOAT_EQ(loaded.getGlobalFloat("float", 0.0f), 3.14159f);  // six significant digits
    EXPECT_FLOAT_EQ(loaded.getGlobalFloat("huge", 0.0f), 1.5e30f);
    EXPECT_TRUE(loaded.getGlobalBool("yes", false));
    EXPECT_FALSE(loaded.getGlobalBool("no", true));
    EXPECT_EQ(loaded.getGlobalString("string", ""), "a \"quoted\" <text> & more");
    EXPECT_EQ(loaded.getGlobals().at("none").getType(), DataElem::None);
    EXPECT_EQ(loaded.getGlobals().at("point").getPoint(), IPoint(-3, 7));
    EXPECT_EQ(loaded.getGlobals().at("rect").getRect(), IRect(1, 2, 30, 40));

    const DataElem& items = loaded.getGlobals().at("array");
    ASSERT_EQ(items.getType(), DataElem::Array);
    ASSERT_EQ(items.getElements().size(), 3u);
    EXPECT_EQ(items.getElements()[0].getType(), DataElem::Point);
    EXPECT_EQ(items.getElements()[0].getPoint(), IPoint(5, 6));
    EXPECT_EQ(items.getElements()[1].getString(), "second");
    ASSERT_EQ(items.getElements()[2].getElements().size(), 1u);
    EXPECT_EQ(items.getElements()[2].getElements()[0].getInt(), 9);
}

TEST(DataElemXml, AttributesAsWritten)
{
    struct Case {
        const char* what;
        DataElem value;
        std::map<std::string, std::string> attributes;
    };
    // The vector gets its full size first, and the values are set afterwards, because a DataElem
    // takes its content through setters.
    std::vector<Case> cases(6);
    cases[0] = {"int", {}, {{"type", "int"}, {"value", "-5"}}};
    cases[0].value.setInt(-5);
    // One third shows the rounding to six significant digits, "0.333333"; the next case shows that
    // small numbers use an exponent.
    cases[1] = {"float", {}, {{"type", "float"}, {"value", "0.333333"}}};
    cases[1].value.setFloat(1.0f / 3.0f);
    cases[2] = {"tiny float", {}, {{"type", "float"}, {"value", "1.25e-07"}}};
    cases[2].value.setFloat(1.25e-7f);
    cases[3] = {"bool", {}, {{"type", "bool"}, {"value", "1"}}};
    cases[3].value.setBool(true);
    // The last two numbers of the IRect come out unchanged as "w" and "h", so they are a size and
    // not the far corner.
    cases[4] = {"rect", {}, {{"type", "rect"}, {"x", "1"}, {"y", "2"}, {"w", "3"}, {"h", "4"}}};
    cases[4].value.setRect(IRect(1, 2, 3, 4));
    cases[5] = {"none", {}, {{"type", "none"}}};

    // The whole attribute map is compared, so an attribute too many fails as well as a missing or
    // wrong one.
    for (const Case& c : cases) {
        TiXmlElement element("DataElem");
        c.value.writeXml(&element);
        std::map<std::string, std::string> written;
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            written[a->Name()] = a->Value();
        EXPECT_EQ(written, c.attributes) << c.what;
    }
}

TEST(DataElemXml, ReadsMissingAndUnknownValuesAsZeroOrNone)
{
    struct Case {
        const char* xml;
        DataElem::Type type;
        int number;
        bool flag;
    };
    // Integers may have a leading blank and a plus sign, " +12" giving 12. Text without a number
    // gives 0, and 99999999999 is held at 2147483647. For a bool "true" counts as true but "yes"
    // does not. An unknown or missing type gives None even when a value is present.
    const Case cases[] = {
        {"<DataElem type='int'/>", DataElem::Int, 0, false},
        {"<DataElem type='int' value=' +12'/>", DataElem::Int, 12, false},
        {"<DataElem type='int' value='junk'/>", DataElem::Int, 0, false},
        {"<DataElem type='int' value='99999999999'/>", DataElem::Int, 2147483647, false},
        {"<DataElem type='bool' value='true'/>", DataElem::Bool, 1, true},
        {"<DataElem type='bool' value='yes'/>", DataElem::Bool, 0, false},
        {"<DataElem type='bool'/>", DataElem::Bool, 0, false},
        {"<DataElem type='vector' value='1'/>", DataElem::None, 0, false},
        {"<DataElem value='1'/>", DataElem::None, 0, false},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        DataElem value;
        value.readXml(document.RootElement());
        EXPECT_EQ(value.getType(), c.type) << c.xml;
        // The number is compared for Int rows and the flag for Bool rows, so the other column of a
        // row has no effect.
        if (c.type == DataElem::Int) {
            EXPECT_EQ(value.getInt(), c.number) << c.xml;
        }
        if (c.type == DataElem::Bool) {
            EXPECT_EQ(value.getBool(), c.flag) << c.xml;
        }
    }

    TiXmlDocument document;
    document.Parse("<DataElem type='float' value='2.5e3'/>");
    DataElem value;
    value.readXml(document.RootElement());
    EXPECT_FLOAT_EQ(value.getFloat(), 2500.0f);
}

TEST_F(GameVariablesTest, LoadingSkipsNamelessElementsAndMergesRepeatedNames)
{
    TiXmlDocument document;
    // Four children leave one global: the first has no name, and "Other" is not a DataElem. The
    // second "list" appends its element to the first, which gives the elements 1 and 2 in document
    // order.
    document.Parse("<Globals>"
                   "<DataElem type='int' value='1'/>"
                   "<DataElem name='list' type='array'><DataElem type='int' value='1'/></DataElem>"
                   "<DataElem name='list' type='array'><DataElem type='int' value='2'/></DataElem>"
                   "<Other name='ignored' type='int' value='3'/>"
                   "</Globals>");
    info.loadGlobals(document.RootElement());
    ASSERT_EQ(info.getGlobals().size(), 1u);
    const auto& list = info.getGlobals().at("list").getElements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getInt(), 1);
    EXPECT_EQ(list[1].getInt(), 2);
}

} // namespace
