// The dialogue window: its element, layout, the opening, closing and re-pop timelines, clicks and
// keys that continue, the continue hint's delay, "SetParam", its lookup by layer, and where it draws
// its frame, portrait, bubble and hint on either side.
#include <gtest/gtest.h>

#include <cmath>

#include "Characters/DialogWindow.h"
#include "Characters/TrainPortrait.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "GUI/WidgetFactory.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/PortraitFixture.h"
#include "Support/SpeechFixture.h"
#include "Xml/TinyXml.h"

namespace {

// Every quad as the picture bound, its left and right edge on screen and whether it is drawn
// mirrored (the world matrix turns x round).
class SideDevice : public Render::RecordingDevice
{
public:
    // One drawn quad reduced to its extent along x on screen; y and the colours are not kept,
    // since the layout checks here only ask where pictures lie sideways.
    struct Quad
    {
        std::string picture;
        float left, right;
        bool mirrored;
    };
    // Remembers the picture's id so that the quads drawn next are filed under it; a null texture
    // counts as "none". The stage is not looked at, so the latest bind on any stage names the
    // quad.
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        bound = texture ? texture->id : "none";
        RecordingDevice::BindTexture(texture, stage, mode);
    }
    // Projects the x of p0 and p3 with the world matrix, which holds its translation in m[12], and
    // files the result under the last bound picture. These two corners are taken as the quad's two
    // sides.
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1, float v2) override
    {
        const math::Matrix4 world = GetWorldMatrix();
        const float a = p0.x * world.m[0] + p0.y * world.m[4] + world.m[12];
        const float b = p3.x * world.m[0] + p3.y * world.m[4] + world.m[12];
        // A mirrored matrix puts p0 to the right of p3, so the edges are sorted by min and max.
        // The mirroring itself is read from the sign of m[0].
        quads.push_back({bound, std::min(a, b), std::max(a, b), world.m[0] < 0.0f});
        RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }
    // The leftmost and rightmost edge of the picture's quads; mirrored when any is.
    Quad span(const std::string& picture) const
    {
        // The range starts inside out, so the first matching quad sets both edges. A picture that
        // was not drawn keeps right at -1e9, which the hint's test uses to tell that nothing was
        // drawn.
        Quad all{picture, 1e9f, -1e9f, false};
        for (const Quad& q : quads)
            if (q.picture == picture) {
                all.left = std::min(all.left, q.left);
                all.right = std::max(all.right, q.right);
                all.mirrored = all.mirrored || q.mirrored;
            }
        return all;
    }
    std::string bound = "none";
    std::vector<Quad> quads;
};

class DialogWindowTest : public SpeechTest
{
protected:
    // Puts the shared state the window relies on in place before a test makes one: the portrait
    // file, the picture source, the render device and an empty message queue, so posted() reports
    // only this test's messages.
    DialogWindowTest()
    {
        filetest::writeFile("TrainPeople.xml", kPortraitFile);
        setSceneTextureSource(&pictures);
        // The device pointer is global, so the one in use is kept here for the destructor to put
        // back.
        previous = Render::device;
        Render::device = &device;
        Core::MessageManagerImpl::ClearAll();
        gameInfo.setLocalInt(DialogWindow::kFirstShowsVariable, 2); // the hint's first-time rule off
    }
    // Undoes the shared settings while the members still exist: `device` and `pictures` are
    // destroyed after this body, and the globals must not point at them by then.
    ~DialogWindowTest() override
    {
        Render::device = previous;
        setSceneTextureSource(nullptr);
        Core::MessageManagerImpl::ClearAll();
        gameInfo.setLocalInt(DialogWindow::kFirstShowsVariable, 0);
    }

