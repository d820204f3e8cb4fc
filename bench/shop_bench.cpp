// The shop over the demo hall (data/Hall_Purchases.xml, data/SlotIcons.xml: twenty purchases) as
// the game runs them, on llvmpipe at 800 × 600 in an offscreen window, each frame finished with
// glFinish: the hall's and the shop's Update of 1/60 s, a mouse move, and both drawn.
//
// BM_ShopFrame/0 is the estate mode (the row of four slots, the mouse sweeping over them and their
// tips), /2 the design mode (the twenty design slots' row scrolling end to end under the mouse),
// /3 the variant choice of the six-variant purchase (the mouse sweeping over the buttons, each new
// one previewed in the hall). Each reports the mean and the 99th percentile of the frame in
// milliseconds and the GL draw calls of a frame. The floor, measured in the same run, is the hall's
// frame alone; "mean_per_floor" and "p99_per_floor" say what the shop costs whatever the machine.
// The shop is put in its mode through its test access (the mode transitions are not the subject).
#include "SceneBenchSupport.h"
#include "Core/App/EngineObjects.h"
#include "Core/GameData/TextTables.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Estate/SceneTextures.h"
#include "Hall/Hall.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/Shop.h"
#include "Shop/ShopTestAccess.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 900;       // 15 s of game time
constexpr int kSixVariants = 6;    // "PurchaseKover"

// The window, the engine's objects, the shop's resources and texts, and two bare layers "Hall" and
// "Shop" on screen (the scenes themselves are made by each run, not by the layers).
struct ShopBenchScreen : BenchGLScreen
{
    ShopBenchScreen() : BenchGLScreen("shop bench")
    {
        char pattern[] = "/tmp/qd-shop-bench-XXXXXX";
        if (const char* folder = mkdtemp(pattern)) {
            userFolder = folder;
            setenv("XDG_DATA_HOME", folder, 1);
        }
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        Core::createEngineObjects();
        if (ready)
            Render::device = device.get();
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        for (const char* list : {"resources/preload.xml", "resources/shop.xml", "resources/hall.xml"})
            resources.LoadResource(list);
        Core::loadText("texts/shop.xml", false, resources);
        const std::string layers = userFolder + "/bench_layers.xml";
        std::ofstream(layers) << "<Layers><Layer name='Hall'><Controls/></Layer>"
                                 "<Layer name='Shop'><Controls/></Layer></Layers>";
        Core::GUIManager::LoadLayers(layers);
        Core::screen->Clear();
        Core::screen->pushLayer("Hall");
        Core::screen->pushLayer("Shop");
    }
    ~ShopBenchScreen()
    {
        if (!userFolder.empty())
            std::filesystem::remove_all(userFolder);
    }
    std::string userFolder;
};

ShopBenchScreen* screen()
{
    static auto* made = new ShopBenchScreen();
    return made->ready ? made : nullptr;
}

// The demo hall with the shop over it, the shop at rest in one mode. One for the process: the GL
// device keeps the last bound picture, which must outlive every run.
struct ShopOverHall
{
    ShopOverHall()
    {
        setSceneTextureSource(&textures);
        gameInfo.SetGardenProgress(std::string(20, '0'));
        gameInfo.setLocalInt("Cash", 100000);
        math::srand(20261216);
        hall = std::make_unique<Hall>("Hall");
        shop = std::make_unique<Shop>("Shop", nullptr);
        access = std::make_unique<ShopTestAccess>(*shop);
        access->cash().ReloadAndShow();
    }
    ~ShopOverHall()
    {
        access.reset();
        shop.reset();
        hall.reset();
        setSceneTextureSource(nullptr);
    }

    void enter(int mode)
    {
        access->variants().clear();
        sweep.clear();
        access->firstEstateSlot() = 0;
        access->firstDesignSlot() = -1;
        access->panel(mode == Shop::DesignMode ? "ShopPanel" : "designPanel")->SetState("out");
        access->mode() = mode == Shop::VariantMode ? Shop::EstateMode : mode;
        access->transition() = 0;
        const char* row = mode == Shop::DesignMode ? "designPanel" : "ShopPanel";
        for (const char* name : {"ShopPanelLeft", "ShopPanelRight", "MoneyPanel", "MenuPanel", row})
            access->panel(name)->SetState("in");
        if (mode != Shop::VariantMode)
            return;
        access->firstEstateSlot() = 4;
        shop->OpenEstateVariants(kSixVariants);
        for (int n = 0; n < 180; ++n)
            step(IPoint(-1, -1));
        shop->Draw();
        for (const VariantButton& button : access->variants())
            sweep.push_back(button.GetPosition().Rounded());
    }

    // The mouse's road: over the mode's slots or buttons and back.
    IPoint mouseAt(int n) const
    {
        if (!sweep.empty())
            return sweep[static_cast<std::size_t>(n / 20) % sweep.size()];
        const int across = n % 240;
        const int x = 80 + (across < 120 ? across : 240 - across) * 5;
        return IPoint(x, access->mode() == Shop::DesignMode ? 55 : 43);
    }

    void step(const IPoint& mouse)
    {
        shop->MouseMove(mouse);
        hall->Update(kFrame);
        shop->Update(kFrame);
    }

    void frame(int n)
    {
        if (access->mode() == Shop::DesignMode && access->scrollSteps() == 0)
            shop->ScrollDesignRow(access->firstDesignSlot() <= -1 ? -20 : 20);
        step(mouseAt(n));
        hall->Draw();
        shop->Draw();
    }

    void floor()
    {
        hall->Update(kFrame);
        hall->Draw();
    }

    DataFolderTextures textures;
    std::unique_ptr<Hall> hall;
    std::unique_ptr<Shop> shop;
    std::unique_ptr<ShopTestAccess> access;
    std::vector<IPoint> sweep;
};

double mean(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

void BM_ShopFrame(benchmark::State& state)
{
    if (!screen()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    static auto* made = new ShopOverHall();
    ShopOverHall& scene = *made;
    scene.enter(static_cast<int>(state.range(0)));
    std::vector<double> frames;
    std::vector<double> floors;
    std::vector<double> calls;
    std::vector<double> floorCalls;
    int drawCalls = 0;
    for (auto _ : state) {
        for (int n = 0; n < kFrames; ++n) {
            frames.push_back(benchTimedFrame([&] { scene.frame(n); }, drawCalls));
            calls.push_back(drawCalls);
            floors.push_back(benchTimedFrame([&] { scene.floor(); }, drawCalls));
            floorCalls.push_back(drawCalls);
        }
    }
    const double floorMean = mean(floors);
    const double floorP99 = benchPercentile(floors, 0.99);
    state.counters["mode_at_end"] = scene.access->mode();
    state.counters["variants"] = static_cast<double>(scene.access->variants().size());
    state.counters["mean_ms"] = mean(frames);
    state.counters["p99_ms"] = benchPercentile(frames, 0.99);
    state.counters["floor_ms"] = floorMean;
    state.counters["p99_floor_ms"] = floorP99;
    state.counters["mean_per_floor"] = floorMean > 0.0 ? mean(frames) / floorMean : 0.0;
    state.counters["p99_per_floor"] = floorP99 > 0.0 ? benchPercentile(frames, 0.99) / floorP99 : 0.0;
    state.counters["draw_calls"] = mean(calls);
    state.counters["floor_draw_calls"] = mean(floorCalls);
}
BENCHMARK(BM_ShopFrame)->ArgName("mode")->Arg(0)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
