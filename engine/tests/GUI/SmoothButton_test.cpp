// The cross-fading picture and the standard push button, driven by synthetic mouse input.
#include "GUI/Buttons/SmoothButton.h"
#include "Support/WidgetTestSupport.h"

using widgettest::declareTexture;
using widgettest::make;
using widgettest::takeMessages;

namespace {

class SmoothButtonTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        normal = declareTexture("sb_normal", 100, 40);
        active = declareTexture("sb_active", 100, 40);
        pressedLook = declareTexture("sb_pressed", 100, 40);
        deactive = declareTexture("sb_deactive", 100, 40);
    }

    std::unique_ptr<GUI::SmoothButton> button(const std::string& states)
    {
        return make<GUI::SmoothButton>("<Button name='ok'><position x='200' y='100'/><state " + states
                                       + "/></Button>");
    }

    Render::Texture* normal = nullptr;
    Render::Texture* active = nullptr;
    Render::Texture* pressedLook = nullptr;
    Render::Texture* deactive = nullptr;
};

std::vector<Render::Texture*> queued(const GUI::SmoothTexture& smooth)
{
    std::vector<Render::Texture*> textures;
    for (const GUI::SmoothTexture::Item& item : smooth.getQueue())
        textures.push_back(item.texture);
    return textures;
}

TEST_F(SmoothButtonTest, SmoothTextureQueueDropsRepeatsAndCutsBackToAQueuedPicture)
{
    Render::Texture* a = declareTexture("sq_a", 8, 8);
    Render::Texture* b = declareTexture("sq_b", 8, 8);
    Render::Texture* c = declareTexture("sq_c", 8, 8);
    GUI::SmoothTexture smooth(normal);
    smooth.SetTexture(normal); // already shown, nothing queued
    EXPECT_TRUE(smooth.getQueue().empty());
    smooth.SetTexture(a);
    smooth.SetTexture(b);
    smooth.SetTexture(c);
    smooth.SetTexture(b);
    EXPECT_EQ(queued(smooth), (std::vector<Render::Texture*>{a, b}));

    // One change takes 1/7 s; the overshoot is not carried into the next one.
    smooth.Update(0.1f);
    EXPECT_EQ(smooth.getTexture(), normal);
    smooth.Update(0.05f);
    EXPECT_EQ(smooth.getTexture(), a);
    EXPECT_FLOAT_EQ(smooth.getProgress(), 1.0f);
}

// The pictures drawn from call number `from` on, in order, each as "id alpha" with the alpha in
// tenths (binds before `from` count: the device skips binding the texture already bound).
std::vector<std::string> drawnPictures(const Render::RecordingDevice& device, std::size_t from)
{
    std::vector<std::string> drawn;
    std::string bound;
    for (std::size_t i = 0; i < device.calls().size(); ++i)
    {
        const Render::RecordedCall& call = device.calls()[i];
        if (call.name == "BindTexture")
            bound = call.args.at(0);
        else if (call.name == "DrawQuad" && i >= from)
        {
            const double alpha = static_cast<double>(std::stoul(call.args.at(4), nullptr, 16) >> 24) / 255.0;
            drawn.push_back(bound + " " + std::to_string(static_cast<int>(alpha * 10.0 + 0.5)));
        }
    }
    return drawn;
}

TEST_F(SmoothButtonTest, CrossFadeDrawsThePictureUnderneathFullyAndTheOtherOnTop)
{
    GUI::SmoothTexture smooth(normal);
    smooth.SetTexture(active);
    struct Case
    {
        float elapsed; // since the change began
        std::vector<std::string> drawn;
    };
    // At progress 0.7 the old picture fully and the new one at 30 % on top; at 0.3 the reverse.
    const Case cases[] = {{0.3f / 7.0f, {"sb_normal 10", "sb_active 3"}},
                          {0.7f / 7.0f, {"sb_active 10", "sb_normal 3"}},
                          {1.1f / 7.0f, {"sb_active 10"}}};
    float done = 0.0f;
    for (const Case& c : cases)
    {
        smooth.Update(c.elapsed - done);
        done = c.elapsed;
        const std::size_t from = device.calls().size();
        smooth.Draw(IPoint(10, 20));
        EXPECT_EQ(drawnPictures(device, from), c.drawn) << "after " << c.elapsed;
    }
}

