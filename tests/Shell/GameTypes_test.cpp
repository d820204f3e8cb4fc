// The game's type registration: the game's rows come first and keep names the engine also uses;
// the engine's other names stay the engine's; unknown names make nothing.
#include "GUI/Buttons/CheckButton.h"
#include "Shell/GameTypes.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>

namespace {

class GameTypes : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GUI::WidgetFactory::clear();
    }
    // Other tests of this program expect the engine's own types.
    void TearDown() override
    {
        GUI::WidgetFactory::clear();
        WidgetFixture::TearDown();
    }

    static std::unique_ptr<GUI::Widget> create(const std::string& elementText)
    {
        Xml::TiXmlDocument document;
        document.Parse(elementText.c_str());
        return std::unique_ptr<GUI::Widget>(GUI::WidgetFactory::Create(document.RootElement()));
    }
};

} // namespace

TEST_F(GameTypes, EngineNamesTheGameDoesNotTakeStayTheEnginesAndUnknownNamesMakeNothing)
{
    RegisterGameTypes();
    const auto checkBox = create("<CheckBox name='c'/>");
    EXPECT_NE(dynamic_cast<GUI::CheckButton*>(checkBox.get()), nullptr);
    EXPECT_EQ(create("<NoSuchWidget name='n'/>"), nullptr);
    const auto unnamed = create("<DemoText/>");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->getName(), "");
}

TEST_F(GameTypes, EveryNameTheGameSharesWithTheEngineMakesTheGamesClass)
{
    // The names the engine registers on its own.
    GUI::RegisterEngineWidgetTypes();
    std::set<std::string> engineNames;
    for (const GameWidgetType& type : gameWidgetTypes())
        if (GUI::WidgetFactory::isRegistered(type.name))
            engineNames.insert(type.name);
    GUI::WidgetFactory::clear();

    RegisterGameTypes();
    for (const GameWidgetType& type : gameWidgetTypes()) {
        if (!engineNames.count(type.name))
            continue;
        const std::string element = "<" + type.name + " name='w'/>";
        Xml::TiXmlDocument document;
        document.Parse(element.c_str());
        const std::unique_ptr<GUI::Widget> fromFactory(GUI::WidgetFactory::Create(document.RootElement()));
        const std::unique_ptr<GUI::Widget> fromRow(type.create(document.RootElement()));
        ASSERT_NE(fromFactory, nullptr) << type.name;
        ASSERT_NE(fromRow, nullptr) << type.name;
        const GUI::Widget& madeByFactory = *fromFactory;
        const GUI::Widget& madeByRow = *fromRow;
        EXPECT_EQ(typeid(madeByFactory), typeid(madeByRow)) << type.name;
    }
}
