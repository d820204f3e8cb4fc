// The check box and the slider under synthetic presses, moves and script commands.
#include "GUI/Buttons/CheckButton.h"
#include "GUI/Controls/Slider.h"
#include "Support/WidgetTestSupport.h"

using widgettest::declareTexture;
using widgettest::make;
using widgettest::takeMessages;

namespace {

// Presses, drags and scripts a check box and a slider, checking the value each one holds against
// the messages it sends. User input is reported through the shared message list, whereas the check
// box's script commands must leave that list empty. The slider keeps its value in pixels along the
// track and converts it to a percentage when it reports or is queried. Several checks reuse one
// widget, so their order matters.
class CheckButtonSliderTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        declareTexture("cb_off", 60, 60);
        declareTexture("cb_on", 60, 60);
        declareTexture("sl_track", 256, 16);
        declareTexture("sl_knob", 10, 16);
    }

    // A 256-pixel horizontal track at (100, 100).
    std::unique_ptr<GUI::Slider> slider(const std::string& extra = "")
    {
        // With the track starting at x = 100, a press on it at x gives the value x - 100, up to
        // 256. The extra markup goes inside the Slider element.
        return make<GUI::Slider>("<Slider name='vol'><position x='100' y='100'/>"
                                 "<state inactive='sl_track' active='sl_track' manipulator='sl_knob'/>"
                                 + extra + "</Slider>");
    }
};

TEST_F(CheckButtonSliderTest, CheckBoxFlipsOnAPressAndReportsChangeThenTheState)
{
    auto box = make<GUI::CheckButton>("<CheckBox name='music'><position x='0' y='0'/><state on='cb_on' off='cb_off'/>"
                                      "</CheckBox>");
    EXPECT_EQ(box->getRect(), IRect(0, 0, 60, 60)); // sized by the "off" picture
    EXPECT_FALSE(box->HitTest(IPoint(10, 10)));     // hovering uses the 16-pixel inset at first
    EXPECT_TRUE(box->MouseDown(IPoint(10, 10)));    // a press uses 2 pixels
    EXPECT_TRUE(box->MouseDown(IPoint(10, 10)));    // a second press before the release flips nothing
    box->MouseUp(IPoint(10, 10));
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"music Change", "music On"}));
    // The same point missed before the first press; hovering now accepts it, though (1, 1) still
    // lies outside the 2-pixel inset.
    EXPECT_TRUE(box->HitTest(IPoint(10, 10)));
    EXPECT_FALSE(box->MouseDown(IPoint(1, 1)));
    click(*box, IPoint(30, 30));
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"music Change", "music Off"}));

    // Script commands change it silently.
    struct Case
    {
        Message command;
        std::string state;
    };
    // The rows run on one box, which the click above left off. "Switch" therefore starts from 0
    // and gives 1, and the last row shows a negative number counting as off.
    const Case cases[] = {{Message("SetState", "1"), "1"}, {Message("SetState", "0"), "0"}, {Message("Switch"), "1"},
                          {Message("SetState", "-3"), "0"}};
    for (const Case& c : cases)
    {
        box->AcceptMessage(c.command);
        EXPECT_EQ(box->QueryState(Message("GetState")).getData(), c.state) << c.command.getPublisher();
    }
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(CheckButtonSliderTest, SliderReportsPercentagesFromTrackPressesAndDrags)
{
    auto s = slider("<samples mouseDown='Grab' mouseUp='Drop'/>");
    ASSERT_EQ(s->getLength(), 256);
    // A press on the track puts the manipulator there and reports it, without a drag.
    EXPECT_TRUE(s->MouseDown(IPoint(230, 105)));
    EXPECT_EQ(s->getValue(), 130);
    s->MouseMove(IPoint(300, 105));
    s->MouseUp(IPoint(300, 105));
    // 130 * 100 / 256 is 50.78, which the message cuts to 50 while GetPos rounds it to 51. The
    // move to x = 300 changed nothing, as no drag was under way.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"vol  #50"});
    EXPECT_EQ(s->QueryState(Message("GetPos")).getData(), "51"); // 50.78 % rounded

    // Dragging the manipulator (at x 230..240) clamps to the track.
    struct Case
    {
        int toX;
        int value;
    };
    // A drag adds the distance moved to the starting value: from 128, moving 230 to 260 gives 158.
    // The far moves stop at 256 and 0.
    const Case cases[] = {{260, 158}, {9000, 256}, {-9000, 0}};
    for (const Case& c : cases)
    {
        // Puts the manipulator back under the press point, since the previous row left it
        // elsewhere.
        s->AcceptMessage(Message("SetPos", "50"));
        ASSERT_EQ(s->getValue(), 128);
        ASSERT_TRUE(s->MouseDown(IPoint(230, 105)));
        s->MouseMove(IPoint(c.toX, 105));
        EXPECT_EQ(s->getValue(), c.value) << c.toX;
        s->MouseUp(IPoint(c.toX, 105));
        const std::vector<std::string> sent = takeMessages();
        ASSERT_EQ(sent.size(), 2u);
        // Whole-number division cuts the percentage, so 158 gives "vol up #61"; at value 0 the
        // number is left out altogether.
        EXPECT_EQ(sent[1], "vol up" + (c.value ? " #" + std::to_string(c.value * 100 / 256) : std::string()));
    }
    EXPECT_EQ(sounds.front(), "Grab");
    EXPECT_EQ(sounds.back(), "Drop");
    EXPECT_FALSE(s->MouseDown(IPoint(100, 300)));
}

TEST_F(CheckButtonSliderTest, SliderOfNoLengthReportsZeroAndLimitOffsetsSetTheTrack)
{
    auto bare = make<GUI::Slider>("<Slider name='z'><state manipulator='sl_knob'/></Slider>");
    // Without a track picture or limits the length is 0, so the percentage has nothing to divide
    // by and must still come out as "0".
    EXPECT_EQ(bare->getLength(), 0);
    bare->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(bare->QueryState(Message("GetPos")).getData(), "0");
    ASSERT_TRUE(bare->MouseDown(IPoint(2, 2)));
    bare->MouseMove(IPoint(50, 2));
    EXPECT_EQ(bare->getValue(), 0);

    auto limited = slider("<limitOffsets min='20' max='220'/>");
    // The limits replace the picture's 256 pixels: 220 - 20 = 200, so 50 % is 100.
    EXPECT_EQ(limited->getLength(), 200);
    limited->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(limited->getValue(), 100);
    auto vertical = make<GUI::Slider>("<Slider name='v' vertical='true'><state inactive='sl_knob'/></Slider>");
    // A vertical slider takes its length from the picture's height, 16, not its width of 10.
    EXPECT_EQ(vertical->getLength(), 16);
}

} // namespace
