// The level's interface panel: which "layer" elements become panels, the slide in and out (speed,
// "deltaTime" 0, "shiftY" 0), the buttons' messages relative to the panel's place while it slides,
// "up" panels that are never drawn but still take the mouse, and the panel inside the level screen.
#include "Levels/ISpyWidget.h"
#include "Levels/InterfacePanel.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture for the panel on its own, without a level screen. Panels are built from small settings
// texts, moved by updates of fixed length and judged by their offsets, the recorded translations
// and the messages of their buttons.
class LevelPanel : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        for (const char* id : {"PanelNormal", "PanelActive", "PanelPressed"})
            widgettest::declareTexture(id, 20, 10);
        widgettest::declareTexture("PanelBack", 100, 40);
    }
    // Wraps the given layers in the elements around them and passes on the "Interface" element,
    // which is the level at which Load starts.
    void load(const std::string& layers)
    {
        panel.Load(settingsRoot("<ISpySettings><Interface><Layers>" + layers + "</Layers></Interface></ISpySettings>")
                       ->first_node("Interface"),
                   nullptr);
    }
    // A panel at (600, 20) with a hint button centred at (30, 15) of it (covering 20..39, 10..19).
    static std::string hintPanel(const std::string& attributes)
    {
        // On the screen the button covers x 620..639 and y 30..39 when the panel is in place, so
        // the point (625, 35) used by the tests lies on it.
        return "<layer type='panel' x='600' y='20' textureId='PanelBack' " + attributes
               + "><Buttons><Button name='Hint'><position x='30' y='15'/>"
                 "<textures normal='PanelNormal' active='PanelActive' pressed='PanelPressed'/></Button></Buttons></layer>";
    }
    void run(float seconds)
    {
        // Adding 0.5 rounds to the nearest count. A quotient that comes out just under 5 for 0.25
        // s would otherwise lose a step, and the slide values would no longer match.
        for (int steps = static_cast<int>(seconds / 0.05f + 0.5f); steps > 0; --steps)
            panel.Update(0.05f);
    }
    IterfaceItem& item(std::size_t i) { return *panel.getItems().at(i); }
    // Keeps the translations to x 600, the place of the test panels, and clears the device, so the
    // next call reports new draws alone. The y in the text shows how far a panel has slid.
    std::vector<std::string> panelTranslations()
    {
        std::vector<std::string> calls = device.callTexts();
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.rfind("Translate(600", 0) != 0; }),
                    calls.end());
        device.clearCalls();
        return calls;
    }

    InterfacePanel panel;
};

} // namespace

TEST_F(LevelPanel, OnlyLayersOfTypeExactlyPanelBecomePanelsWithTheirAttributes)
{
    // Six layers are given and two become panels. The type is compared letter by letter, so a
    // capital, a trailing space or a missing type rules a layer out. The last one has almost no
    // attributes and shows the defaults.
    load(hintPanel("deltaTime='2.5' shiftY='-60' up='true' drawOnlyInWideScreen='true'")
         + "<layer type='Panel' x='1'/><layer type='panel ' x='2'/><layer x='3'/><layer type='frame' x='4'/>"
           "<layer type='panel' up='yes'/>");
    ASSERT_EQ(panel.getItems().size(), 2u);
    EXPECT_EQ(item(0).getPosition(), IPoint(600, 20));
    EXPECT_FLOAT_EQ(item(0).getDeltaTime(), 2.5f);
    EXPECT_FLOAT_EQ(item(0).getShiftY(), -60.0f);
    EXPECT_TRUE(item(0).isUp());
    EXPECT_TRUE(item(0).isDrawnOnlyInWideScreen());
    EXPECT_NE(item(0).getTexture(), nullptr);
    EXPECT_EQ(item(0).getButtons().getButtons().size(), 1u);
    EXPECT_EQ(item(0).GetTypeName(), "IterfaceItem");
    EXPECT_FALSE(item(1).isUp()) << "only \"true\" sets a flag";
    EXPECT_EQ(item(1).getTexture(), nullptr);
    EXPECT_EQ(item(1).GetOffset(), FPoint(0.0f, 0.0f));

    load(hintPanel(""));
    EXPECT_EQ(panel.getItems().size(), 1u) << "a second reading replaces the panels";
    // Without an element the panels are dropped and the panel is disabled, so settings that lack
    // the part leave nothing behind from an earlier reading.
    panel.Load(nullptr, nullptr);
    EXPECT_TRUE(panel.getItems().empty());
    EXPECT_FALSE(panel.isEnabled());
}

