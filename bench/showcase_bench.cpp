// The showcase level (every kind of scene object) as the game runs it, on llvmpipe at 800 × 600 in
// an offscreen window, each frame finished with glFinish so the GPU's work is inside it: the field's
// update of 1/60 s and its scene, flights, desk and found objects drawn. A scripted mouse sweep
// strokes every cloth and ribbon and the globe in turn, three customers wait at the desk with their
// thermometers on (the mouse's distance from their objects drives the gauges).
//
// BM_ShowcaseFrame reports the mean and the 99th percentile of the frame in milliseconds and the GL
// draw calls of a frame (mean and largest), beside the floor of each frame measured in the same run:
// the frame's own quads drawn again by bare GL in as few calls as the blends allow (FrameFloor.h).
// "mean_per_floor" and "p99_per_floor" say what the showcase costs over what its pixels need,
// whatever the machine. The goals: 16.7 ms at the 99th percentile, at most 1.3 times the floor.
#include "Core/App/EngineObjects.h"
#include "Core/App/InputState.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Levels/ISpyCustomer.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"
#include "SceneBenchSupport.h"
#include "Levels/ShowcaseStart.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 900;         // 15 s of game time
constexpr int kStrokeFrames = 24;    // one stroke across one object

struct ShowcaseScreen
{
    ShowcaseScreen()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QD_NO_MESSAGE_BOXES", "1", 0);
        // The level's history goes to a private user folder; the data folder is only read.
        char pattern[] = "/tmp/qd-showcase-bench-XXXXXX";
        if (const char* folder = mkdtemp(pattern))
        {
            userFolder = folder;
            setenv("XDG_DATA_HOME", folder, 1);
        }
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        Core::createEngineObjects();
        Render::setLogicalScreenSize(kWidth, kHeight);
        window = std::make_unique<Platform::NativeWindow>("showcase bench", kWidth, kHeight, false);
        device = std::make_unique<Render::RenderDeviceImpl>();
        ready = window->isValid() && device->InitOnNativeWindow(*window, true, kWidth, kHeight);
        if (ready)
            Render::device = device.get();
    }
    ~ShowcaseScreen()
    {
        if (!userFolder.empty())
            std::filesystem::remove_all(userFolder);
    }
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> device;
    std::string userFolder;
    bool ready = false;
};

ShowcaseScreen* screen()
{
    static auto* made = new ShowcaseScreen();
    return made->ready ? made : nullptr;
}

// The balance beyond what the showcase needs to start (showcase::prepareField): one interesting
// object among the orders, the hearts' times and the money base.
void setBalance()
{
    VariableSet& p = gameInfo.getISpyParameters();
    p.setInt("interestingCount", 1);
    p.setFloat("Time_1_Heart", 400.0f);
    p.setFloat("Time_2_Heart", 300.0f);
    p.setFloat("Time_3_Heart", 200.0f);
    p.setInt("Money_Base", 100);
}

// The showcase started on a field with the game's settings, three customers waiting with their
// thermometers on.
struct Showcase
{
    Showcase()
    {
        showcase::prepareField(field);
        setBalance();
        showcase::startWithThreeCustomers(field, info);
        for (int frame = 0; frame < 600 && waiting() < field.getDesk().getCustomerCount(); ++frame)
            field.Update(kFrame);
        field.AcceptMessage(Message("TermoHint"));
        planSweep();
    }

    std::size_t waiting()
    {
        std::size_t count = 0;
        for (std::size_t seat = 0; seat < field.getDesk().getCustomerCount(); ++seat)
            count += field.getDesk().getCustomer(seat).getState() == ISpyCustomer::Waiting ? 1 : 0;
        return count;
    }

    // A stroke across the middle of every cloth, ribbon and globe, left to right, then back.
    void planSweep()
    {
        for (const auto& item : field.getItems())
        {
            const std::string& type = item->getType();
            if (type != "DeformationSetka" && type != "Lenta" && type != "Globus")
                continue;
            ++agitated;
            const IRect r = item->GetRect();
            for (int i = 0; i <= kStrokeFrames; ++i)
                sweep.emplace_back(r.x - 10 + (r.width + 20) * i / kStrokeFrames, r.y + r.height / 2);
            for (int i = kStrokeFrames; i >= 0; --i)
                sweep.emplace_back(r.x - 10 + (r.width + 20) * i / kStrokeFrames, r.y + r.height / 2 + 6);
        }
        if (sweep.empty())
            sweep.emplace_back(300, 300);
    }

    void frame(int n)
    {
        const IPoint at = sweep[static_cast<std::size_t>(n) % sweep.size()];
        const IPoint onScreen = at + IPoint(ISpyField::getScreenOffsetX(), 0);
        Core::InputState::setMousePixel(onScreen.x, kHeight - 1 - onScreen.y);
        field.MouseMove(onScreen);
        field.Update(kFrame);
        field.DrawScene();
        field.DrawFlying();
        field.DrawDesk();
        field.DrawFound();
    }

    ISpyLevelInfo info;
    ISpyField field;
    std::vector<IPoint> sweep;
    int agitated = 0;
};

void BM_ShowcaseFrame(benchmark::State& state)
{
    if (!screen())
    {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Showcase showcase;
    SceneFloorMeter meter(*screen()->device);
    for (auto _ : state)
        for (int n = 0; n < kFrames; ++n)
            meter.frame([&] { showcase.frame(n); });
    meter.report(state);
    state.counters["objects"] = static_cast<double>(showcase.field.getItems().size());
    state.counters["customers"] = static_cast<double>(showcase.waiting());
    state.counters["agitated"] = showcase.agitated;
    levelState = LevelIdle;
}
BENCHMARK(BM_ShowcaseFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
