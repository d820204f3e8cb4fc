// The game's slider: positions from presses, "SetPos" beyond the ends, dragging past the ends, the
// hover and glow, a slider without a range; and which class each layer-file name makes.
#include "GameWidgetSupport.h"
#include "GUI/Buttons/CheckButton.h"
#include "GUI/Lists/TextList.h"
#include "Shell/Widgets/CheckBox.h"
#include "Shell/Widgets/ListBox.h"
#include "Shell/Widgets/Slider.h"
#include "Shell/Widgets/SolidRect.h"
#include "Support/FileTestSupport.h"

using gamewidgets::make;
using widgettest::declareTexture;
using widgettest::takeMessages;

namespace {

// Drives a slider through pointer events, commands and updates, and compares the knob's offset,
// the reported percentage, the posted messages and the sounds. Offsets are measured from the
// slider's left edge, so at x 100 a pointer at 160 means offset 60; the percentage is the offset's
// share of the way between the two limits. The helper returns a slider that is already hovered,
// because a press counts only with the pointer on it, and that hover has already played its sound.
// Messages pile up until they are taken, so tests empty the journal before they check a later
// step.
class GameSliderTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        declareTexture("gs_track", 200, 16);
        declareTexture("gs_fill", 150, 16);
        declareTexture("gs_knob", 10, 16);
    }

    // A track at (100, 100) with the knob's travel from 10 to 110, hovered (the pointer rests on it).
    std::unique_ptr<Slider> slider(const std::string& limits = "<limitOffsets min='10' max='110'/>")
    {
        auto s = make<Slider>("<Slider name='vol'><position x='100' y='100'/>"
                              "<state inactive='gs_track' manipulator='gs_knob' active='gs_fill'/>"
                              + limits + "</Slider>");
        hover(*s, IPoint(105, 105));
        return s;
    }

    static void hover(Slider& s, const IPoint& at)
    {
        // The move is followed by a short update so that the hover has settled before a press is
        // tried.
        s.MouseMove(at);
        s.Update(0.01f);
    }
};

TEST_F(GameSliderTest, APressMovesTheKnobThereAndReportsThePercentage)
{
    auto s = slider();
    EXPECT_EQ(s->getPos(), 10); // "min" also places the knob
    EXPECT_TRUE(s->MouseDown(IPoint(160, 105)));
    // 160 - 100 = 60, and (60 - 10) / (110 - 10) gives the 50 percent reported below.
    EXPECT_EQ(s->getPos(), 60);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"vol  #50"});
    EXPECT_EQ(s->QueryState(Message("GetPos")).getData(), "50");
    EXPECT_EQ(s->QueryState(Message("GetPos")).getPublisher(), "vol");
    // The first sound comes from the hover inside the helper, the second from the press.
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonOnMouse", "ButtonClick"}));
    EXPECT_TRUE(cursor.isPressed());
    s->MouseUp(IPoint(160, 105));
    EXPECT_FALSE(s->isDragging());

    // Not under the pointer: a press does nothing.
    hover(*s, IPoint(500, 500));
    EXPECT_FALSE(s->MouseDown(IPoint(500, 500)));
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(GameSliderTest, SetPosClampsToTheEndsAndPostsNothing)
{
    auto s = slider();
    struct Case
    {
        std::string percent;
        int pos;
        std::string reported;
    };
    // With limits 10 and 110 one percent is one unit: "25" gives 10 + 25 = 35. Values outside 0 to
    // 100 stop at the nearer end and are reported as that end, and text that is no number counts
    // as 0.
    const Case cases[] = {{"50", 60, "50"}, {"150", 110, "100"}, {"-5", 10, "0"}, {"25", 35, "25"}, {"abc", 10, "0"},
                          {"100", 110, "100"}};
    for (const Case& c : cases)
    {
        s->AcceptMessage(Message("SetPos", c.percent));
        EXPECT_EQ(s->getPos(), c.pos) << c.percent;
        EXPECT_EQ(s->QueryState(Message("GetPos")).getData(), c.reported) << c.percent;
    }
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_EQ(s->QueryState(Message("Other")).getPublisher(), "");
}