// The slide runs from 0 (out) to 1 (in place) and the offset is shiftY * (1 - slide). At speed 2,
// a quarter second gives 0.5 and an offset of -40, so the panel at y 20 is drawn at -20. The
// second panel has no speed and the third no shift.
TEST_F(LevelPanel, APanelSlidesInFromShiftYAtItsSpeedAndOutAtOnePerSecond)
{
    load(hintPanel("deltaTime='2' shiftY='-80'") + hintPanel("shiftY='-80'") + hintPanel("deltaTime='2'"));
    EXPECT_EQ(item(0).GetState(), IterfaceItem::kOut);
    run(1.0f);
    EXPECT_EQ(item(0).GetOffset(), FPoint(0.0f, -80.0f)) << "nothing moves before the first level start";

    // Reset is what starts the slide; the second of updates before it changed nothing.
    panel.Reset();
    EXPECT_EQ(item(0).GetState(), IterfaceItem::kIn);
    run(0.25f);
    EXPECT_FLOAT_EQ(item(0).GetOffset().y, -40.0f);
    panel.Draw();
    EXPECT_EQ(panelTranslations()[0], "Translate(600, -20, 0)") << "drawn at its place plus the offset";
    // The slide would reach 1.5 by now and is held at 1.
    run(0.5f);
    EXPECT_FLOAT_EQ(item(0).getSlide(), 1.0f);
    EXPECT_EQ(item(1).GetOffset(), FPoint(0.0f, -80.0f)) << "deltaTime 0: it never slides in";
    EXPECT_EQ(item(2).GetOffset(), FPoint(0.0f, 0.0f)) << "shiftY 0: in place at once";

    panel.AcceptMessage(Message("Out"));
    run(0.5f);
    EXPECT_FLOAT_EQ(item(0).GetOffset().y, -40.0f) << "out at one slide per second, whatever deltaTime is";
    panel.AcceptMessage(Message("In"));
    // Sliding in uses the panel's own speed again: from 0.5, a quarter second at 2 a second
    // reaches 1.
    run(0.25f);
    EXPECT_FLOAT_EQ(item(0).getSlide(), 1.0f);
}

TEST_F(LevelPanel, TheButtonsHoverOnceInAndTakePressesRelativeToThePlaceWhileSliding)
{
    load(hintPanel("deltaTime='4' shiftY='-80'"));
    panel.Reset();
    // At speed 4 this brings the slide to 0.4, so the panel is still on its way in. The mouse
    // place is remembered even though no button takes it.
    panel.Update(0.1f);
    panel.Draw();
    panel.MouseMove(IPoint(625, 35));
    EXPECT_FALSE(item(0).getButtons().IsOver("Hint")) << "no hover while sliding";
    EXPECT_FALSE(panel.MouseDown(IPoint(625, 35)));
    EXPECT_EQ(panel.getLastMouse(), IPoint(625, 35));

    run(0.3f);
    panel.Draw();
    panel.MouseMove(IPoint(625, 35));
    EXPECT_TRUE(item(0).getButtons().IsOver("Hint"));
    panel.AcceptMessage(Message("Out"));
    // The slide falls to 0.9 and the picture moves up by 8, so the button is now shown at y
    // 22..31. A press at y 35 misses the picture but hits the button measured from the panel's
    // resting place. No mouse move comes after "Out", so the hover is the one from before.
    panel.Update(0.1f);
    EXPECT_TRUE(panel.MouseDown(IPoint(625, 35))) << "the point is relative to the place, not the slid picture";
    panel.MouseUp(IPoint(625, 35));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Hint down", "Hint press", "Hint up"}));
    EXPECT_EQ(item(0).GetState(), IterfaceItem::kOut) << "other messages pass through unchanged";
}

// The flag concerns the drawing alone. At speed 10 the panel is in place after 0.1 s, so the empty
// result cannot come from a panel still on its way.
TEST_F(LevelPanel, AnUpPanelIsNeverDrawnButItsButtonsStillReact)
{
    load(hintPanel("deltaTime='10' up='true'"));
    panel.Reset();
    run(0.2f);
    device.clearCalls();
    panel.Draw();
    EXPECT_TRUE(panelTranslations().empty());
    panel.MouseMove(IPoint(625, 35));
    EXPECT_TRUE(panel.MouseDown(IPoint(625, 35)));
    panel.MouseUp(IPoint(625, 35));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"Hint down", "Hint press", "Hint up"}));
}

