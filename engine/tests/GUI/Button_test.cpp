// The classic button: its state machine, the three signal modes and the script commands.
#include "GUI/Buttons/Button.h"
#include "Support/WidgetTestSupport.h"

using widgettest::declareTexture;
using widgettest::make;
using widgettest::takeMessages;

namespace {

// Drives classic buttons made from XML with synthetic mouse calls and script messages, then
// compares what they send, which state number they report and which sounds they ask for. The
// fixture declares the pictures first, because the markup refers to them by name and their 100 x
// 40 size gives the hit area. Messages gather in a shared list that takeMessages hands over and
// empties, so a check sees just what was sent since the previous one.
class ButtonTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        declareTexture("ob_normal", 100, 40);
        declareTexture("ob_active", 100, 40);
        declareTexture("ob_pressed", 100, 40);
        declareTexture("ob_deactive", 100, 40);
    }

    // The layer name set here is what a click message ends with, as in "b press ->Menu".
    std::unique_ptr<GUI::Button> button(const std::string& signal, const std::string& states)
    {
        auto made = make<GUI::Button>("<OldButton name='b' signal='" + signal + "'><position x='0' y='0'/><state "
                                      + states + "/></OldButton>");
        made->setLayerName("Menu");
        return made;
    }
};

const std::string kNoActive = "normal='ob_normal' pressed='ob_pressed'";
// The middle of a 100 x 40 picture placed at the origin; kOff lies well outside it.
const IPoint kOn(50, 20);
const IPoint kOff(300, 300);

TEST_F(ButtonTest, SignalModesDecideWhatPressesTheButtonAndWhatClicks)
{
    using Step = std::function<void(GUI::Button&)>;
    struct Case
    {
        std::string signal;
        std::string what;
        std::vector<Step> steps;
        std::vector<std::string> messages;
    };
    const Step move = [](GUI::Button& b) { b.MouseMove(kOn); };
    const Step leave = [](GUI::Button& b) { b.MouseMove(kOff); };
    const Step down = [](GUI::Button& b) { b.MouseDown(kOn); };
    const Step upOn = [](GUI::Button& b) { b.MouseUp(kOn); };
    const Step upOff = [](GUI::Button& b) { b.MouseUp(kOff); };
    // With "input" the click is sent even when the release lands elsewhere, while "both" drops it
    // once the pointer has left. "output" goes down and up by hovering alone and sends no click.
    const Case cases[] = {
        {"input", "press, release elsewhere", {down, upOff}, {"b down", "b up", "b press ->Menu"}},
        {"input", "hover only", {move, leave}, {}},
        {"output", "hover, leave", {move, leave}, {"b down", "b up"}},
        {"both", "press, move off, release", {move, down, leave, upOff}, {"b down", "b up"}},
        {"both", "press and release over it", {move, down, upOn}, {"b down", "b up", "b press ->Menu"}},
    };
    for (const Case& c : cases)
    {
        // A new button per row, so no state carries over from the previous one.
        auto b = button(c.signal, kNoActive);
        for (const Step& step : c.steps)
            step(*b);
        EXPECT_EQ(takeMessages(), c.messages) << c.signal << ": " << c.what;
    }
}

TEST_F(ButtonTest, ActivePictureMakesANormalButtonWaitForActive)
{
    auto b = button("input", "normal='ob_normal' active='ob_active' pressed='ob_pressed'");
    click(*b, kOn);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{});
    b->AcceptMessage(Message("Active", 1));
    EXPECT_EQ(b->getState(), 1);
    click(*b, kOn);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"b down", "b up", "b press ->Menu"}));
}

TEST_F(ButtonTest, CustomClickMessageAndTheDisabledState)
{
    auto b = button("input", kNoActive + " deactive='ob_deactive'");
    b->AcceptMessage(Message("SetCustomMessage", "Buy"));
    click(*b, kOn);
    EXPECT_EQ(takeMessages().back(), "b Buy ->Menu");

    b->AcceptMessage(Message("Disable"));
    b->AcceptMessage(Message("Active", 1));
    EXPECT_EQ(b->getState(), 3); // only "Enable" leaves the disabled state
    click(*b, kOn);
    EXPECT_TRUE(takeMessages().empty());
    b->AcceptMessage(Message("Enable"));
    // Back to 0, not 1: the "Active" sent while disabled was not remembered.
    EXPECT_EQ(b->getState(), 0);

    // Without a disabled picture (and without a label) there is no disabled state to go to.
    auto plain = button("input", kNoActive);
    plain->AcceptMessage(Message("Disable"));
    EXPECT_EQ(plain->getState(), 0);
}

TEST_F(ButtonTest, SamplesPlayOnEnteringAndGoingDown)
{
    auto b = make<GUI::Button>("<OldButton name='s'><state normal='ob_normal' pressed='ob_pressed'/>"
                               "<sample over='Hover' press='Press'/></OldButton>");
    b->MouseMove(kOn);
    b->MouseDown(kOn);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Hover", "Press"}));
}

TEST_F(ButtonTest, ClientRectangleIsTheHitAreaAlone)
{
    auto b = make<GUI::Button>("<OldButton name='c'><position x='100' y='100'/><state normal='ob_normal'/>"
                               "<clientRect x='10' y='10' width='20' height='20'/></OldButton>");
    // The client rectangle is relative to the position and covers 110 to 130 on both axes. So
    // (115, 115) hits, while (150, 130) misses although the picture reaches to (200, 140).
    EXPECT_EQ(b->getPosition(), IPoint(100, 100));
    EXPECT_TRUE(b->HitTest(IPoint(115, 115)));
    EXPECT_FALSE(b->HitTest(IPoint(150, 130)));
}

} // namespace
