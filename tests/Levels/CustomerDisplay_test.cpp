// A customer on screen: its hearts breaking and rejoicing, the thermometer's flames and ice as
// the mouse nears or leaves the wanted object, the gauge easing back when it ends, the slide in
// and out, and the face clipped at the desk's edge.
#include "CustomerTestSupport.h"
#include "Effects/EffectsLibrary.h"
#include "Core/App/EffectObserver.h"
#include "Levels/CustomerHeart.h"
#include "Levels/ISpyCustomer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A findable object whose one sparkle point is at its centre.
class GlitteringItem : public customertest::FindableItem
{
public:
    // The sparkle point is relative to the picture, so it is half the size: an item of 20 x 20 at
    // (300, 300) gets (10, 10), which lies at (310, 310) in the field.
    GlitteringItem(const std::string& id, const IRect& area) : FindableItem(id, area)
    {
        position = IPoint(area.x, area.y);
        pointsInTexture = {IPoint(area.width / 2, area.height / 2)};
    }
};

// Drives real customers and hearts with hand-stepped updates and judges them by the recorded
// drawing calls, sounds and log lines. A test usually seats a customer, lets the gauge settle,
// draws one frame and counts the quads.
class CustomerDisplay : public customertest::CustomerTest
{
protected:
    // The order matters: the effects and textures must exist before the desk is loaded at the end.
    // The effects library is shared between tests, so it is emptied before it is filled.
    void SetUp() override
    {
        customertest::CustomerTest::SetUp();
        EffectsLibrary::Clear();
        // Only the two heart effects are defined. Asking for any other effect leaves a "not found"
        // line in the log, which the test of the cold end uses to see which effect was requested.
        filetest::writeFile("fx.xml", "<Effects version=\"2\"><Effect name=\"Heart's Explosion\"><ParticleSystem "
                                      "numOfParticles=\"2\"/></Effect><Effect name=\"Hearts's Joy\"><ParticleSystem "
                                      "numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
        widgettest::declareTexture("ISpyHeart", 16, 14);
        // The sizes differ on purpose, as quads centred on their point are told apart by their
        // first corner: 40 x 56 flames start at (-20, -28), the 64 x 64 glow at (-32, -32) and 136
        // x 86 ice at (-68, -43).
        for (int i = 0; i < 7; ++i)
            widgettest::declareTexture("Flame" + std::to_string(i), 40, 56);
        widgettest::declareTexture("Flame10", 64, 64);
        for (int i = 0; i < 12; ++i)
            widgettest::declareTexture("Ice" + std::to_string(i), 136, 86);
        // The customers look their pictures up when they are made.
        loadDesk();
    }
    // The field goes first, and the effects library is emptied only after the field and the GUI
    // manager have been cleared. The sound flag is static, so it must be put back for the next
    // test.
    void TearDown() override
    {
        field.reset();
        Core::GUIManager::clear();
        Core::effectObserver.Update(0.0f);
        EffectsLibrary::Clear();
        ISpyCustomer::termoSoundDue = false;
        customertest::CustomerTest::TearDown();
    }
    // The mouse at a field point.
    void moveMouse(const IPoint& fieldPoint)
    {
        // Field y runs upwards and mouse pixels run downwards from the top, so a field y of 310
        // becomes pixel 289. The x is shifted by the field's offset on the screen.
        Core::InputState::setMousePixel(fieldPoint.x + ISpyField::getScreenOffsetX(), 599 - fieldPoint.y);
    }
    // The waiting customer of an object at (300, 300) whose sparkle is at (310, 310), with the
    // thermometer on while the mouse is that far to the right of it.
    ISpyCustomer& termoAt(float distance)
    {
        // The order receives a bare pointer, so the item is held by the fixture to outlive the
        // customer's use of it.
        item = std::make_unique<GlitteringItem>("cup", IRect(300, 300, 20, 20));
        ISpyCustomer& c = seatWaiting(orderOf({item.get()}));
        moveMouse(IPoint(310 + static_cast<int>(distance), 310));
        c.setTermo(true);
        // The gauge eases towards its target, so three seconds pass before anyone looks at it.
        ease(c, 3.0f);
        return c;
    }
    static void ease(ISpyCustomer& c, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            c.Update(0.05f);
    }
    // The quads drawn with their first corner at that point (the pictures' own corners).
    std::vector<std::string> quadsAt(const std::string& corner)
    {
        // Reads the calls recorded since the last clearing, so drawn must run first. The depth and
        // the comma after the corner are part of the match, so a longer number cannot match by its
        // beginning.
        std::vector<std::string> found;
        for (const std::string& call : device.callTexts())
            if (call.rfind("DrawQuad(" + corner + " 0, ", 0) == 0)
                found.push_back(call);
        return found;
    }
    static std::string colourOf(const std::string& quad)
    {
        const std::size_t at = quad.find("0x");
        // Takes "0x" and eight digits, of which the first two are the alpha. A quad without a
        // colour gives an empty text.
        return at == std::string::npos ? "" : quad.substr(at, 10);
    }
    std::vector<std::string> drawn(ISpyCustomer& c)
    {
        // Clearing first limits the record to this one frame.
        device.clearCalls();
        c.Draw();
        return device.callTexts();
    }

    std::unique_ptr<GlitteringItem> item;
};

} // namespace