    // The document is destroyed on return while the window lives on, so the window has to take
    // what it needs from the element in its constructor and may not keep a pointer to it.
    std::unique_ptr<DialogWindow> make(const std::string& element)
    {
        Xml::TiXmlDocument document;
        document.Parse(element.c_str());
        return std::make_unique<DialogWindow>("DialogWindow", document.RootElement());
    }
    // Advances the window in steps of 0.01 s. The half-step margin keeps float rounding from
    // adding or dropping a step: 0.15 s gives 15 updates, because 0.14 + 0.005 is below 0.15 and
    // 0.15 + 0.005 is not.
    static void run(DialogWindow& window, float seconds)
    {
        for (float t = 0.0f; t + 0.005f < seconds; t += 0.01f)
            window.Update(0.01f);
    }
    // The message that hands a window its next phrase: one id serves as both the speech and the
    // text, and the talk time is in seconds.
    static Message phrase(const std::string& textId, float talkTime)
    {
        Message message("SetParam");
        message.getVariables().setString("speach", textId);
        message.getVariables().setString("text", textId);
        message.getVariables().setFloat("timeSpeak", talkTime);
        return message;
    }
    // The messages posted since the last call, as "publisher/data".
    static std::vector<std::string> posted()
    {
        std::vector<std::string> all;
        while (Core::MessageManagerImpl::hasMessages()) {
            const Message m = Core::MessageManagerImpl::popMessage();
            all.push_back(m.getPublisher() + "/" + m.getData());
        }
        return all;
    }

    PortraitPictures pictures;
    Render::RenderDeviceInterface* previous = nullptr;
    SideDevice device;
};

const char* kAvatarWindow = R"(<DialogWindow name="DialogWindow" textId="L19">
  <pos x="300" y="200"/><Avatar name="Full" use_speak="true" speechPause="0.25"/></DialogWindow>)";

// Worked through: L19 gives 190 + 64 = 254 wide, while "TrainSkip" gives 90 + 64 = 154 and is
// raised to 164. One line of text with the button row is 20 + 50 + 35 = 105 high, so all the cases
// end at the least height, 125.
TEST_F(DialogWindowTest, ReadsItsElementAndLaysOutAroundItsText)
{
    struct Case
    {
        const char* element;
        IPoint position;
        int width, height;
        bool avatar, left;
    };
    // Letters are 10 x 20: text L19 is 190 wide. Width = text + 64, at least 164; height = text + 50 +
    // the button row (35 with "continue" or buttons), at least 125.
    const Case cases[] = {
        {"<DialogWindow name='DialogWindow'/>", {-1, -1}, 164, 125, false, true}, // "TrainSkip": 90 wide
        {kAvatarWindow, {300, 200}, 254, 125, true, true},
        {"<DialogWindow textId='L30' continue='false'><pos x='5'/><Avatar name='Full' Left='no'/></DialogWindow>",
         {-1, -1}, 364, 125, true, false},
        {"<DialogWindow textId='L60'><pos x='10' y='20'/></DialogWindow>", {10, 20}, 664, 125, false, true},
    };
    for (const Case& c : cases) {
        const auto window = make(c.element);
        EXPECT_EQ(window->getState(), DialogWindow::Closed) << c.element;
        EXPECT_EQ(window->getHeight(), -1) << "no layout before the first Init";
        window->Init(2.0f);
        EXPECT_EQ(window->getPosition(), c.position) << c.element;
        EXPECT_EQ(window->getWidth(), c.width) << c.element;
        EXPECT_EQ(window->getHeight(), c.height) << c.element;
        // The halves are integer divisions: for the window at (300, 200), 254 / 2 = 127 and 125 /
        // 2 = 62 give (427, 262).
        EXPECT_EQ(window->getButtonOrigin(), IPoint(c.position.x + c.width / 2, c.position.y + c.height / 2));
        EXPECT_EQ(window->getPortrait() != nullptr, c.avatar) << c.element;
        EXPECT_EQ(window->isAvatarLeft(), c.left) << c.element;
    }
}

