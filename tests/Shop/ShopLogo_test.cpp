// The main menu's logo group: its zoom-in, the flower's ripple grid, the shine and sparkle cycle,
// hiding while it appears, a logo without sparkles, and the shine sweep's strips.
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Shop/DrawShineSweep.h"
#include "Shop/ShopLogo.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char* const kLogoElement =
    "<MenuLogo x='540' y='410'>"
    "<LogoPanel tex='logo_panel_t'/>"
    "<Logo tex='logo_t' x='5' y='20'/>"
    "<LogoAddon tex='logo_addon_t' x='5' y='5'/>"
    "<LogoShadow tex='logo_shadow_t' x='7' y='18'/>"
    "<LogoFlower tex='logo_flower_t' x='30' y='2'><RotatePos x='8' y='2'/></LogoFlower>"
    "<BlicEffect TimeBegin='2'><BlicStar x='33' y='44'/></BlicEffect>"
    "</MenuLogo>";

class ShopLogoTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("logo_panel_t", 40, 30);
        logoTexture = widgettest::declareTexture("logo_t", 20, 10);
        widgettest::declareTexture("logo_addon_t", 20, 8);
        widgettest::declareTexture("logo_shadow_t", 20, 10);
        // 16 × 16 on the device too: the grid's cells are 4 wide and high.
        widgettest::declareTexture("logo_flower_t", 16, 16);
        filetest::writeFile("logo_fx.xml", "<Effects version=\"2\"><Effect name=\"BlicStar\">"
                                           "<ParticleSystem numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("logo_fx.xml", "Common"));
        load(kLogoElement);
    }
    void TearDown() override
    {
        logo.reset();
        Core::effectObserver.Update(0.0f);
        WidgetFixture::TearDown();
    }

    void load(const std::string& text)
    {
        Xml::TiXmlDocument document;
        document.Parse(text.c_str());
        logo = std::make_unique<ShopLogo>();
        logo->LoadSettings(document.RootElement());
    }

    // Seconds of updates of dt until the state is reached (at most five seconds).
    float runUntilState(int state, float dt = 0.01f)
    {
        float elapsed = 0.0f;
        for (int i = 0; i < 500 && logo->GetState() != state; ++i, elapsed += dt)
            logo->Update(dt);
        EXPECT_EQ(logo->GetState(), state);
        return elapsed;
    }

    // Seconds of updates of dt until the sparkle of a cycle is started (at most ten seconds).
    float runUntilSparkle(float dt = 0.01f)
    {
        float elapsed = 0.0f;
        for (int i = 0; i < 1000 && !logo->IsSparkleShown(); ++i, elapsed += dt)
            logo->Update(dt);
        EXPECT_TRUE(logo->IsSparkleShown());
        return elapsed;
    }

    // The offset of grid vertex (col, row) from its rest position.
    FPoint offsetOf(int col, int row) const
    {
        const Vertex2D& vertex = logo->GetFlowerGrid().getBuffer().vertices[std::size_t(col + row * 5)];
        return FPoint(vertex.x - 4.0f * static_cast<float>(col), vertex.y - 4.0f * static_cast<float>(row));
    }

    std::string firstQuadColour()
    {
        device.clearCalls();
        logo->Draw();
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "DrawQuad")
                return call.args[4];
        return "";
    }

    Render::Texture* logoTexture = nullptr;
    std::unique_ptr<ShopLogo> logo;
};

TEST_F(ShopLogoTest, ShowsByZoomingInThenRipplesTheFlowerFromItsFirstOffsets)
{
    EXPECT_TRUE(logo->IsHidden());
    EXPECT_EQ(firstQuadColour(), "");
    logo->Show();
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            EXPECT_FLOAT_EQ(offsetOf(col, row).x, 1.0f) << col << " " << row;
            EXPECT_FLOAT_EQ(offsetOf(col, row).y, 0.0f) << col << " " << row;
        }
    // A quarter second of fading in, then half a second of the flower popping in.
    EXPECT_NEAR(runUntilState(ShopLogo::Running), 0.75f, 0.03f);

    for (int i = 0; i < 100; ++i)
        logo->Update(0.01f);
    // The bottom row and the left column stay where Show put them (the ripple is 0 there); the
    // others move.
    EXPECT_FLOAT_EQ(offsetOf(0, 3).x, 1.0f);
    EXPECT_FLOAT_EQ(offsetOf(4, 0).y, 0.0f);
    EXPECT_GT(std::fabs(offsetOf(4, 4).x - 1.0f) + std::fabs(offsetOf(4, 4).y), 0.01f);
}

