// One frame of each of the game's big scenes (the showcase level, the hall, the garden) on the
// OpenGL device, drawn twice with the same state: once with the device's draw joining off (every
// draw goes to GL alone, every state call is applied) and once with it on (consecutive draws under
// one state are one GL draw, a state set again to its value changes nothing). What a player sees
// must not depend on how the draws were joined: the read-backs agree within the blend's
// rounding, and the joined frame takes far fewer GL draws (its pictures drawn from the atlas's
// shared pages).
//
// The scenes load the demo data into the program's resource tables and keep one device for the
// process, so these cases run in a process of their own (the test list's SceneFramesReadBack
// entry runs them; the grouped runs leave out every suite named "...InOwnProcess").
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/EffectsLibrary.h"
#include "Estate/DataFolderTextures.h"
#include "Estate/SceneTextures.h"
#include "Garden/Garden.h"
#include "Hall/Hall.h"
#include "Levels/ISpyCustomer.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/ShowcaseStart.h"
#include "Platform/LocalTime.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Support/GLTestSupport.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kReadBackWidth = 800;
constexpr int kReadBackHeight = 600;
constexpr float kReadBackStep = 1.0f / 60.0f;
// Two draws of one picture over another round the same way whatever joins them; a channel may
// still differ by the blend's rounding.
constexpr int kChannelTolerance = 2;

// The scenes' wall clocks show the time of day: one fixed moment, so that a second passing between
// two draws of a frame moves no hand.
Platform::LocalTime fixedMoment()
{
    Platform::LocalTime moment;
    moment.year = 2026;
    moment.hour = 10;
    moment.minute = 8;
    moment.second = 30;
    return moment;
}

// The process's offscreen window and device, made current by each test for its own time.
struct ReadBackScreen
{
    ReadBackScreen()
    {
        Render::setLogicalScreenSize(kReadBackWidth, kReadBackHeight);
        gltest::openDevice(window, device, "scene read-back test", kReadBackWidth, kReadBackHeight, true);
    }
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> device;
};

ReadBackScreen& readBackScreen()
{
    // Kept to the process's end: the resource tables hold textures of this device.
    static auto* made = new ReadBackScreen();
    return *made;
}

// Pictures by their paths in the data folder, uploaded when first asked for. One set for the
// process, as the device: the scenes share objects (the quests' items) that keep the pictures they
// were given.
DataFolderTextures& dataFolderTextures()
{
    static auto* made = new DataFolderTextures();
    return *made;
}

struct DrawnFrame
{
    std::vector<std::uint32_t> pixels;
    int drawCalls = 0;
};

class SceneFramesReadBackInOwnProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedFolder = std::filesystem::current_path();
        std::filesystem::current_path(QD_TEST_DATA_DIR);
        if (!readBackScreen().device || !readBackScreen().device->IsInitialised())
            GTEST_SKIP() << "no OpenGL device";
        gl = readBackScreen().device.get();
        savedDevice = Render::device;
        Render::device = gl;
        Platform::setLocalTimeSource(fixedMoment);
    }
    void TearDown() override
    {
        if (gl)
        {
            gl->SetDrawJoining(true);
            Render::device = savedDevice;
        }
        Platform::setLocalTimeSource(nullptr);
        std::filesystem::current_path(savedFolder);
    }

    DrawnFrame drawFrame(const std::function<void()>& scene, bool joined)
    {
        gl->SetDrawJoining(joined);
        gltest::beginFrame(*gl);
        gl->Begin2D();
        scene();
        gl->End2D();
        DrawnFrame frame;
        frame.drawCalls = gl->GetDrawCallCount();
        gl->EndFrame();
        frame.pixels = gl->ReadPixels(0, 0, kReadBackWidth, kReadBackHeight);
        return frame;
    }

    // The scene's frame drawn separately, joined, then separately again. Where the two separate
    // draws agree, the joined one has their pixels; a few pixels may move from draw to draw (the
    // showcase's desk animates a little as it draws), and only those are left out. Joined, the
    // frame takes a third of the GL draws at most.
    void expectSamePixelsJoined(const std::function<void()>& scene)
    {
        const DrawnFrame separate = drawFrame(scene, false);
        const DrawnFrame joined = drawFrame(scene, true);
        const DrawnFrame again = drawFrame(scene, false);
        ASSERT_EQ(separate.pixels.size(), joined.pixels.size());
        ASSERT_EQ(separate.pixels.size(), again.pixels.size());
        int differing = 0, moving = 0, lit = 0;
        std::string first;
        for (std::size_t i = 0; i < joined.pixels.size(); ++i) {
            lit += joined.pixels[i] != gltest::colours::BLACK ? 1 : 0;
            if (!withinRounding(separate.pixels[i], again.pixels[i])) {
                ++moving;
                continue;
            }
            if (!withinRounding(separate.pixels[i], joined.pixels[i]) && differing++ == 0)
                first = "pixel " + std::to_string(i % kReadBackWidth) + "," + std::to_string(i / kReadBackWidth);
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
        EXPECT_LT(moving, kReadBackWidth * kReadBackHeight / 100) << "the scene should draw the same frame twice";
        EXPECT_GT(lit, kReadBackWidth * kReadBackHeight / 2) << "the scene should fill most of the frame";
        // Most of a scene's pictures share the atlas's pages when joined: the draws are far fewer.
        EXPECT_LE(joined.drawCalls * 3, separate.drawCalls)
            << joined.drawCalls << " draws joined, " << separate.drawCalls << " separate";
    }

    // The scene run `frames` frames of 1/60 s, each drawn as the game draws it, then its next frame
    // compared joined and not: the hall and the garden are read back the same way.
    template <typename Scene>
    void expectSameSceneJoinedAfter(Scene& scene, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            scene.Update(kReadBackStep);
            scene.Draw();
        }
        expectSamePixelsJoined([&] { scene.Draw(); });
    }

    static bool withinRounding(std::uint32_t a, std::uint32_t b)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = int((a >> shift) & 0xFFu), cb = int((b >> shift) & 0xFFu);
            if (std::abs(ca - cb) > kChannelTolerance)
                return false;
        }
        return true;
    }

    Render::RenderDeviceImpl* gl = nullptr;
    Render::RenderDeviceInterface* savedDevice = nullptr;
    std::filesystem::path savedFolder;
};

} // namespace

TEST_F(SceneFramesReadBackInOwnProcess, TheHallLooksTheSameWithItsDrawsJoined)
{
    setSceneTextureSource(&dataFolderTextures());
    gameInfo.SetGardenProgress(std::string(20, '2'));
    gameInfo.SetShowHistory("FirstQuest");
    {
        Hall hall("Hall");
        expectSameSceneJoinedAfter(hall, 30);
    }
    setSceneTextureSource(nullptr);
}

TEST_F(SceneFramesReadBackInOwnProcess, TheGardenWithFireworksLooksTheSameWithItsDrawsJoined)
{
    setSceneTextureSource(&dataFolderTextures());
    EffectsLibrary::Load("effects/garden.xml", "Common");
    gameInfo.setLocalString("GardenGardenProgress", std::string(14, '2'));
    math::srand(20261215);
    {
        Garden garden("Garden");
        garden.AcceptMessage(Message("FirstTimeLoad"));
        garden.AcceptMessage(Message("StartSalute"));
        expectSameSceneJoinedAfter(garden, 90);
    }
    setSceneTextureSource(nullptr);
}

TEST_F(SceneFramesReadBackInOwnProcess, TheShowcaseLevelLooksTheSameWithItsDrawsJoined)
{
    ISpyField field;
    showcase::prepareField(field);
    ISpyLevelInfo info;
    // Three customers at the desk, with their speech bubbles and cords.
    showcase::startWithThreeCustomers(field, info);
    for (int frame = 0; frame < 300; ++frame)
        field.Update(kReadBackStep);
    expectSamePixelsJoined([&] {
        field.DrawScene();
        field.DrawFlying();
        field.DrawDesk();
        field.DrawFound();
    });
    levelState = LevelIdle;
}
