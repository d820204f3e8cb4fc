/*
 * Keeps a second record beside the base device's own: each quad call is stored with the texture
 * bound at that moment and its corners moved by the current world matrix, then passed on
 * unchanged. Tests draw an object, pick its quads out by texture id and compare edges or v
 * coordinates. The fixture owns the device and the cursor and hands out plain pointers to them, so
 * both stay reachable from global state while a test runs. Clearing the record between two
 * drawings separates their quads.
 */
#pragma once
// The plants', the swing's and the lights' tests share a recording device that also keeps every
// quad's corners in scene units (the world transform applied: rotations, scales and mirrors), and a
// cursor whose looks they read.
#include "Core/Screens/Cursor.h"
#include "GUI/Widget.h"
#include "Render/Recording/RecordingDevice.h"
#include "Estate/DecorationTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace planttest {

struct PlacedQuad
{
    std::string picture;
    math::Vector3 corners[4];   // bottom-left, bottom-right, top-left, top-right
    float v1 = 0.0f;
    float v2 = 0.0f;

    // The edges are searched over all four corners, because a mirror or a rotation can put any
    // corner outermost. A quad from x 0 to 10 mirrored by a scale of -1 has its "right" corners at
    // -10, and left() still gives -10.
    float left() const { return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    float right() const { return std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    float bottom() const { return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
    float top() const { return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
};

class PlacingDevice : public Render::RecordingDevice
{
public:
    PlacingDevice() : Render::RecordingDevice(800, 600, 800, 600, true) {}

    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        // Later quads take their name from here, so a quad drawn after a null texture is filed
        // under "none".
        bound = texture ? texture->id : "none";
        Render::RecordingDevice::BindTexture(texture, stage, mode);
    }

    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1,
                  float v2) override
    {
        place(p0, p1, p2, p3, v1, v2);
        Render::RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }

    void DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0, float v0,
                     float u1, float v1, float u2, float v2, float u3, float v3) override
    {
        // Only the first and the last point's v are kept, standing for the v1 and v2 of a plain
        // quad.
        place(p0, p1, p2, p3, v0, v3);
        Render::RecordingDevice::DrawQuadUV4(p0, p1, p2, p3, c0, c1, c2, c3, u0, v0, u1, v1, u2, v2, u3, v3);
    }

    std::vector<PlacedQuad> of(const std::string& picture) const
    {
        std::vector<PlacedQuad> found;
        for (const PlacedQuad& quad : placed)
            if (quad.picture == picture)
                found.push_back(quad);
        return found;
    }

    std::vector<PlacedQuad> placed;
    std::string bound = "none";

private:
    void place(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
               float bottomV, float topV)
    {
        // Read at the draw call, so a later change of the matrix does not move quads already
        // recorded.
        const math::Matrix4 world = GetWorldMatrix();
        PlacedQuad quad;
        quad.picture = bound;
        const math::Vector3* points[4] = {&p0, &p1, &p2, &p3};
        for (int i = 0; i < 4; ++i)
            quad.corners[i] = points[i]->TransformCoord(world);
        quad.v1 = bottomV;
        quad.v2 = topV;
        placed.push_back(quad);
    }
};

// The decoration fixture drawing on the placing device, with the lanterns' effects and a cursor.
class PlantTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        // Set after the base set-up, so that whatever device it may install does not replace this
        // one.
        Render::device = &placing;
        filetest::writeFile("lantern_fx.xml", "<Effects version=\"2\">"
                                              "<Effect name=\"LanternLight\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                              "<Effect name=\"LanternRays\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                              "</Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("lantern_fx.xml", "Common"));
        GUI::Widget::setCursor(&cursor);
    }

    void TearDown() override
    {
        // The cursor is a member of the fixture and dies with it, so the widgets must let go of
        // its address first.
        GUI::Widget::setCursor(nullptr);
        DecorationTest::TearDown();
    }

    void freshPlacing()
    {
        placing.UnbindCurrentTexture();
        // The name is reset by hand as well, so a quad drawn before the next bind is not filed
        // under the previous drawing's texture.
        placing.bound = "none";
        placing.placed.clear();
    }

    PlacingDevice placing;
    Core::Cursor cursor;
};

} // namespace planttest
