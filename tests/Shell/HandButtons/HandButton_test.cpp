// Hand buttons: the click sequence and its messages, drag off, overlap, visibility, the hit
// rectangle under the owner's transform, blinking and the sparkle's timing.
#include "Shell/HandButtons/HandButtonList.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Plays mouse, drawing and time steps to hand buttons and checks their state, messages and sounds.
// A button's hit rectangle is set when it is drawn, so the tests call Draw before they send mouse
// events. Most tests go through a HandButtonList, which passes each event on to its buttons.
// Posted messages collect until takeMessages empties them, so each check sees only what came since
// the last one. Blinking and the sparkle depend only on the times given to Update, which makes
// their values exact enough to compare.
class HandButtons : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The numbers in the tests rest on this size of 20 by 10: a position is the centre, so a
        // button reaches 10 to each side and 5 up and down.
        normal = widgettest::declareTexture("hand_normal", 20, 10);
        active = widgettest::declareTexture("hand_active", 20, 10);
        pressedPicture = widgettest::declareTexture("hand_pressed", 20, 10);
    }

    // Returns a bare pointer; each caller passes it to a list with Add and deletes nothing itself.
    HandButtonSimple* simple(const std::string& name, int x, int y)
    {
        return new HandButtonSimple(name, nullptr, x, y, normal, active, pressedPicture);
    }

    Render::Texture* normal = nullptr;
    Render::Texture* active = nullptr;
    Render::Texture* pressedPicture = nullptr;
};

} // namespace

TEST_F(HandButtons, AClickPostsDownPressUpAndSoundsAndDraggingOffPostsOnlyDown)
{
    HandButtonList list;
    HandButtonSimple* button = simple("ok", 50, 50); // covers x 40..59, y 45..54
    list.Add(button);
    list.Draw(IPoint(0, 0), 1.0f);
    list.MouseMove(IPoint(45, 50), nullptr);
    EXPECT_TRUE(list.IsOver("ok"));
    EXPECT_TRUE(list.MouseDown(IPoint(45, 50)));
    EXPECT_EQ(button->shownTexture(), pressedPicture);
    list.MouseUp(IPoint(45, 50));
    // A release over the button reports the press before the up message.
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"ok down", "ok press", "ok up"}));
    EXPECT_EQ(sounds, (std::vector<std::string> {"ButtonOnMouse", "ButtonClick"}));
    EXPECT_EQ(button->shownTexture(), active);

    // Press, leave, release elsewhere: only the press is reported; the next press starts afresh.
    list.MouseDown(IPoint(45, 50));
    list.MouseMove(IPoint(200, 200), nullptr);
    EXPECT_EQ(button->shownTexture(), normal);
    // A release away from the button posts neither press nor up, yet it must clear the pressed
    // state, or the button would stay held.
    list.MouseUp(IPoint(200, 200));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"ok down"}));
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(list.MouseDown(IPoint(200, 200)));
    EXPECT_TRUE(widgettest::takeMessages().empty());
}

TEST_F(HandButtons, OfOverlappingButtonsOnlyTheFirstTakesTheMouseAndInvisibleOnesNothing)
{
    HandButtonList list;
    HandButtonSimple* first = simple("first", 50, 50);
    HandButtonSimple* second = simple("second", 55, 50);
    HandButtonSimple* hidden = simple("hidden", 50, 50);
    hidden->visible = false;
    list.Add(first);
    list.Add(second);
    list.Add(hidden);
    list.Draw(IPoint(0, 0), 1.0f);
    bool handled = false;
    // x 52 lies in both buttons, which cover 40..59 and 45..64; the one added first takes the
    // event.
    list.MouseMove(IPoint(52, 50), &handled);
    EXPECT_TRUE(first->hovered);
    EXPECT_FALSE(hidden->hovered);
    // The hidden button was in the list during Draw, but its rectangle stayed empty, so no point
    // can hit it.
    EXPECT_EQ(hidden->hitRect, IRect());
    EXPECT_TRUE(list.MouseDown(IPoint(52, 50)));
    EXPECT_FALSE(second->pressed);
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string> {"first down"}));
}

TEST_F(HandButtons, TheHitRectangleFollowsTheOwnersOriginAndScale)
{
    HandButtonSimple* button = simple("b", 10, 10);
    HandButtonList list;
    list.Add(button);
    button->Draw(IPoint(100, 50), 2.0f);
    // The centre is 100 + 10 * 2 = 120 and 50 + 10 * 2 = 70; the size doubles to 40 by 20, which
    // puts the corner at 100, 60.
    EXPECT_EQ(button->hitRect, IRect(100, 60, 40, 20));
    list.SetButtonPosition("b", 30, 40);
    EXPECT_EQ(button->getPosition(), IPoint(30, 40));
}