// Follows one window through its timelines by elapsed time. The checks sit just before or just
// after the moments at which a part should start, finish or change state, so a changed duration
// shifts them.
TEST_F(DialogWindowTest, OpensInAThirdOfASecondPopsTheBubbleAndClosesSlowerBackwards)
{
    const auto window = make(kAvatarWindow);
    window->Init(2.0f);
    EXPECT_EQ(sounds.samples, (std::vector<std::string>{"TrainIn"}));
    EXPECT_EQ(window->getState(), DialogWindow::Opening);
    EXPECT_EQ(window->getAvatarAlpha(), 0.0f);
    run(*window, 0.15f);
    EXPECT_NEAR(window->getAvatarAlpha(), 0.5f, 0.02f) << "the avatar fades in over 0.3 s";
    EXPECT_GT(window->getFrameScale(), 0.3f);
    EXPECT_EQ(window->getBubbleScale(), 0.0f) << "the bubble waits 0.25 s";
    // Now 0.35 s in: the avatar and the frame are past their 0.3 s, and the bubble is 0.1 s beyond
    // its wait.
    run(*window, 0.2f);
    EXPECT_EQ(window->getAvatarAlpha(), 1.0f);
    EXPECT_EQ(window->getFrameScale(), 1.0f);
    EXPECT_GT(window->getBubbleScale(), 0.0f);
    float largest = 0.0f;
    // 31 steps lead from 0.35 s to 0.66 s, one step past the bubble's settling time. The scale is
    // sampled at every step because the overshoot lies somewhere between and is gone at the end.
    for (int i = 0; i < 31; ++i) {
        window->Update(0.01f);
        largest = std::max(largest, window->getBubbleScale());
    }
    EXPECT_GT(largest, 1.1f) << "the bubble overshoots";
    EXPECT_EQ(window->getBubbleScale(), 1.0f) << "and settles at 0.65 s";
    EXPECT_EQ(window->getState(), DialogWindow::Opening) << "opening stays until a message";

    window->AcceptMessage(Message("Hide"));
    EXPECT_EQ(window->getState(), DialogWindow::Closing);
    run(*window, 0.05f);
    // "TrainSkip" closes the window as "Hide" does, and here it comes 0.05 s into the closing.
    // Closing lasts 0.65 / 0.7, about 0.93 s: at 0.90 s the window is still closing and at 0.95 s
    // it is closed. A restart would put the end at about 0.98 s and fail the last check.
    window->AcceptMessage(Message("TrainSkip"));
    run(*window, 0.85f);
    EXPECT_EQ(window->getState(), DialogWindow::Closing) << "a second Hide does not restart the closing";
    EXPECT_EQ(window->getBubbleScale(), 0.0f);
    run(*window, 0.05f);
    EXPECT_EQ(window->getState(), DialogWindow::Closed) << "closed after 0.65 / 0.7 s";
}

// What decides whether the bubble pops again is the time between folding away and showing: a
// phrase following "SetNoActive" with no update between keeps the bubble in place, while one after
// the window has become Inactive starts it from 0.
TEST_F(DialogWindowTest, ASecondInitRepopsOnlyTheBubbleUnlessItCameWithSetNoActive)
{
    const auto window = make(kAvatarWindow);
    window->Init(2.0f);
    run(*window, 1.0f);
    window->Init(2.0f);
    EXPECT_EQ(window->getState(), DialogWindow::Activating);
    EXPECT_EQ(window->getAppear(), 0.0f) << "the bubble pops again";
    EXPECT_EQ(window->getAvatarAlpha(), 1.0f);
    window->Update(0.1f);
    EXPECT_EQ(window->getFrameScale(), 1.0f);
    EXPECT_EQ(window->getPortraitScale(), 1.0f);
    // A quarter after 0.1 s means the bubble takes 0.4 s to appear; the 0.4 s that follow bring
    // the total to 0.5 s, enough to reach Active.
    EXPECT_NEAR(window->getAppear(), 0.25f, 1e-6f);
    run(*window, 0.4f);
    EXPECT_EQ(window->getState(), DialogWindow::Active);

    // The same window speaks the next phrase: "SetNoActive" and "SetParam" in one frame.
    window->AcceptMessage(Message("SetNoActive"));
    window->AcceptMessage(phrase("L5", 2.0f));
    EXPECT_EQ(window->getState(), DialogWindow::Activating);
    EXPECT_EQ(window->getAppear(), 1.0f) << "the bubble keeps its place";

    // Folded away, then shown in a later frame: it pops again.
    window->AcceptMessage(Message("SetNoActive"));
    // The updates are the point here: they let the folding finish, so the next Init finds the
    // window Inactive.
    run(*window, 0.5f);
    EXPECT_EQ(window->getState(), DialogWindow::Inactive);
    window->Init(2.0f);
    EXPECT_EQ(window->getAppear(), 0.0f);
}

