// The test figure walking a loop on the demo garden's path map, drawn on the OpenGL device with
// its placeholder frames (tools/demo/make-character-frames: a silhouette coloured by its drawn
// direction): on a straight stretch one silhouette shows in its direction's colour, at a corner the
// two directions' silhouettes are cross-faded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include <rapidxml.hpp>

#include "Characters/PathMap.h"
#include "Characters/StreamingCharacterAnimation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/WalkingFigure.h"

namespace {

struct Rgb
{
    float r, g, b;
};

// The frames' colours by drawn direction (0 to 4).
const Rgb kDirectionColours[] = {{230, 40, 40}, {40, 200, 40}, {40, 60, 230}, {230, 210, 40}, {210, 40, 210}};

int drawnDirection(int direction) { return direction > 4 ? 8 - direction : direction; }

constexpr float kPi = 3.14159f;
float easeIn(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float easeOut(float x) { return std::sin(x * kPi / 2.0f); }

// The colour a cross-fade at w shows over black: the old silhouette, then the new one over it.
Rgb crossFade(const Rgb& from, const Rgb& to, float w)
{
    const float a1 = std::round((1.0f - easeIn(easeIn(w))) * 255.0f) / 255.0f;
    const float a2 = std::round(easeOut(w) * 255.0f) / 255.0f;
    const auto mix = [&](float f, float t) { return t * a2 + f * a1 * (1.0f - a2); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

bool near(std::uint32_t pixel, const Rgb& want, float tolerance)
{
    const float have[] = {float((pixel >> 16) & 0xFF), float((pixel >> 8) & 0xFF), float(pixel & 0xFF)};
    return std::abs(have[0] - want.r) <= tolerance && std::abs(have[1] - want.g) <= tolerance &&
           std::abs(have[2] - want.b) <= tolerance;
}

// A looping streaming animation of the figure's frames.
std::shared_ptr<CharacterAnimation> figureAnimation(const std::string& name)
{
    const std::string path = (std::filesystem::path(QD_TEST_DATA_DIR) / "animations" / "testfigure" / name).string();
    std::string xml = "<animation id=\"" + name + "\" path=\"" + path + "\"/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    auto streaming = std::make_shared<Render::StreamingAnimation>(document.first_node());
    streaming->Upload();
    auto animation = std::make_shared<StreamingCharacterAnimation>(streaming);
    animation->Restart(false, false);
    return animation;
}

class CharacterWalkGL : public gltest::CurrentDeviceTest
{
protected:
    CharacterWalkGL() : CurrentDeviceTest("character walk test", 800, 600)
    {
        PathMap::ResetShared();
        std::filesystem::copy_file(std::filesystem::path(QD_TEST_DATA_DIR) / "Garden_PathMap.xml",
                                   folder.path() / "Garden_PathMap.xml");
    }
    ~CharacterWalkGL() override { PathMap::ResetShared(); }

    // Draws the figure's frame and reads the pixel at the body, 35 units above its feet.
    std::uint32_t drawAndReadBody(WalkingFigure& figure)
    {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        figure.Draw();
        return gl->ReadPixels(static_cast<int>(std::lround(figure.x)), static_cast<int>(std::lround(figure.y)) + 35, 1,
                              1)
            .at(0);
    }

    filetest::TempWorkingFolder folder;
};

} // namespace

TEST_F(CharacterWalkGL, AStraightStretchShowsOneSilhouetteACornerTwoCrossFaded)
{
    WalkingFigure figure;
    figure.MakeAnimations(figureAnimation);
    figure.SetPosition(IPoint(311, 300));
    // A loop between three of the garden's walking points.
    for (const IPoint& point : {IPoint(471, 308), IPoint(443, 141), IPoint(311, 300)})
        figure.AddWalkAction(point, -1, 1.0f);

    std::optional<std::uint32_t> straight, corner;
    Rgb straightColour {}, cornerColour {};
    std::string cornerWhat;
    int walkingFrames = 0;
    for (int frame = 0; frame < 60 * 30 && !figure.actions.empty() && !(straight && corner); ++frame) {
        figure.Update(1.0f / 60.0f);
        if (!figure.walking || figure.pathPoints.size() < 2)
            continue;
        ++walkingFrames;
        const float p = figure.segmentProgress;
        const float c = 0.055f * figure.pathPoints.front().rate;
        const int current = drawnDirection(figure.currentDirection);
        if (!straight && p > 0.3f && p < 0.7f && figure.pathPoints.front().length > 40.0f) {
            straightColour = kDirectionColours[current];
            straight = drawAndReadBody(figure);
            continue;
        }
        if (!corner && figure.nextDirection >= 0 && current != drawnDirection(figure.nextDirection) && p >= 1.0f - c) {
            const float w = (p - (1.0f - c)) / (2.0f * c);
            if (w < 0.2f)
                continue;
            cornerColour = crossFade(kDirectionColours[current], kDirectionColours[drawnDirection(figure.nextDirection)], w);
            cornerWhat = "from " + std::to_string(figure.currentDirection) + " to " +
                         std::to_string(figure.nextDirection) + " at w " + std::to_string(w);
            corner = drawAndReadBody(figure);
        }
    }
    ASSERT_GT(walkingFrames, 0);
    ASSERT_TRUE(straight.has_value()) << "no straight stretch found";
    ASSERT_TRUE(corner.has_value()) << "no corner between two colours found";
    EXPECT_TRUE(near(*straight, straightColour, 24.0f)) << std::hex << *straight;
    EXPECT_TRUE(near(*corner, cornerColour, 24.0f)) << std::hex << *corner << " " << cornerWhat;
    for (const Rgb& pure : kDirectionColours)
        EXPECT_FALSE(near(*corner, pure, 24.0f)) << "a corner shows no single silhouette: " << std::hex << *corner;
}