TEST_F(HandButtons, ABlinkingButtonHidesForOnePhaseUnitAndHoverHoldsItShown)
{
    HandButtonSimple* button = simple("b", 50, 50);
    HandButtonList list;
    list.Add(button);
    // Speed 2, pause 1: shown for 1 s, hidden for 0.5 s.
    button->setBlink(true, 2.0f, 1.0f, 1.0f);
    list.Update(0.0f);
    EXPECT_FLOAT_EQ(button->getBlinkPhase(), -2.0f); // restarted at −pause − 1
    // The phase grows by speed times seconds: -2 + 1.25 * 2 = 0.5. Above 0 the button is hidden,
    // and past 1 it starts again at -2, as the next step to 1.5 does.
    list.Update(1.25f);
    EXPECT_TRUE(button->isBlinkHidden());
    list.Update(0.5f);
    EXPECT_FALSE(button->isBlinkHidden());
    EXPECT_FLOAT_EQ(button->getBlinkPhase(), -2.0f);
    list.Update(0.5f);
    // This is the first Draw of the test; without it there is no rectangle for the mouse to enter.
    list.Draw(IPoint(0, 0), 1.0f);
    list.MouseMove(IPoint(45, 50), nullptr);
    // Hovering sets the phase to its end value 1 however long the step is, so the first update
    // after the mouse leaves starts a new round.
    list.Update(3.0f);
    EXPECT_FLOAT_EQ(button->getBlinkPhase(), 1.0f); // held while hovered
    list.MouseMove(IPoint(300, 300), nullptr);
    list.Update(0.1f);
    EXPECT_FLOAT_EQ(button->getBlinkPhase(), -2.0f); // blinking again
}

TEST_F(HandButtons, TheSparkleRisesWhileAskedForAndEndsWhereItsSweepStartsAgain)
{
    auto button = std::make_unique<HandButtonWithBlick>("s", nullptr, 50, 50, normal, active, pressedPicture, nullptr);
    const float dt = 0.025f;
    for (int i = 0; i < 4; ++i) {
        // A request lasts for one update, so Blick is repeated before each. Four steps of 0.025 s
        // at 5 per second give 0.5.
        button->Blick();
        button->Update(dt);
    }
    EXPECT_NEAR(button->getSparkle(), 0.5f, 1e-5f);
    // Asked for until the running time is 0.5 s; then it fades by 5 per second.
    for (int i = 0; i < 16; ++i) {
        button->Blick();
        button->Update(dt);
    }
    EXPECT_NEAR(button->getSparkleTime(), 0.5f, 1e-4f);
    // Without a request the sparkle falls from its upper limit 1 by 0.1 * 5 to 0.5.
    button->Update(0.1f);
    EXPECT_NEAR(button->getSparkle(), 0.5f, 1e-4f);

    // Asked for until 1.05 s: the next update finds the running time's fraction below 0.1 and ends it.
    auto late = std::make_unique<HandButtonWithBlick>("t", nullptr, 50, 50, normal, active, pressedPicture, nullptr);
    for (int i = 0; i < 42; ++i) {
        late->Blick();
        late->Update(dt);
    }
    EXPECT_NEAR(late->getSparkleTime(), 1.05f, 1e-4f);
    // A plain fade would leave 0.875 here; ending the sparkle sets both it and its running time to
    // 0.
    late->Update(dt);
    EXPECT_EQ(late->getSparkle(), 0.0f);
    EXPECT_EQ(late->getSparkleTime(), 0.0f);
}

TEST_F(HandButtons, AButtonFromXmlRegistersItselfAndOneWithoutPicturesStaysOutOfTheWay)
{
    HandButtonWithBlick::Registry registry;
    Xml::TiXmlDocument document;
    document.Parse("<Button name='eye'><position x='30' y='40'/>"
                   "<texture normal='hand_normal' active='hand_active' pressed='hand_pressed'/></Button>");
    // The constructor enters the button's own address under its name, so the registry must exist
    // first. A null registry, as for the bare button below, is accepted.
    HandButtonWithBlick fromXml(document.RootElement(), &registry);
    EXPECT_EQ(registry.at("eye"), &fromXml);
    EXPECT_EQ(fromXml.getPosition(), IPoint(30, 40));
    EXPECT_TRUE(fromXml.visible);

    filetest::LogCapture log(folder.path() / "log.htm");
    Xml::TiXmlDocument bare;
    bare.Parse("<Button name='bare'/>");
    HandButtonWithBlick broken(bare.RootElement(), nullptr);
    EXPECT_FALSE(broken.visible);
    EXPECT_EQ(log.count("\"bare\" has no normal picture"), 1u);
    // Drawing and mouse events must cope with missing pictures, and the press has to be declined
    // so that it can go to something else.
    broken.Draw(IPoint(0, 0), 1.0f);
    broken.MouseMove(IPoint(0, 0), nullptr);
    EXPECT_FALSE(broken.MouseDown(IPoint(0, 0)));
}