TEST_F(GameSliderTest, DraggingPastTheEndsStopsThereAndReportsOnlyChanges)
{
    auto s = slider();
    ASSERT_TRUE(s->MouseDown(IPoint(160, 105)));
    // Drops the press's own message, so the first case sees only what its move posts.
    takeMessages();
    struct Case
    {
        int x;
        int pos;
        std::vector<std::string> posted;
    };
    // The order matters, since a message is expected only when the knob moves from where the
    // previous case left it: 400 takes it to 110, so 600 and 210 post nothing. 209 gives offset
    // 109 and 99 percent. At the lower end the expected entry carries no number.
    const Case cases[] = {
        {170, 70, {"vol  #60"}},  {400, 110, {"vol  #100"}}, {600, 110, {}}, {210, 110, {}}, // at or past the end
        {209, 109, {"vol  #99"}}, {0, 10, {"vol "}},             {-300, 10, {}}, {115, 15, {"vol  #5"}},
    };
    for (const Case& c : cases)
    {
        s->MouseMove(IPoint(c.x, 300)); // the pointer may leave the track while dragging
        EXPECT_EQ(s->getPos(), c.pos) << c.x;
        EXPECT_EQ(takeMessages(), c.posted) << c.x;
    }
    s->MouseUp(IPoint(115, 300));
    s->MouseMove(IPoint(400, 105));
    EXPECT_EQ(s->getPos(), 15); // released: moves no longer drag
}

TEST_F(GameSliderTest, WithoutARangeItReportsZero)
{
    // Neither limits nor a filled picture: nothing to divide by.
    auto s = make<Slider>("<Slider name='flat'><position x='0' y='0'/>"
                          "<state inactive='gs_track' manipulator='gs_knob'/></Slider>");
    hover(*s, IPoint(5, 5));
    EXPECT_EQ(s->getRange(), 0);
    EXPECT_TRUE(s->MouseDown(IPoint(50, 5)));
    EXPECT_EQ(s->getPos(), 0);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"flat "});
    EXPECT_EQ(s->QueryState(Message("GetPos")).getData(), "0");
    s->AcceptMessage(Message("SetPos", "70"));
    EXPECT_EQ(s->QueryState(Message("GetPos")).getData(), "0");

    // Without limits the filled picture's width is the travel.
    auto filled = slider("");
    // The lower limit is 0 here, so 50 percent of 150 puts the knob at 75.
    EXPECT_EQ(filled->getRange(), 150);
    filled->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(filled->getPos(), 75);
}

TEST_F(GameSliderTest, WithoutAMaxTheKnobTravelsOverTheRange)
{
    // The track sits at x 100; the filled picture is 150 wide.
    struct Case
    {
        std::string limits;
        int max;
        int pressedAt; // the knob's offset after a press at x 100 + 120
    };
    // Without a "max" the upper end is "min" plus the picture's width, so min 20 gives 20 + 150 =
    // 170. The press at offset 120 fits the first three cases and is cut to 110 in the last.
    const Case cases[] = {{"", 150, 120}, {"<limitOffsets/>", 150, 120}, {"<limitOffsets min='20'/>", 170, 120},
                          {"<limitOffsets min='10' max='110'/>", 110, 110}};
    for (const Case& c : cases)
    {
        auto s = slider(c.limits);
        EXPECT_EQ(s->getMax(), c.max) << c.limits;
        EXPECT_TRUE(s->MouseDown(IPoint(220, 105))) << c.limits;
        EXPECT_EQ(s->getPos(), c.pressedAt) << c.limits;
        // Offset 90 lies inside the limits of every case, so the drag must give the same result in
        // all of them.
        s->MouseMove(IPoint(190, 105));
        EXPECT_EQ(s->getPos(), 90) << c.limits; // a drag moves it
        takeMessages();
    }
}

