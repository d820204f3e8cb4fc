// The game's small widgets: the filled rectangle on wide and normal displays, the random picture
// and its developer key, the developer check list (wheel, picking, clicks that call the script),
// the in-game menu panel's script reload and the mouse-position overlay's input.
#include "GameWidgetSupport.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/Widgets/CheckList.h"
#include "Shell/Widgets/MenuInGamePanel.h"
#include "Shell/Widgets/RandomTexture.h"
#include "Shell/Widgets/SolidRect.h"
#include "Shell/Widgets/TestLayer.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "math/Random.h"

#include <algorithm>

using gamewidgets::make;
using widgettest::declareTexture;

namespace {

class SimpleWidgetsTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        setDevMode(false);
    }
    void TearDown() override
    {
        setDevMode(false);
        GameWidgetTest::TearDown();
    }
    // The widgets ask the newest game state for "DevMode".
    void setDevMode(bool on) { state.setGlobalBool("DevMode", on); }
    static Message key(int code) { return Message("KeyPress", std::to_string(code)); }

    GameInfo state;
};

TEST_F(SimpleWidgetsTest, SolidRectFillsTheSideAreasOfAWideDisplayOnly)
{
    const std::string element = "<SolidRect name='black'><color r='0' g='0' b='0'/>"
                                "<rectangle x='10' y='20' width='30' height='40'/></SolidRect>";
    struct Case
    {
        int deviceWidth, deviceHeight;
        bool windowed;
        int quads;
        std::string projection;
    };
    const Case cases[] = {
        {1280, 720, false, 3, "SetOrthoProjection(1066, 600, -1000, 1000)"}, // side areas of 133 units
        {1280, 720, true, 1, ""},                                          // a window shows the logical screen only
        {800, 600, false, 1, ""},                                          // the same aspect
    };
    for (const Case& c : cases)
    {
        Render::RecordingDevice wide(800, 600, c.deviceWidth, c.deviceHeight, c.windowed);
        Render::device = &wide;
        auto rect = make<SolidRect>(element);
        EXPECT_EQ(rect->getRect(), IRect(10, 20, 30, 40));
        rect->Render();
        const std::vector<std::string> names = wide.callNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "DrawQuad"), c.quads) << c.deviceWidth << c.windowed;
        const std::vector<std::string> texts = wide.callTexts();
        if (!c.projection.empty()) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.projection), texts.end());
        }
        EXPECT_FALSE(rect->MouseDown(IPoint(20, 30))); // never takes a press
        Render::device = &device;
    }
}

TEST_F(SimpleWidgetsTest, RandomTextureCyclesOnTheDeveloperKeyOnly)
{
    declareTexture("rt_a", 8, 8);
    declareTexture("rt_b", 8, 8);
    declareTexture("rt_c", 8, 8);
    math::srand(3);
    auto picture = make<RandomTexture>("<RandomTexture name='r'><textures><texture id='rt_a' x='1' y='2'/>"
                                       "<texture id='rt_b'/><texture id='rt_c'/></textures></RandomTexture>");
    ASSERT_EQ(picture->getCount(), 3);
    picture->AcceptMessage(key(114));
    const int chosen = picture->getIndex();
    EXPECT_GE(chosen, 0);
    EXPECT_LT(chosen, 3);
    setDevMode(true);
    for (int step = 1; step <= 4; ++step)
    {
        picture->AcceptMessage(key(114));
        EXPECT_EQ(picture->getIndex(), (chosen + step) % 3);
    }
    picture->AcceptMessage(key(107)); // another key
    EXPECT_EQ(picture->getIndex(), (chosen + 4) % 3);
    for (int i = 0; i < 20; ++i)
    {
        picture->AcceptMessage(Message("Rand"));
        EXPECT_LT(picture->getIndex(), 3);
    }

    filetest::LogCapture log {folder.path() / "log.html"};
    auto empty = make<RandomTexture>("<RandomTexture name='none'><textures><texture x='1'/></textures></RandomTexture>");
    EXPECT_NE(log.text().find("without \"id\""), std::string::npos);
    EXPECT_NE(log.text().find("has no pictures"), std::string::npos);
    empty->AcceptMessage(key(114));
    empty->Draw();
    EXPECT_EQ(empty->getIndex(), 0);
}