// A click is taken when continueWithoutButton is on, the window has been open long enough and the
// point lies outside it. A taken click posts the same message as the continue keys.
TEST_F(DialogWindowTest, OnlyClicksOutsideWithContinueWithoutButtonAreTakenAfterHalfASecond)
{
    struct Case
    {
        bool withoutButton;
        float after;
        IPoint point;
        bool taken;
    };
    // The window lies at (300, 200), 254 x 125.
    const Case cases[] = {
        {true, 0.6f, {300, 200}, false}, {true, 0.6f, {554, 325}, false}, {false, 0.6f, {400, 250}, false},
        {true, 0.6f, {299, 250}, true},  {true, 0.6f, {400, 326}, true},  {true, 0.45f, {100, 100}, false},
        {false, 0.6f, {100, 100}, false},
    };
    // Each case gets a new window, since the delay counts from its Init.
    for (const Case& c : cases) {
        const auto window = make(std::string("<DialogWindow textId='L19' continueWithoutButton='")
                                 + (c.withoutButton ? "true" : "false") + "'><pos x='300' y='200'/></DialogWindow>");
        window->Init(2.0f);
        run(*window, c.after);
        EXPECT_EQ(window->MouseDown(c.point), c.taken) << c.point.x << "," << c.point.y << " after " << c.after;
        EXPECT_EQ(posted(), c.taken ? std::vector<std::string>{"Train-OK/press"} : std::vector<std::string>{});
    }
}

// Keys arrive as text codes, and only the negative forms of 13 and 32 continue; a positive 13 does
// nothing. The flag accepts "true" and "1" but not "yes". No window is initialised here, so the
// keys work in the Closed state too.
TEST_F(DialogWindowTest, EnterAndSpaceContinueOnlyWithContinueOn)
{
    struct Case
    {
        const char* flag;
        const char* key;
        bool continues;
    };
    const Case cases[] = {{"true", "-13", true},   {"1", "-32", true},       {"true", "-65", false},
                          {"true", "13", false},   {"false", "-13", false}, {"yes", "-32", false}};
    for (const Case& c : cases) {
        const auto window = make(std::string("<DialogWindow continue='") + c.flag + "'/>");
        window->AcceptMessage(Message("KeyPress", c.key));
        EXPECT_EQ(posted(), c.continues ? std::vector<std::string>{"Train-OK/press"} : std::vector<std::string>{})
            << c.flag << " " << c.key;
    }
}

// The timer starts at minus the wait. Each of the player's first windows raises a stored count,
// which stops at 2; from then on the wait is the talk time given to Init plus 3 seconds.
TEST_F(DialogWindowTest, TheHintComesAfterEightSecondsForThePlayersFirstTwoWindows)
{
    gameInfo.setLocalInt(DialogWindow::kFirstShowsVariable, 0);
    const float expected[] = {-8.0f, -8.0f, -(5.0f + 3.0f), -(5.0f + 3.0f)};
    for (const float timer : expected) {
        const auto window = make("<DialogWindow/>");
        window->Init(5.0f);
        EXPECT_EQ(window->getNextClickTimer(), timer);
    }
    EXPECT_EQ(gameInfo.getLocalInt(DialogWindow::kFirstShowsVariable, 0), 2);

    const auto window = make("<DialogWindow/>");
    // With the count at 2 the wait is 0.5 + 3 = 3.5 s, so 3.6 s of updates bring the hint up, well
    // before the eight seconds of a first window.
    window->Init(0.5f);
    window->Draw();
    EXPECT_EQ(device.span("NextClick").right, -1e9f) << "not drawn before its time";
    run(*window, 3.6f);
    window->Draw();
    EXPECT_GT(device.span("NextClick").right, 0.0f);
}

