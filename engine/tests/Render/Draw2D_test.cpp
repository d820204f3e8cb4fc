// The colour stack and the 2-D drawing functions on a real OpenGL device, checked on screen.
#include "Support/TextureTestSupport.h"

#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"

using texturetest::GLTextureTest;
using texturetest::writeSolidPicture;

namespace {

// The stack is process-wide: every test leaves it as it found it.
class Draw2DTest : public GLTextureTest
{
protected:
    // The base fixture goes first because the texture is uploaded to its device, and the filter is
    // set before that upload. The closing assertion stops a test whose starting colour would
    // already be tinted by entries left on the shared stack.
    void SetUp() override
    {
        GLTextureTest::SetUp();
        writeSolidPicture("white.png", 64, 32, 0xFFFFFF);
        white = std::make_unique<Render::Texture>("white.png");
        white->setFilter(0);
        white->Upload(true);
        ASSERT_TRUE(Render::colorStackEmpty());
    }
    void TearDown() override
    {
        // Drains whatever a failed test left behind, so the next SetUp finds the stack empty. The
        // picture is released before the base fixture is torn down.
        while (!Render::colorStackEmpty())
            Render::EndColor();
        white->Release();
        white.reset();
        GLTextureTest::TearDown();
    }

    // The white picture at (0, 0) in the current colour; the pixel in its middle.
    std::uint32_t drawWhite()
    {
        beginFrame();
        white->Draw(0, 0);
        return rgb(10, 10);
    }

    std::unique_ptr<Render::Texture> white;
};

} // namespace

