#pragma once
// Skeletal animation tests: descriptions written as text, a recording render device, an effects
// library with an endless effect for particle items, and pictures declared under ids.
#include "Anim/Skeletal/Skeleton.h"
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/GlobalStateCheck.h"
#include "Support/WidgetTestSupport.h"
#include "Xml/ReadOnlyDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace skeletontest {

// A recording device that also keeps where each drawn quad lands (its corners through the world
// transform, rounded) and the alpha it was drawn with.
class PlacingDevice : public Render::RecordingDevice
{
public:
    struct Quad
    {
        IPoint corners[4];
        int alpha = 255;
    };

    using Render::RecordingDevice::RecordingDevice;
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1,
                  float v2) override
    {
        Quad quad;
        const math::Vector3* points[4] = {&p0, &p1, &p2, &p3};
        for (int i = 0; i < 4; ++i)
        {
            const math::Vector3 at = points[i]->TransformCoord(GetWorldMatrix());
            quad.corners[i] = IPoint(int(std::lround(at.x)), int(std::lround(at.y)));
        }
        quad.alpha = int(c0 >> 24);
        quads.push_back(quad);
        Render::RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }

    std::vector<Quad> quads;
};

// "step" keys of one channel: {{value, time}, ...}.
inline std::string steps(const char* valueName, std::initializer_list<std::pair<float, float>> keys)
{
    std::string text;
    for (const auto& key : keys)
        text += "<step " + std::string(valueName) + "='" + std::to_string(key.first) + "' time='"
                + std::to_string(key.second) + "'/>";
    return text;
}

// A "texture" channel: {{item, seconds}, ...}.
inline std::string events(std::initializer_list<std::pair<const char*, float>> list)
{
    std::string text = "<texture>";
    for (const auto& event : list)
        text += "<step name='" + std::string(event.first) + "' time='" + std::to_string(event.second) + "'/>";
    return text + "</texture>";
}

// A body at (100, 50) turning about (10, 0), carrying an arm at (20, 30) with a rest angle of 10
// degrees; the body has the items "plain" and "dark", the arm "hand" and the particle item
// "spark". Both are drawn, body first. animations: the "SkeletalAnimation" elements.
inline std::string figure(const std::string& animations, const std::string& drawOrder = "")
{
    return "<Figure><Skeleton>"
           "<Bone name='body' group='g'><position x='100' y='50'/>"
           "<attributes globalAngle='0' x='10' y='0' textureFirst='plain'/>"
           "<TextureChanger><texture name='plain' textureId='skel_plain' notProgrammble='true'/>"
           "<texture name='dark' textureId='skel_dark'/></TextureChanger>"
           "<Childs><Bone name='arm'><position x='20' y='30'/><attributes globalAngle='10' textureFirst='hand'/>"
           "<TextureChanger><texture name='hand' textureId='skel_hand'/><particle name='spark' particleId='Endless'/>"
           "</TextureChanger></Bone></Childs>"
           "</Bone></Skeleton><DrawOrder>"
           + (drawOrder.empty() ? "<Bone nameBone='body'/><Bone nameBone='arm' draw='true'/>" : drawOrder)
           + "</DrawOrder><SkeletalAnimations>" + animations + "</SkeletalAnimations></Figure>";
}

class SkeletonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDevice = Render::device;
        Render::device = &device;
        EffectsLibrary::Clear();
        filetest::writeFile("fx.xml", "<Effects version='2'><Effect name='Endless'>"
                                      "<ParticleSystem numOfParticles='4'/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
        widgettest::declareTexture("skel_plain", 8, 4);
        widgettest::declareTexture("skel_dark", 8, 4);
        widgettest::declareTexture("skel_hand", 4, 2);
    }
    void TearDown() override
    {
        EffectsLibrary::Clear();
        Render::device = savedDevice;
    }

    static std::unique_ptr<Skeleton> build(const std::string& text, int id = 1)
    {
        Xml::ReadOnlyDocument document;
        EXPECT_TRUE(document.parse(text, "figure.xml"));
        return std::make_unique<Skeleton>(document.root(), id);
    }

    // The effects of the test's particle items, once the derived fixture's members are gone too.
    globalstate::EffectsGoWithTheTest effects;
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    PlacingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* savedDevice = nullptr;
};

} // namespace skeletontest
