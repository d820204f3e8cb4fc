// The circular button reacts inside its circle only, animates its press and fades its hover effect;
// the delegate widget
// hands drawing and mouse events to its target as messages, and nothing during a transition.
#include "Core/App/EffectObserver.h"
#include "Core/Screens/GUIManager.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Effects/ParticleSystemVer1.h"
#include "GUI/Buttons/RoundButton.h"
#include "GUI/Panels/DelegateWidget.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace {

class RoundButtonTest : public WidgetFixture
{
protected:
    // extra: attributes of the button; ball: more attributes of its "ball".
    std::unique_ptr<GUI::RoundButton> button(const std::string& extra = "", const std::string& ball = "")
    {
        declareTexture("round_core", 64, 64);
        declareTexture("round_label", 32, 16);
        return make<GUI::RoundButton>(
            "<RoundButton name='rb'" + extra + "><position x='100' y='100'/><pressOffset x='2' y='-4'/>"
            "<textOffset x='16' y='24'/><ball core='round_core' core2='round_core' text='round_label' "
            "shadowText='round_label'" + ball + "/><shadow normal='round_core'/><shadow pressed='round_core'/></RoundButton>");
    }
};

} // namespace

TEST_F(RoundButtonTest, OnlyItsCircleReacts)
{
    auto rb = button();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->getRadius(), 32);
    struct Case
    {
        IPoint point;
        bool inside;
    } cases[] = {{{132, 132}, true}, {{132, 164}, true}, {{100, 132}, true},  {{101, 101}, false},
                 {{163, 163}, false}, {{132, 165}, false}, {{165, 132}, false}, {{150, 150}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rb->isInCircle(c.point), c.inside) << c.point.x << "," << c.point.y;

    // Hover in a corner of the rectangle: nothing; in the circle: the hover sound once.
    rb->MouseMove(IPoint(102, 102));
    EXPECT_FALSE(rb->isMouseOver());
    EXPECT_TRUE(sounds.empty());
    rb->MouseMove(IPoint(132, 132));
    rb->MouseMove(IPoint(133, 132));
    EXPECT_TRUE(rb->isMouseOver());
    EXPECT_EQ(sounds, (std::vector<std::string>{"RoundButtonOnMouse"}));

    // A press in the corner is taken by the rectangle, quietly.
    sounds.clear();
    rb->MouseMove(IPoint(102, 102));
    EXPECT_TRUE(rb->MouseDown(IPoint(102, 102)));
    rb->MouseUp(IPoint(102, 102));
    const std::vector<std::string> quiet = takeMessages();
    EXPECT_TRUE(quiet.empty()) << quiet.front();
    EXPECT_TRUE(sounds.empty());

    // In the circle: "down" with the click sound, then "press".
    rb->MouseMove(IPoint(132, 132));
    sounds.clear();
    rb->MouseDown(IPoint(132, 132));
    rb->MouseUp(IPoint(132, 132));
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{"rb down", "rb press"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"RoundButtonClick"}));
}

TEST_F(RoundButtonTest, ClickDipsTowardThePressOffsetAndBackEvenWhenTheMouseLeaves)
{
    auto rb = button();
    rb->MouseMove(IPoint(132, 132));
    click(*rb, IPoint(132, 132));
    rb->MouseMove(IPoint(10, 10));
    rb->Update(0.2f);
    EXPECT_FLOAT_EQ(rb->getPressShift().x, 2.0f);
    EXPECT_FLOAT_EQ(rb->getPressShift().y, -4.0f);
    rb->Update(0.1f);
    EXPECT_GT(rb->getPressShift().x, 0.0f);
    rb->Update(0.1f);
    EXPECT_FLOAT_EQ(rb->getPressShift().x, 0.0f);
    EXPECT_FLOAT_EQ(rb->getPressPhase(), 0.0f);
    // The hover fades out at half its speed in.
    EXPECT_LT(rb->getHover(), 1.0f);
}