TEST_F(CustomerDisplay, ABreakingHeartTremblesThenBurstsOnce1point5SecondsLater)
{
    CustomerHeart heart(IPoint(-46, 15));
    // The draw position is the given point plus the heart's own offset: 60 - 46 = 14 and 50 + 15 =
    // 65.
    heart.Draw(IPoint(60, 50));
    EXPECT_EQ(heart.getDrawPos(), IPoint(14, 65));
    heart.startBreak();
    // A step of 0.0625 is exact in binary, so 23 steps give 1.4375 s and the 24th lands on 1.5 s
    // without rounding error.
    for (int step = 1; step < 24; ++step)
    {
        ASSERT_FALSE(heart.Update(0.0625f)) << step;
        device.clearCalls();
        heart.Draw(IPoint(60, 50));
        const std::vector<Render::RecordedCall>& calls = device.calls();
        const auto quad = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "DrawQuad"; });
        ASSERT_NE(quad, calls.end());
        const std::string& corner = quad->args[0];
        // The trembling moves the heart by at most one unit sideways and never up or down.
        EXPECT_TRUE(corner == "13 65 0" || corner == "14 65 0" || corner == "15 65 0") << corner << " at " << step;
    }
    EXPECT_TRUE(sounds.samples.empty());
    // Update returns true only on the step in which the heart bursts. The 20 further steps below
    // must all return false, so that a burst is counted once.
    EXPECT_TRUE(heart.Update(0.0625f)) << "1.5 s after the start";
    EXPECT_FALSE(heart.isVisible());
    EXPECT_TRUE(heart.hasEffect()) << "the burst";
    for (int step = 0; step < 20; ++step)
        EXPECT_FALSE(heart.Update(0.05f));
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"heart_explosion"}));

    heart.reset();
    EXPECT_TRUE(heart.isVisible());
    EXPECT_FALSE(heart.hasEffect());
}

TEST_F(CustomerDisplay, ASavedHeartStaysAndTheJoysStartAfterTheirDelays)
{
    CustomerHeart saved;
    saved.startBreak();
    saved.Update(1.0f);
    saved.clearBreak();
    // Together with the first second this is well past the 1.5 s of a break, so a break that was
    // still running would show here.
    EXPECT_FALSE(saved.Update(2.0f));
    EXPECT_TRUE(saved.isVisible());
    EXPECT_TRUE(sounds.samples.empty());

    // Served with two hearts left: heart 2 at once, heart 1 a tenth of a second later.
    CustomerHeart second;
    CustomerHeart first;
    second.startJoy(0.0f);
    first.startJoy(0.1f);
    EXPECT_EQ(second.getState(), CustomerHeart::Joy);
    EXPECT_TRUE(second.hasEffect());
    EXPECT_TRUE(first.isJoyPending());
    first.Update(0.05f);
    EXPECT_TRUE(first.isJoyPending());
    // 0.05 s leaves the joy pending, and 0.11 s in all passes its delay of 0.1 s.
    first.Update(0.06f);
    EXPECT_EQ(first.getState(), CustomerHeart::Joy);
    EXPECT_FALSE(first.isJoyPending());
}