// Each case is checked in three places: the top of the stack, the colour handed to the device and
// the pixel on screen. A wrong product and a product that never reaches the device therefore fail
// on different lines.
TEST_F(Draw2DTest, ColourStackMultipliesNestedColoursAndAlphas)
{
    struct Case
    {
        const char* name;
        std::function<void()> push;
        std::uint32_t expected;   // white over black
        Color top;
    };
    // The expected values follow from products scaled by 255. Half alpha is 0.5 × 255 = 127.5,
    // rounded to 128, or 0x80. Grey twice is 128 × 128 / 255 = 64.25, which gives 64, or 0x40. The
    // tinted case keeps red at 255 and lets alpha 128 blend it over black to 0x80.
    const std::vector<Case> cases = {
        {"half alpha rounds up", [] { Render::BeginAlpha(0.5f); }, 0x808080, Color(255, 255, 255, 128)},
        {"alpha above 1 is clamped, not wrapped", [] { Render::BeginAlpha(1.2f); }, 0xFFFFFF, Color(255, 255, 255, 255)},
        {"negative alpha is clamped", [] { Render::BeginAlpha(-0.5f); }, 0x000000, Color(255, 255, 255, 0)},
        {"colour on an empty stack is the colour",
         [] { Render::BeginColor(Color(255, 0, 128, 255)); }, 0xFF0080, Color(255, 0, 128, 255)},
        {"grey twice is a quarter",
         [] {
             Render::BeginColor(Color(128, 128, 128, 255));
             Render::BeginColor(Color(128, 128, 128, 255));
         },
         0x404040, Color(64, 64, 64, 255)},
        {"alpha inside a tint",
         [] {
             Render::BeginColor(Color(255, 0, 0, 255));
             Render::BeginAlpha(0.5f);
         },
         0x800000, Color(255, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push();
        EXPECT_EQ(Render::currentStackColor(), c.top);
        EXPECT_EQ(gl->GetColorARGB(), c.top.toARGB());
        EXPECT_EQ(drawWhite(), c.expected);
        // EndAlpha also pops entries pushed by BeginColor, just as TearDown pops alphas with
        // EndColor: both kinds share one stack. Once it is empty the device must be back at opaque
        // white, or the next case would start tinted.
        while (!Render::colorStackEmpty())
            Render::EndAlpha();
        EXPECT_EQ(gl->GetColorARGB(), 0xFFFFFFFFu);
    }
}

TEST_F(Draw2DTest, EndOnAnEmptyStackRestoresOpaqueWhite)
{
    // A colour other than white is put on the device first, so the check below can only pass if
    // EndColor really writes white when there is nothing to pop.
    gl->SetColorARGB(0x80102030u);
    Render::EndColor();
    EXPECT_TRUE(Render::colorStackEmpty());
    EXPECT_EQ(gl->GetColorARGB(), 0xFFFFFFFFu);

    Render::BeginAlpha(0.25f);
    Render::BeginAlpha(0.5f);
    Render::EndAlpha();
    // Popping the inner alpha must bring back the outer one alone: 0.25 × 255 = 63.75, rounded to
    // 64. The nested product would have been about 32.
    EXPECT_EQ(gl->GetColorARGB(), Color(255, 255, 255, 64).toARGB());
}

// At alpha 0 nothing reaches the device; coloured quads still go, with their alphas multiplied.
TEST_F(Draw2DTest, ZeroAlphaSkipsRectanglesButNotColouredQuads)
{
    Render::BeginAlpha(0.0f);
    const std::vector<std::function<void()>> draws = {
        [] { Render::DrawRect(IRect(0, 0, 10, 10)); },
        [] { Render::DrawRectXYWH(0, 0, 10, 10, 0, 1, 0, 1); },
        [] { Render::DrawRectUV(IRect(0, 0, 10, 10), 0, 1, 0, 1); },
        [] { Render::DrawRectPart(IRect(0, 0, 10, 10), 1, 1); },
        [] { Render::DrawRectPartF(0, 0, 10, 10, 1, 1); },
        [] { Render::DrawFRect(FRect(0, 10, 0, 10), FRect(0, 1, 0, 1)); },
        [] { Render::DrawRectF(0, 0, 10, 10); },
        [] { Render::DrawRectFUV(0, 0, 10, 10, FRect(0, 1, 0, 1)); },
        [] { Render::DrawRectTurned(IRect(0, 0, 10, 10), 1); },
        [] { Render::DrawQuad(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                              math::Vector3(10, 10, 0), 0, 1, 0, 1); },
    };
    beginFrame();
    white->Bind(0, 0);
    // Counted after the bind, so only the draws that follow can change the difference.
    const int before = gl->GetDrawCallCount();
    for (const auto& draw : draws)
        draw();
    // Quads may still be waiting in the batch. Without the flush a rectangle that was wrongly
    // accepted would not show in the count yet.
    gl->FlushBatch();
    EXPECT_EQ(gl->GetDrawCallCount(), before);

    Render::DrawQuadColored(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                            math::Vector3(10, 10, 0), Color(), Color(), Color(), Color(), 0, 1, 0, 1);
    gl->FlushBatch();
    EXPECT_EQ(gl->GetDrawCallCount(), before + 1);
    // Black here together with the extra draw call shows that the quad was sent and came out
    // transparent, rather than being skipped like the others.
    EXPECT_EQ(rgb(5, 5), 0u);
    Render::EndAlpha();
}

TEST_F(Draw2DTest, TurnCountsOutsideZeroToThreeDrawNothing)
{
    // Taken modulo four, these counts would become the valid turns 3, 0 and 3 and paint the corner
    // white, so a black pixel proves that they are rejected and not wrapped.
    for (int turns : {-1, 4, 7}) {
        beginFrame();
        white->Bind(0, 0);
        Render::DrawRectTurned(IRect(0, 0, 10, 10), turns);
        Render::DrawRectTurnedF(0, 0, 10, 10, turns);
        white->DrawTurned(IPoint(0, 0), turns);
        EXPECT_EQ(rgb(5, 5), 0u) << turns;
    }
}

TEST_F(Draw2DTest, ColouredQuadTakesTheStackTopNotTheDeviceColour)
{
    Render::BeginColor(Color(255, 0, 255, 255));
    gl->SetColorARGB(0xFF000000u);   // a direct device call does not change what the stack multiplies
    beginFrame();
    white->Bind(0, 0);
    Render::DrawQuadColored(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                            math::Vector3(10, 10, 0), Color(128, 255, 255, 255), Color(128, 255, 255, 255),
                            Color(128, 255, 255, 255), Color(128, 255, 255, 255), 0, 1, 0, 1);
    // Vertex (128, 255, 255) times stack top (255, 0, 255) gives (128, 0, 255). Had the black
    // device colour been used, the pixel would be black.
    EXPECT_EQ(rgb(5, 5), 0x8000FFu);
    Render::EndColor();
}

TEST_F(Draw2DTest, LinesAndFramesLightThePixelsTheyName)
{
    beginFrame();
    white->Bind(0, 0);
    Render::DrawFrame(IRect(10, 20, 30, 15));   // pixels 10..39 × 20..34
    // One point on each side of the frame, then the hollow inside, then the pixels just beyond
    // three of the sides. The last lit row is 20 + 15 - 1 = 34 and the last lit column 10 + 30 - 1
    // = 39.
    EXPECT_EQ(rgb(25, 20), 0xFFFFFFu);
    EXPECT_EQ(rgb(25, 34), 0xFFFFFFu);
    EXPECT_EQ(rgb(10, 27), 0xFFFFFFu);
    EXPECT_EQ(rgb(39, 27), 0xFFFFFFu);
    EXPECT_EQ(rgb(25, 27), 0u);
    EXPECT_EQ(rgb(25, 19), 0u);
    EXPECT_EQ(rgb(25, 35), 0u);
    EXPECT_EQ(rgb(40, 27), 0u);
}

TEST_F(Draw2DTest, RevealShowsTheUncoveredPartAndFadesAcrossTheEdge)
{
    struct Case
    {
        const char* name;
        void (*reveal)(Render::Texture*, FPoint, float, float);
        float progress;
        // Brightness (red byte) along the reveal direction at 0..63 (x) or 0..31 (y).
        bool vertical;
        bool fromFar;   // revealed from the right / top
    };
    const std::vector<Case> cases = {
        {"left to right", Render::DrawTextureRevealLeftToRight, 0.25f, false, false},
        {"right to left", Render::DrawTextureRevealRightToLeft, 0.25f, false, true},
        {"bottom to top", Render::DrawTextureRevealBottomToTop, 0.25f, true, false},
        {"top to bottom", Render::DrawTextureRevealTopToBottom, 0.25f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int length = c.vertical ? 32 : 64;
        // Matches the progress of 0.25 in every case: 16 of 64 pixels horizontally, 8 of 32
        // vertically.
        const int shown = length / 4;
        // Measures from the side where the reveal starts, so one set of checks serves all four
        // directions. The 10 is the picture's position on screen: revealed from the right, at(0)
        // reads x = 10 + 63 = 73.
        auto at = [&](int along) {
            const int pos = c.fromFar ? length - 1 - along : along;
            return (c.vertical ? rgb(20, 10 + pos) : rgb(10 + pos, 20)) >> 16;
        };
        beginFrame();
        c.reveal(white.get(), FPoint(10.0f, 10.0f), c.progress, 8.0f);
        EXPECT_EQ(at(0), 0xFFu);
        EXPECT_EQ(at(shown - 1), 0xFFu);
        EXPECT_GT(at(shown + 1), at(shown + 6));   // fading across the 8-unit strip
        EXPECT_GT(at(shown + 1), 0u);
        EXPECT_LT(at(shown + 6), 0xFFu);
        // The strip begins where the fully shown part ends and is 8 units wide, so 9 pixels on
        // lies past it. For the horizontal cases that is pixel 25, after 16 shown and 8 fading.
        EXPECT_EQ(at(shown + 9), 0u);

        // Whole picture, no strip; nothing at all.
        beginFrame();
        // Progress outside 0 to 1 acts as the nearer end. At -1 even the first pixel stays dark,
        // so the fading strip is not drawn on its own either.
        c.reveal(white.get(), FPoint(10.0f, 10.0f), 1.5f, 8.0f);
        EXPECT_EQ(at(length - 1), 0xFFu);
        beginFrame();
        c.reveal(white.get(), FPoint(10.0f, 10.0f), -1.0f, 8.0f);
        EXPECT_EQ(at(0), 0u);
    }
}

TEST_F(Draw2DTest, WaveGlowsInABandAndRestoresAlphaBlending)
{
    // Phase 0: every vertex has alpha 0, nothing shows.
    beginFrame();
    Render::DrawTextureWave(white.get(), 8, 4, 5.0f, 0.0f, 150, Color(255, 0, 0, 255), false);
    EXPECT_EQ(rgb(5, 5), 0u);
    // The blend mode is checked after an invisible wave as well as a visible one, because later
    // draws depend on alpha blending being back in both cases.
    EXPECT_EQ(gl->GetBlendMode(), Render::BLEND_ALPHA);

    // Halfway through the band, the bottom-left glows red, the top-right is still dark.
    beginFrame();
    Render::DrawTextureWave(white.get(), 8, 4, 5.0f, 0.2f, 150, Color(255, 0, 0, 255), false);
    EXPECT_GT(rgb(1, 1) >> 16, 0u);
    // The mask keeps green and blue, which must stay zero for a pure red glow.
    EXPECT_EQ(rgb(1, 1) & 0xFFFFu, 0u);
    EXPECT_EQ(rgb(62, 30), 0u);
    EXPECT_EQ(gl->GetBlendMode(), Render::BLEND_ALPHA);
}