// A phrase message overrides the element: it turns speaking on although use_speak is false and
// replaces the 0.1 s pause with 1 s. It also lays out the text, so no Init is needed first.
TEST_F(DialogWindowTest, SetParamMakesThePortraitTalkAfterOneSecond)
{
    const auto window = make(R"(<DialogWindow><Avatar name="Full" use_speak="false" speechPause="0.1"/></DialogWindow>)");
    EXPECT_FALSE(window->isUseSpeak());
    window->AcceptMessage(phrase("L19", 2.0f));
    EXPECT_TRUE(window->isUseSpeak());
    EXPECT_EQ(window->getSpeechPause(), 1.0f);
    EXPECT_EQ(window->getWidth(), 254) << "the phrase's text is laid out";
    // The two runs stop at 0.95 s and 1.05 s, on either side of the one-second pause.
    run(*window, 0.95f);
    EXPECT_EQ(window->getPortrait()->getMode(), TrainPortrait::Waiting);
    run(*window, 0.1f);
    EXPECT_EQ(window->getPortrait()->getMode(), TrainPortrait::Talking);
    window->AcceptMessage(Message("SetNoActive"));
    EXPECT_FALSE(window->getPortrait()->isTalkOn());
    EXPECT_EQ(window->getAvatarAlpha(), 1.0f);
    // "Init" speaks the stored talk time again.
    window->AcceptMessage(Message("Init"));
    run(*window, 1.05f);
    EXPECT_EQ(window->getPortrait()->getMode(), TrainPortrait::Talking);

    // The window answers "GetAlpha" with a message named "Alpha" that carries the value; a query
    // it does not know gets a message with an empty publisher.
    Message query("GetAlpha");
    Message answer = window->QueryState(query);
    EXPECT_EQ(answer.getPublisher(), "Alpha");
    EXPECT_EQ(answer.getVariables().getFloat("alpha"), 1.0f);
    EXPECT_EQ(window->QueryState(Message("Other")).getPublisher(), "");
}

// The ring's centre lies 88 units from the position on the avatar's side, at x 212 or 388. The
// bubble runs from 254 to 508 for a left avatar and from 92 to 346 for a right one.
TEST_F(DialogWindowTest, ARightAvatarMirrorsFrameAndBubbleButTheTextAndHintReadNormally)
{
    for (const bool left : {true, false}) {
        const auto window = make(std::string("<DialogWindow textId='L19'><pos x='300' y='200'/><Avatar name='Full' Left='")
                                 + (left ? "true" : "false") + "'/></DialogWindow>");
        gameInfo.setLocalInt(DialogWindow::kFirstShowsVariable, 2);
        // With a talk time of 0 the hint is due after 3 s, so 3.5 s is enough for it to be drawn
        // and for the bubble to have settled at full size.
        window->Init(0.0f);
        run(*window, 3.5f);
        // Quads from the previous side would widen the spans, so only this one Draw is measured.
        device.quads.clear();
        window->Draw();
        const auto ring = device.span("circle_frame");
        EXPECT_NEAR((ring.left + ring.right) / 2, left ? 300 - 88 : 300 + 88, 0.5f) << left;
        const auto bubble = device.span("HintWindow");
        // The bubble starts 46 units to the avatar's side of the position and spans the window's width.
        if (left) {
            EXPECT_NEAR(bubble.left, 300 - 46, 0.5f);
            EXPECT_NEAR(bubble.right, 300 - 46 + 254, 0.5f);
        } else {
            EXPECT_NEAR(bubble.right, 300 + 46, 0.5f);
            EXPECT_NEAR(bubble.left, 300 + 46 - 254, 0.5f);
        }
        // The portrait draws itself mirrored: a left avatar shows it mirrored, a right one as stored.
        EXPECT_EQ(device.span("Body").mirrored, left);
        EXPECT_FALSE(device.span("NextClick").mirrored);
    }
}