TEST_F(RoundButtonTest, TheHoverEffectFadesWithTheHoverAndTheOtherEffectStaysLit)
{
    filetest::writeFile("round_fx.xml", "<Effects version='1'><Effect name='round_magic'><ParticleSystem/></Effect>"
                                        "<Effect name='round_glow'><ParticleSystem/></Effect></Effects>");
    EffectsLibrary::Clear();
    ASSERT_TRUE(EffectsLibrary::Load("round_fx.xml", "Common"));
    {
        auto plain = button();
        EXPECT_EQ(plain->getMagicEffect(), nullptr);
        EXPECT_EQ(plain->getActiveMagicEffect(), nullptr);
        EXPECT_EQ(plain->getEffects().size(), 0u);

        auto rb = button("", " magic='round_magic' activeMagic='round_glow'");
        ParticleEffect* magic = rb->getMagicEffect();
        ParticleEffect* glow = rb->getActiveMagicEffect();
        ASSERT_NE(magic, nullptr);
        ASSERT_NE(glow, nullptr);
        EXPECT_NE(magic, glow);
        EXPECT_EQ(glow->name, "round_glow");
        EXPECT_TRUE(rb->getEffects().IsAlive(magic));
        EXPECT_TRUE(rb->getEffects().IsAlive(glow));
        // Both start at the origin: the button draws its effects about its centre.
        EXPECT_FLOAT_EQ(glow->x, 0.0f);
        EXPECT_FLOAT_EQ(glow->y, 0.0f);
        auto alphaOf = [](ParticleEffect* effect) {
            return static_cast<ParticleSystemVer1*>(effect->getSystems().front())->getAlpha();
        };

        // The hover goes in at 5 per second and out at 2.5; the glow's alpha follows it when drawn.
        struct Step
        {
            IPoint mouse;
            float dt;
            float glowAlpha;
        } steps[] = {{{10, 10}, 0.1f, 0.0f},
                     {{132, 132}, 0.1f, 0.5f},
                     {{132, 132}, 0.2f, 1.0f},
                     {{10, 10}, 0.2f, 0.5f},
                     {{10, 10}, 0.4f, 0.0f}};
        for (const Step& step : steps)
        {
            rb->MouseMove(step.mouse);
            rb->Update(step.dt);
            rb->Render();
            EXPECT_NEAR(alphaOf(glow), step.glowAlpha, 1e-5f) << step.mouse.x << " after " << step.dt;
            EXPECT_FLOAT_EQ(alphaOf(magic), 1.0f);
        }
    }
    // The buttons' effects go with them: the observer deletes them at its next update.
    Core::effectObserver.Update(0.0f);
    EXPECT_EQ(Core::effectObserver.liveCount(), 0u);
    EffectsLibrary::Clear();
}

TEST_F(RoundButtonTest, CommandsSetTheFillAndTheActivity)
{
    auto rb = button(" active='false'");
    EXPECT_FALSE(rb->isActive());
    rb->MouseMove(IPoint(132, 132));
    EXPECT_FALSE(rb->isMouseOver());
    rb->MouseDown(IPoint(132, 132));
    rb->MouseUp(IPoint(132, 132));
    EXPECT_TRUE(takeMessages().empty());

    rb->AcceptMessage(Message("BlendFactor", 128));
    EXPECT_FLOAT_EQ(rb->getBlendFactor(), 128.0f / 255.0f);
    rb->AcceptMessage(Message("Active", 1));
    EXPECT_TRUE(rb->isActive());
    // Drawing the whole button (all its pictures, turned or not) leaves the matrix stack as it was.
    rb->Update(0.1f);
    const int depth = device.GetMatrixStackDepth(Render::MATRIX_WORLD);
    rb->Render();
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), depth);
}

namespace {

// A delegate's target: answers press queries with a set publisher and notes what reaches it.
class Answerer : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    Message QueryState(const Message& message) override
    {
        seen().push_back("query " + message.getPublisher());
        return Message(answer());
    }
    void AcceptMessage(const Message& message) override
    {
        seen().push_back(message.getPublisher() + " " + std::to_string(message.getIntegerParam()));
    }
    static std::string& answer()
    {
        static std::string text;
        return text;
    }
    static std::vector<std::string>& seen()
    {
        static std::vector<std::string> entries;
        return entries;
    }
};

class DelegateTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GUI::WidgetFactory::RegisterWidgetType("Answerer", GUI::WidgetFactory::creatorOf<Answerer>());
        Core::GUIManager::clear();
        filetest::writeFile("hooks.xml", "<Layers><Layer name='Hooks'><Controls><Answerer name='target'/>"
                                         "</Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("hooks.xml");
        Answerer::seen().clear();
    }
    void TearDown() override
    {
        Core::GUIManager::clear();
        WidgetFixture::TearDown();
    }
};

} // namespace

TEST_F(DelegateTest, ForwardsDrawingAndTheSwitchedOnEventsToItsTarget)
{
    auto delegate = make<GUI::DelegateWidget>("<DelegateWidget name='d' layer='Hooks' widget='target' "
                                              "messagePrefix='Hook' MouseDown='true' MouseWheel='true'/>");
    ASSERT_TRUE(delegate);
    delegate->Draw();
    Answerer::answer() = "true";
    EXPECT_TRUE(delegate->MouseDown(IPoint(5, 5)));
    Answerer::answer() = "yes";
    EXPECT_FALSE(delegate->MouseDown(IPoint(5, 5)));
    delegate->MouseUp(IPoint(5, 5));       // switched off
    delegate->MouseMove(IPoint(6, 6));     // switched off
    delegate->MouseWheel(-3);
    EXPECT_EQ(Answerer::seen(), (std::vector<std::string>{"HookDraw 0", "query HookMouseDown", "query HookMouseDown",
                                                          "HookMouseWheel -3"}));
}

TEST_F(DelegateTest, AMissingTargetForwardsNothing)
{
    auto delegate = make<GUI::DelegateWidget>("<DelegateWidget name='d' layer='Hooks' widget='nobody' "
                                              "MouseDown='true'/>");
    delegate->Draw();
    EXPECT_FALSE(delegate->MouseDown(IPoint(1, 1)));
    auto noLayer = make<GUI::DelegateWidget>("<DelegateWidget name='e' layer='Nowhere' widget='target' MouseUp='true'/>");
    noLayer->MouseUp(IPoint(1, 1));
    EXPECT_TRUE(Answerer::seen().empty());
}