TEST_F(GameSliderTest, GlowRisesWhileHoveredAndFallsAfter)
{
    auto s = make<Slider>("<Slider name='g'><position x='100' y='100'/>"
                          "<state inactive='gs_track' manipulator='gs_knob'/><limitOffsets min='0' max='100'/>"
                          "<active alpha='0.5' speed='2'/></Slider>");
    s->MouseMove(IPoint(105, 105));
    // One second at speed 2 would raise the glow to 2, so this shows that it stops at the alpha of
    // 0.5.
    for (int i = 0; i < 10; ++i)
        s->Update(0.1f);
    EXPECT_FLOAT_EQ(s->getGlow(), 0.5f);
    EXPECT_EQ(sounds, std::vector<std::string>{"ButtonOnMouse"}); // once, on entering
    // y 300 is well below the 16 high track. The glow then falls at the same speed: 0.5 - 2 × 0.1
    // = 0.3, and the long step after it stops at 0.
    s->MouseMove(IPoint(100, 300));
    s->Update(0.1f);
    EXPECT_NEAR(s->getGlow(), 0.3f, 1e-5f);
    s->Update(1.0f);
    EXPECT_FLOAT_EQ(s->getGlow(), 0.0f);
    EXPECT_FALSE(s->isHovered());
}

TEST_F(GameSliderTest, MissingPicturesAreLoggedAndTheSliderStaysHarmless)
{
    // The capture has to be in place before the slider is made, because the messages are written
    // while its element is read.
    filetest::LogCapture log {folder.path() / "log.html"};
    auto s = make<Slider>("<Slider name='bare'><manipulatorOffset/><limitOffsets max='100'/></Slider>");
    EXPECT_NE(log.text().find("the texture \"inactive\" is missing"), std::string::npos);
    EXPECT_NE(log.text().find("the texture \"manipulator\" is missing"), std::string::npos);
    EXPECT_NE(log.text().find("\"manipulatorOffset\" has no point"), std::string::npos);
    // Without pictures there is no area to hover, so the press is refused; Update and Draw must
    // still run through.
    s->MouseMove(IPoint(10, 10));
    s->Update(0.1f);
    EXPECT_FALSE(s->MouseDown(IPoint(10, 10)));
    s->Draw();
}

TEST_F(GameSliderTest, TheGamesNamesComeFirstAndTheEnginesStayReachable)
{
    struct Case
    {
        std::string element;
        std::function<bool(GUI::Widget*)> isExpected;
    };
    // The casts also accept derived classes, and a cast of a null pointer gives null, so a name
    // that makes no widget fails its check instead of crashing.
    const Case cases[] = {
        {"<Slider name='s'/>", [](GUI::Widget* w) { return dynamic_cast<Slider*>(w) != nullptr; }},
        {"<SolidRect name='s'/>", [](GUI::Widget* w) { return dynamic_cast<SolidRect*>(w) != nullptr; }},
        {"<CheckBox name='s'/>", [](GUI::Widget* w) { return dynamic_cast<GUI::CheckButton*>(w) != nullptr; }},
        {"<ListBox name='s'/>", [](GUI::Widget* w) { return dynamic_cast<GUI::TextList*>(w) != nullptr; }},
        {"<ListBoxGrendow name='s'/>", [](GUI::Widget* w) { return dynamic_cast<ListBox*>(w) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        auto made = gamewidgets::create(c.element);
        EXPECT_TRUE(c.isExpected(made.get())) << c.element;
    }
    // An unknown element name gives a null pointer, while a known one without a "name" still makes
    // a widget, whose name is empty.
    EXPECT_EQ(gamewidgets::create("<NoSuchWidget name='x'/>"), nullptr);
    EXPECT_EQ(gamewidgets::create("<PlayersButtons/>")->getName(), "");
}

} // namespace
