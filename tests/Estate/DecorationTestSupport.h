#pragma once
// What the tests of the decoration kinds share: the scene-object fixture with the effects the kinds
// start (all endless, so a test sees which are alive), and the recorded quads read back with their
// bound picture, their corners in scene units and their corner alphas.
#include "Effects/ParticleEffect.h"
#include "Garden/Support/SceneTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace decorationtest {

constexpr const char* kDecorationEffects =
    "<Effects version=\"2\">"
    "<Effect name=\"MonolitFall\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"BuildFontanStatue\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"Pergola\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"Flamingo\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"RoadBuild\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"FrontBuild\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"FrontBuildWhite\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"WallPath\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"HallRain\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "</Effects>";

// One drawn quad: the bound picture, bottom-left and top-right corners moved by the world
// translations in force, and the alpha bytes of its four corners.
struct Quad
{
    std::string picture;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    unsigned alpha[4] = {0, 0, 0, 0};
    float u2 = 0.0f;
    float v2 = 0.0f;
};

inline std::vector<Quad> drawnQuads(const Render::RecordingDevice& device)
{
    std::vector<Quad> quads;
    scenetest::walkDrawing(device, [&](const Render::RecordedCall& call, const std::string& bound, const std::string&,
                                       const std::pair<float, float>& offset) {
        if (call.name != "DrawQuad" && call.name != "DrawQuadUV4")
            return;
        Quad quad;
        quad.picture = bound;
        std::sscanf(call.args[0].c_str(), "%f %f", &quad.x0, &quad.y0);
        std::sscanf(call.args[3].c_str(), "%f %f", &quad.x1, &quad.y1);
        quad.x0 += offset.first;
        quad.x1 += offset.first;
        quad.y0 += offset.second;
        quad.y1 += offset.second;
        for (std::size_t i = 0; i < 4; ++i)
            quad.alpha[i] = static_cast<unsigned>(std::stoul(call.args[4 + i], nullptr, 16) >> 24);
        // DrawQuad: u1 u2 v1 v2; DrawQuadUV4: (u, v) per corner, the top-right last.
        const bool perCorner = call.name == "DrawQuadUV4";
        quad.u2 = std::stof(call.args[perCorner ? 14 : 9]);
        quad.v2 = std::stof(call.args[perCorner ? 15 : 11]);
        quads.push_back(quad);
    });
    return quads;
}

// The names of the live effects of a container, given the handles a kind keeps.
inline bool alive(EffectsContainer& effects, ParticleEffect* effect, const std::string& name)
{
    return effect && effects.IsAlive(effect) && effect->name == name;
}

class DecorationTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        filetest::writeFile("decoration_fx.xml", kDecorationEffects);
        ASSERT_TRUE(EffectsLibrary::Load("decoration_fx.xml", "Common"));
        // A 40 × 30 picture, opaque everywhere.
        textures.add("pic", 40, 30, [](int, int) { return true; });
    }

    // Steps of dt until `seconds` have passed.
    static void run(GardenObject& object, float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            object.Update(dt);
    }
};

} // namespace decorationtest