TEST_F(ShopLogoTest, SparklesAtHalfTheShineThenRestsForTimeBegin)
{
    logo->Show();
    runUntilState(ShopLogo::Running);
    EXPECT_NEAR(runUntilSparkle(), 0.5f / 0.3f, 0.02f);
    ASSERT_NE(logo->GetLastSparkle(), nullptr);
    EXPECT_TRUE(logo->GetEffects().IsAlive(logo->GetLastSparkle()));
    EXPECT_EQ(logo->GetLastSparkle()->name, "BlicStar");
    EXPECT_FLOAT_EQ(logo->GetLastSparkle()->x, 33.0f);
    EXPECT_FLOAT_EQ(logo->GetLastSparkle()->y, 44.0f);
    // The shine runs on to 0.7, rests 2 s ("TimeBegin") and sparkles again at 0.5.
    float next = 0.0f;
    while (logo->IsSparkleShown() && next < 10.0f) {
        logo->Update(0.01f);
        next += 0.01f;
    }
    next += runUntilSparkle();
    EXPECT_NEAR(next, 0.2f / 0.3f + 2.0f + 0.5f / 0.3f, 0.05f);
    EXPECT_EQ(logo->GetEffects().size(), 2u);
}

TEST_F(ShopLogoTest, WithoutBlicEffectItShinesButNeverSparkles)
{
    load("<MenuLogo><Logo tex='logo_t'/></MenuLogo>");
    logo->Show();
    runUntilState(ShopLogo::Running);
    for (int i = 0; i < 500; ++i)
        logo->Update(0.01f);
    EXPECT_EQ(logo->GetEffects().size(), 0u);
    EXPECT_EQ(logo->GetLastSparkle(), nullptr);
    device.clearCalls();
    logo->Draw();
    EXPECT_FALSE(device.calls().empty());
}

TEST_F(ShopLogoTest, HideWhileAppearingFadesOutFromFull)
{
    logo->Show();
    logo->Update(0.1f);
    EXPECT_NEAR(logo->GetFade(), 0.4f, 1e-5f);
    logo->Hide();
    EXPECT_FLOAT_EQ(logo->GetFade(), 1.0f);
    EXPECT_EQ(firstQuadColour(), "0xFFFFFFFF");
    logo->Update(0.1f);
    EXPECT_NEAR(logo->GetFade(), 0.6f, 1e-5f);
    EXPECT_EQ(firstQuadColour().substr(0, 4), "0x99");
    EXPECT_NEAR(runUntilState(ShopLogo::Hidden), 0.16f, 0.02f);
    EXPECT_EQ(firstQuadColour(), "");

    logo->Show();
    logo->HideNow();
    EXPECT_TRUE(logo->IsHidden());
}

TEST(ShineSweep, TheBandLightsOnlyInsideItsEdges)
{
    struct Case
    {
        float progress;
        float f;
        int alpha;
    };
    // Sharpness 10: the band value is 10 · progress − 5 · f.
    const Case cases[] = {
        {0.0f, 0.0f, 0},     // band 0
        {0.1f, 0.0f, 0},     // band 1
        {0.05f, 0.0f, 150},  // band 0.5: the peak
        {0.3f, 0.4f, 0},     // band 1 inside the picture
        {0.2f, 0.2f, 0},     // band 1
        {0.025f, 0.0f, 106}, // band 0.25: 150 · sin(π/4), truncated
        {0.6f, 1.0f, 0},     // band 1 at the right edge: the band has left
        {0.0f, 0.5f, 0},     // before the band arrives
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShineSweepEdgeAlpha(10.0f, c.progress, c.f, 150), c.alpha) << c.progress << " " << c.f;
}

TEST_F(ShopLogoTest, TheShineSweepDrawsAdditiveStripsThenRestoresAlphaBlending)
{
    device.clearCalls();
    DrawShineSweep(logoTexture, 4, 10.0f, 0.05f, 150);
    std::vector<const Render::RecordedCall*> quads;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "DrawQuadUV4")
            quads.push_back(&call);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(device.calls().front().text(), "BindTexture(logo_t, 0, 514)");
    EXPECT_EQ(device.calls()[1].text(), "SetBlendMode(2)");
    EXPECT_EQ(device.calls().back().text(), "SetBlendMode(0)");
    // Band 0.5 at the left edge (full light); from the next edge on (f = 0.25: band −0.75) dark.
    EXPECT_EQ(quads[0]->args[4], "0x96FFFFFF");
    EXPECT_EQ(quads[0]->args[5], "0x00FFFFFF");
    EXPECT_EQ(quads[3]->args[5], "0x00FFFFFF");
}

} // namespace