TEST_F(CustomerDisplay, ServedWithTwoHeartsLeftTheLostHeartStaysAway)
{
    ISpyCustomer& c = termoAt(100.0f);
    c.setTermo(false);
    waitUntil(c, 25.0f);   // the third heart breaks at 20 s
    // A break lasts 1.5 s, so two more seconds let the third heart finish bursting before the
    // hearts are counted.
    ease(c, 2.0f);
    ASSERT_EQ(c.getHearts(), 2);
    // The item is marked as found before the message about its flight's end arrives, and that
    // message is what serves the customer.
    item->found = true;
    field->AcceptMessage(Message("OnEndFlyItem", "cup"));
    ASSERT_EQ(c.getState(), ISpyCustomer::Leaving);
    EXPECT_EQ(c.getHeartView(2).getState(), CustomerHeart::Joy);
    EXPECT_TRUE(c.getHeartView(1).isJoyPending());
    EXPECT_FALSE(c.getHeartView(3).isVisible());
}

TEST_F(CustomerDisplay, AtHundredUnitsThreeFlamesAndAFourthAtAlpha23)
{
    ISpyCustomer& c = termoAt(100.0f);
    const std::vector<std::string> calls = drawn(c);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translate(21, 2, 0)"), calls.end()) << "beside the panel";
    const std::vector<std::string> flames = quadsAt("-20 -28");
    ASSERT_EQ(flames.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colourOf(flames[static_cast<std::size_t>(i)]), "0xFFFFFFFF");
    // The fraction 0.23 of the fourth flame becomes its alpha: 0.2308 x 255 = 58.8, rounded to 59,
    // which is 3B.
    EXPECT_EQ(colourOf(flames[3]), "0x3BFFFFFF") << "7 × 60 / 130 = 3.23";
    EXPECT_TRUE(quadsAt("-68 -43").empty()) << "no ice";
}

TEST_F(CustomerDisplay, At230UnitsSixIcePictures)
{
    // Ice starts beyond 160 units and is complete at 300, so 230 lies halfway. At 160 itself there
    // are neither flames nor ice.
    ISpyCustomer& c = termoAt(230.0f);
    drawn(c);
    const std::vector<std::string> ice = quadsAt("-68 -43");
    EXPECT_EQ(ice.size(), 6u) << "12 × 70 / 140 = 6: the seventh at alpha 0 is not drawn";
    EXPECT_TRUE(quadsAt("-20 -28").empty()) << "no flames";
}

TEST_F(CustomerDisplay, OnTheObjectEveryFlameAndTheGlowPulse)
{
    ISpyCustomer& c = termoAt(0.0f);
    drawn(c);
    // The flame formula would give 7 x 160 / 130 = 8.6 here, so it is capped at the seven
    // pictures. That cap is reached from 30 units inwards.
    EXPECT_EQ(quadsAt("-20 -28").size(), 7u);
    ease(c, 0.8f);
    drawn(c);
    EXPECT_EQ(quadsAt("-32 -32").size(), 1u) << "the glow";
}

TEST_F(CustomerDisplay, EndingFarAwayStartsTheColdEndAndEasesFrom300BackTo160)
{
    // 400 lies beyond the 300 at which the ice is complete, so the gauge is held at 300 and eases
    // back from there, not from the real distance.
    ISpyCustomer& c = termoAt(400.0f);
    // The flag is static and is set here by hand, before the thermometer ends, so that the ending
    // sound is expected exactly once.
    ISpyCustomer::termoSoundDue = true;
    c.setTermo(false);
    EXPECT_EQ(log.count("Effect \"EndColdTermoHint\" not found!"), 1u) << "the cold end was asked for";
    EXPECT_EQ(log.count("EndHotTermoHint"), 0u);
    EXPECT_EQ(played("EndTermoHint"), 1);
    drawn(c);
    EXPECT_EQ(quadsAt("-68 -43").size(), 12u) << "frozen: the gauge starts from 300";
    ease(c, 1.0f);
    drawn(c);
    const std::size_t melting = quadsAt("-68 -43").size();
    EXPECT_GT(melting, 0u);
    EXPECT_LT(melting, 12u);
    // Frames of 0.05 s step the gauge 5 units at a time near its end: it still comes to rest.
    ease(c, 2.0f);
    drawn(c);
    EXPECT_TRUE(quadsAt("-68 -43").empty()) << "back at 160 the gauge is gone";
    EXPECT_TRUE(quadsAt("-20 -28").empty());

    c.setTermo(false);
    EXPECT_EQ(played("EndTermoHint"), 1) << "an ended thermometer ends once";
}