TEST_F(SmoothButtonTest, PressAndReleaseOverTheButtonSendDownThenPressAtMostOncePerSecond)
{
    auto ok = button("normal='sb_normal' active='sb_active' pressed='sb_pressed'");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getRect(), IRect(200, 100, 100, 40)); // sized by its picture
    EXPECT_EQ(ok->getTextPosition(), IPoint(50, 20));

    const IPoint inside(250, 120);
    ok->MouseMove(inside);
    EXPECT_EQ(sounds, std::vector<std::string>{"ButtonOnMouse"});
    click(*ok, inside);
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"ok down", "ok press"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonOnMouse", "ButtonClick"}));

    // A second click within one second of game time gives "down" but no second "press".
    ok->Update(0.5f);
    click(*ok, inside);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"ok down"});
    ok->Update(0.6f);
    click(*ok, inside);
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"ok down", "ok press"}));
}

TEST_F(SmoothButtonTest, PressesThatMustNotClick)
{
    auto ok = button("normal='sb_normal' pressed='sb_pressed'");
    // Pressed, moved off and released there: "down" only.
    ok->MouseDown(IPoint(250, 120));
    ok->MouseMove(IPoint(500, 500));
    ok->MouseUp(IPoint(500, 500));
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"ok down"});
    // With the right mouse button held: ignored.
    Core::InputState::rightPressed();
    EXPECT_FALSE(ok->MouseDown(IPoint(250, 120)));
    Core::InputState::rightReleased();
    // Outside the picture: not taken.
    EXPECT_FALSE(ok->MouseDown(IPoint(199, 120)));
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(SmoothButtonTest, ScriptsDisableAndEnableTheButton)
{
    // Without a "deactive" picture the disabled button shows its pressed one.
    auto ok = button("normal='sb_normal' pressed='sb_pressed'");
    ok->AcceptMessage(Message("Disable"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(queued(ok->getSmooth()), std::vector<Render::Texture*>{pressedLook});
    click(*ok, IPoint(250, 120));
    EXPECT_TRUE(takeMessages().empty());

    ok->AcceptMessage(Message("Enable"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(queued(ok->getSmooth()).back(), normal);

    auto withDeactive = button("normal='sb_normal' deactive='sb_deactive'");
    withDeactive->AcceptMessage(Message("Disable"));
    EXPECT_EQ(queued(withDeactive->getSmooth()), std::vector<Render::Texture*>{deactive});
    withDeactive->AcceptMessage(Message("Active", 1));
    EXPECT_TRUE(withDeactive->isEnabled());
}

TEST_F(SmoothButtonTest, LabelIsUsedWhilePressedAndAnEmptyLabelDrawsNoText)
{
    auto labelled = make<GUI::SmoothButton>(
        "<Button name='b'><state normal='sb_normal' pressed='sb_pressed'/><text>Go</text></Button>");
    EXPECT_TRUE(labelled->getSmooth().getCurrent().hasText);
    labelled->MouseDown(IPoint(10, 10));
    ASSERT_FALSE(labelled->getSmooth().getQueue().empty());
    const GUI::SmoothTexture::Item& pressedItem = labelled->getSmooth().getQueue().back();
    EXPECT_EQ(pressedItem.texture, pressedLook);
    ASSERT_TRUE(pressedItem.hasText);
    EXPECT_EQ(pressedItem.text->getSource(), "Go"); // the label stands in for a missing "textPressed"

    auto plain = button("normal='sb_normal'");
    EXPECT_FALSE(plain->getSmooth().getCurrent().hasText);
}

TEST_F(SmoothButtonTest, OrientationTurnsTheRectangleAndTypeNamesAreExact)
{
    auto turned = make<GUI::SmoothButton>("<Button name='t'><state normal='sb_normal'/><orient angle='90'/></Button>");
    EXPECT_EQ(turned->getOrientation(), 1);
    EXPECT_EQ(turned->getRect(), IRect(0, 0, 40, 100));

    GUI::RegisterEngineWidgetTypes();
    Xml::TiXmlDocument document;
    document.Parse("<button name='x'/>");
    EXPECT_EQ(GUI::WidgetFactory::Create(document.RootElement()), nullptr);
    auto unnamed = make<GUI::SmoothButton>("<Button><state normal='sb_normal'/></Button>");
    EXPECT_EQ(unnamed->getName(), "");
}

} // namespace