TEST_F(LevelPanel, AWideScreenOnlyPanelIsDrawnOnlyOnAWideDisplayAndTheFrameAlways)
{
    widgettest::declareTexture("ISpyFrame", 800, 600);
    widgettest::declareTexture("ISpyFrameCoin", 40, 40);
    load(hintPanel("deltaTime='10' drawOnlyInWideScreen='true'"));
    device.clearCalls();
    // Before Reset no panel has slid in, so whatever is recorded here belongs to the frame.
    panel.DrawFrame();
    EXPECT_FALSE(device.callTexts().empty()) << "the frame is drawn before the first level start too";
    panel.Reset();
    run(0.2f);
    device.clearCalls();
    panel.Draw();
    EXPECT_TRUE(panelTranslations().empty());

    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    // The same panel in the same state is drawn again; the display is the one thing that changed.
    // The pointer is turned back below, before the local device ends.
    Render::device = &wide;
    panel.Draw();
    const std::vector<std::string> calls = wide.callTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translate(600, 20, 0)"), calls.end());
    Render::device = &device;
}

// Shows that the screen passes updates, the mouse and messages on to its panel and starts the
// slide at a level start. Ten frames of 0.05 s at speed 4 are twice the time the panel needs.
TEST_F(LevelPanel, TheLevelScreenReadsThePanelsAndSlidesThemInAtEveryLevelStart)
{
    writeSettings("<ISpySettings><DefaultCount value='7'/><Interface><Layers>" + hintPanel("deltaTime='4' shiftY='-80'")
                  + "</Layers></Interface></ISpySettings>");
    ISpyWidget screen("ISpyField", nullptr);
    screen.AcceptMessage(Message("FirstStartLayer"));
    screen.getLevelInfos()["Kitchen"].count = 3;
    screen.StartLevel("Kitchen");
    screen.AcceptMessage(Message("OnHideCrossISpy"));
    ASSERT_EQ(levelState, LevelPlaying);
    for (int frame = 0; frame < 10; ++frame)
        screen.Update(0.05f);
    screen.Draw();
    screen.MouseMove(IPoint(625, 35));
    EXPECT_TRUE(screen.MouseDown(IPoint(625, 35))) << "the panel takes the press before the field";
    screen.MouseUp(IPoint(625, 35));
    std::vector<std::string> messages = widgettest::takeMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Hint press"), messages.end());

    // Sliding out goes at one a second, so twenty frames of 0.05 s take the panel fully out before
    // the next level.
    screen.AcceptMessage(Message("Out"));
    for (int frame = 0; frame < 20; ++frame)
        screen.Update(0.05f);
    // A new level slides it in again.
    screen.StartLevel("Kitchen");
    screen.AcceptMessage(Message("OnHideCrossISpy"));
    for (int frame = 0; frame < 10; ++frame)
        screen.Update(0.05f);
    device.clearCalls();
    screen.Draw();
    const std::vector<std::string> calls = device.callTexts();
    // The exact text with y 20 is recorded when the offset is 0, so a panel still sliding would
    // not pass.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translate(600, 20, 0)"), calls.end());
}

TEST_F(LevelPanel, TheShippedSettingsHaveOnePanelWithMenuPauseAndHintButtons)
{
    Xml::ReadOnlyDocument shipped;
    // Stops the test if the file cannot be read, because the next line uses its root element.
    ASSERT_TRUE(shipped.load(std::string(QD_TEST_DATA_DIR) + "/ISpySettings.xml"));
    panel.Load(shipped.root()->first_node("Interface"), nullptr);
    ASSERT_EQ(panel.getItems().size(), 1u);
    std::vector<std::string> names;
    for (const HandButton* button : item(0).getButtons().getButtons())
        names.push_back(button->name);
    EXPECT_EQ(names, std::vector<std::string>({"MenuButton", "PauseButton", "HintButton"}));
    // With a speed of 0 the panel would never slide in and the player would have no buttons.
    EXPECT_GT(item(0).getDeltaTime(), 0.0f);
}