TEST_F(CustomerDisplay, TheCustomerSlidesInAndSwingsBackBeforeWalkingOut)
{
    item = std::make_unique<GlitteringItem>("cup", IRect(300, 300, 20, 20));
    levelState = LevelPlaying;
    ASSERT_TRUE(desk().AddCustomer(orderOf({item.get()})));
    ISpyCustomer& c = seat(0);
    ASSERT_EQ(c.getState(), ISpyCustomer::Arriving);
    EXPECT_TRUE(drawn(c).empty()) << "nothing during the arrival delay";
    // The timer is negative during the arrival delay and then runs from 0 to 1 for the slide.
    // Coarse steps pass the delay, and fine ones stop close to the middle.
    while (c.getTimer() < 0.0f)
        c.Update(0.05f);
    while (c.getTimer() < 0.5f)
        c.Update(0.01f);
    std::vector<std::string> calls = drawn(c);
    ASSERT_FALSE(calls.empty());
    // Computed from the real timer, as the steps can pass 0.5 slightly. At exactly 0.5 the
    // customer would stand at -75.
    const float halfway = -150.0f * (1.0f - c.getTimer());
    float x = 0, y = 0;
    const auto translate = std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("Translate(", 0) == 0; });
    ASSERT_NE(translate, calls.end());
    ASSERT_EQ(std::sscanf(translate->c_str(), "Translate(%f, %f", &x, &y), 2);
    EXPECT_NEAR(x, halfway, 0.01f);
    EXPECT_EQ(y, 400.0f);

    ease(c, 1.0f);
    ASSERT_EQ(c.getState(), ISpyCustomer::Waiting);
    item->found = true;
    field->AcceptMessage(Message("OnEndFlyItem", "cup"));
    ASSERT_EQ(c.getState(), ISpyCustomer::Leaving);
    // When leaving, the timer runs down instead. At 0.75 the sine is at its peak and x is -37.5 +
    // 45 = 7.5, to the right of the resting place, which makes the swing visible.
    while (c.getTimer() > 0.75f)
        c.Update(0.01f);
    calls = drawn(c);
    ASSERT_EQ(std::sscanf(calls[2].c_str(), "Translate(%f, %f", &x, &y), 2) << calls[2];
    const float t = c.getTimer();
    EXPECT_NEAR(x, -150.0f * (1.0f - t) + 45.0f * std::sin(2.0f * 3.14159265f * (1.0f - t)), 0.01f)
        << "a small swing back before walking out";
}

TEST_F(CustomerDisplay, TheFaceIsClippedBelowY5Only)
{
    // The desk is loaded again with face pictures before the customer is seated, since a customer
    // made earlier would have none.
    loadDesk(writeFaces(2));
    item = std::make_unique<GlitteringItem>("cup", IRect(300, 300, 20, 20));
    ISpyCustomer& c = seatWaiting(orderOf({item.get()}));
    ASSERT_NE(c.getFace(), nullptr);
    const std::vector<std::string> calls = drawn(c);
    const auto clip = std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("PushClipRect", 0) == 0; });
    ASSERT_NE(clip, calls.end());
    EXPECT_EQ(*clip, "PushClipRect(0, 5, 100, 100, false, false, false, true)");
    // The search starts at the push, so the clip must be lifted after it. A pop recorded earlier
    // would not count.
    EXPECT_NE(std::find(clip, calls.end(), "PopClipRect()"), calls.end());
}