TEST_F(SimpleWidgetsTest, CheckListPicksTheRowItDrawsAndCallsTheScriptOnce)
{
    luatest::openHost();
    luatest::runChunk("picked = '' function OnPick(value) picked = picked .. value .. ';' end");
    auto list = make<CheckList>("<CheckList name='dev' script='OnPick'><item value='first' dop='a'/>"
                                "<item dop='lost'/></CheckList>");
    ASSERT_EQ(list->getRows().size(), 1u); // the item without a value is skipped
    for (int i = 1; i < 60; ++i)
    {
        Message add("AddItem", "row" + std::to_string(i));
        if (i == 1)
            add.getVariables().setString("dop", "x");
        list->AcceptMessage(add);
    }
    EXPECT_EQ(list->getRows()[1], std::make_pair(std::string("row1"), std::string("x")));

    // Hidden: a click passes through and calls nothing.
    list->MouseMove(IPoint(40, 540));
    EXPECT_FALSE(list->MouseDown(IPoint(40, 540)));
    list->MouseWheel(-2);
    EXPECT_EQ(list->getSkip(), 0); // the wheel only scrolls the open list

    list->AcceptMessage(Message("SwitchMode"));
    ASSERT_TRUE(list->isShown());
    list->MouseWheel(1);
    EXPECT_EQ(list->getSkip(), 0);
    // Rows are picked where they are drawn: 23 to a column, columns 160 apart from x 40, y 540 down to 100.
    struct Case
    {
        IPoint at;
        int row;
    };
    const Case cases[] = {{{40, 540}, 0},  {{40, 531}, 0},   {{40, 530}, 1},   {{40, 100}, 22},
                          {{200, 540}, 23}, {{170, 120}, 21}, {{10, 540}, -1},  {{40, 560}, -1},
                          {{40, 85}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list->rowAt(c.at), c.row) << c.at.x << "," << c.at.y;
    list->MouseWheel(-2);
    EXPECT_EQ(list->getSkip(), 20);
    EXPECT_EQ(list->rowAt(IPoint(40, 540)), 20); // the first drawn row is row 20

    list->MouseMove(IPoint(40, 520)); // row 21
    EXPECT_TRUE(list->MouseDown(IPoint(40, 520)));
    EXPECT_FALSE(list->isShown());
    EXPECT_EQ(luatest::globalString("picked"), "row21;");

    // Open again, a click beside every row: the list keeps the click and calls nothing.
    list->AcceptMessage(Message("SwitchMode"));
    list->MouseMove(IPoint(700, 100)); // column 4 from row 20: beyond the 60 rows
    EXPECT_TRUE(list->MouseDown(IPoint(700, 100)));
    EXPECT_TRUE(list->isShown());
    EXPECT_EQ(luatest::globalString("picked"), "row21;");
    list->AcceptMessage(Message("Clear"));
    EXPECT_TRUE(list->getRows().empty());
}

TEST_F(SimpleWidgetsTest, MenuPanelReloadsTheBehaviourScriptsPastAFailingOne)
{
    luatest::openHost();
    declareTexture("mp_panel", 16, 16);
    filetest::writeFile(folder.path() / "Person_Logic.lua", "reloaded = 'person;'\n");
    filetest::writeFile(folder.path() / "gui.lua", "error('a broken behaviour script')\n");
    filetest::writeFile(folder.path() / "Dialog_Logic.lua", "reloaded = reloaded .. 'dialog;'\n");
    luatest::runChunk("reloaded = nil");
    auto panel = make<MenuInGamePanel>("<MenuInGamePanel name='menu'><texture name='mp_panel'/></MenuInGamePanel>");

    panel->AcceptMessage(key(107)); // not in developer mode
    EXPECT_EQ(luatest::globalString("reloaded"), "");
    setDevMode(true);
    filetest::LogCapture log {folder.path() / "log.html"};
    panel->AcceptMessage(key(107));
    EXPECT_EQ(luatest::globalString("reloaded"), "person;dialog;"); // missing and failing ones are skipped
    EXPECT_NE(log.text().find("a broken behaviour script"), std::string::npos);

    // Still a panel: its own commands work.
    declareTexture("mp_other", 24, 24);
    panel->AcceptMessage(Message("SetTexture", "mp_other"));
    EXPECT_EQ(panel->getTexture()->id, "mp_other");
}

TEST_F(SimpleWidgetsTest, TestLayerTakesNoInput)
{
    auto overlay = make<TestLayer>("<TestLayer name='mouse'/>");
    setDevMode(true);
    EXPECT_FALSE(overlay->MouseDown(IPoint(772, 117)));
    overlay->AcceptMessage(key(114));
    overlay->Draw(); // no "arial" font here: draws nothing
}

} // namespace