// A long phrase wraps inside the screen: the end of the game's closing words ran off the right edge
// of the butler's window at x 210. The bubble grows away from the avatar, so a left avatar's bubble
// keeps 10 units inside the right edge and a right avatar's inside the left one; a short phrase keeps
// its one line.
TEST_F(DialogWindowTest, ALongPhraseWrapsSoTheBubbleStaysInsideTheScreen)
{
    // 1400 wide on one line: three lines at least in the 562 units left beside the avatar.
    const std::string longPhrase =
        "Every room is finished sir and the estate has never looked finer so rest now while I see to the rest of it "
        "and tell the cook about supper";
    struct Case
    {
        int x;
        bool left;
        const char* textId;
        bool wraps;
    };
    // The two positions mirror each other on a screen 800 wide. On the left the bubble starts at
    // 210 - 46 = 164 and may reach 790, which is 626 units, or 562 for the text after the 64 of
    // padding.
    const Case cases[] = {{210, true, longPhrase.c_str(), true}, {590, false, longPhrase.c_str(), true},
                          {210, true, "L19", false}, {590, false, "L19", false}};
    for (const Case& c : cases) {
        const auto window = make("<DialogWindow textId='TrainSkip'><pos x='" + std::to_string(c.x) +
                                 "' y='330'/><Avatar name='Full' Left='" + (c.left ? "true" : "false") +
                                 "'/></DialogWindow>");
        // The phrase replaces the element's "TrainSkip" before the window opens. The long phrase
        // is passed as its own text id.
        window->AcceptMessage(phrase(c.textId, 1.0f));
        window->Init(1.0f);
        run(*window, 1.0f);
        device.quads.clear();
        window->Draw();
        const auto bubble = device.span("HintWindow");
        SCOPED_TRACE(std::string(c.left ? "left" : "right") + " " + c.textId);
        EXPECT_GE(bubble.left, 10.0f);
        EXPECT_LE(bubble.right, 790.0f);
        // Two lines would still fit the least height, 40 + 50 + 35 = 125, so a greater height
        // proves at least three.
        EXPECT_EQ(window->getHeight() > 125, c.wraps) << "a wrapped phrase takes more lines";
    }
}

// Button positions count from the middle of the window's width, with y upwards. No update runs
// between Init and the press, so buttons do not wait the half second that clicks outside the
// window do.
TEST_F(DialogWindowTest, ButtonsTakeClicksAtTheirPlaceFromTheButtonOrigin)
{
    const auto window = make(R"(<DialogWindow textId="L19"><pos x="300" y="200"/>
        <Button name="Yes"><state normal="YesN" active="YesA" pressed="YesP"/><position x="-40" y="20"/></Button>
      </DialogWindow>)");
    window->Init(2.0f);
    // The button origin's x and the window's y: (427, 200); the 8-unit button is centred 40 left, 20 up.
    const IPoint onButton(427 - 40, 200 + 20);
    window->MouseMove(onButton);
    EXPECT_TRUE(window->MouseDown(onButton));
    window->MouseUp(onButton);
    EXPECT_EQ(posted(), (std::vector<std::string>{"Yes/down", "Yes/press", "Yes/up"}));
    // Ten units to the right is beyond the button's half width of 4 but well inside the window,
    // where a click is not taken.
    window->MouseMove(onButton + IPoint(10, 0));
    EXPECT_FALSE(window->MouseDown(onButton + IPoint(10, 0))) << "inside the window, off the button";
}

TEST_F(DialogWindowTest, TheFactoryMakesItAndTheLayerLookupFindsAndHidesIt)
{
    // The type has to be registered before the layers are loaded, because loading makes the widget
    // from its element name.
    GUI::WidgetFactory::RegisterWidgetType("DialogWindow", GUI::WidgetFactory::creatorOf<DialogWindow>());
    filetest::writeFile("windows.xml", R"(<Layers><Layer name="DialogButler"><Controls>
        <DialogWindow name="DialogWindow" textId="L19"><pos x="300" y="200"/></DialogWindow>
      </Controls></Layer></Layers>)");
    Core::GUIManager::LoadLayers("windows.xml");
    auto* window = dynamic_cast<DialogWindow*>(FindDialogWindow("DialogButler"));
    ASSERT_NE(window, nullptr);
    // Opened first, so that hiding has something to close and the state can go to Closing.
    window->Init(1.0f);
    HideDialogWindow("DialogButler");
    EXPECT_EQ(window->getState(), DialogWindow::Closing);
    EXPECT_EQ(FindDialogWindow("NoSuchLayer"), nullptr);
    // An unknown layer is simply ignored: the lookup gives null and hiding does nothing.
    HideDialogWindow("NoSuchLayer");
    // The layers are shared by the whole program, so they are removed here to keep them from the
    // tests that follow.
    Core::GUIManager::clear();
}

} // namespace
