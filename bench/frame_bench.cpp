// One frame of a busy 2-D scene: 5,000 sprites from one 1024 × 1024 atlas of 64 × 64 cells, drawn
// through the ordinary texture calls on a 1024 × 768 offscreen window, each sprite one pixel
// further to the right every frame. The argument is the drawn size of a sprite: 64 (its own size)
// or 16 (scaled down). Real time per iteration is the wall time of a frame, CPU time the process's;
// the counters give frames per second and the device's GL draw calls per frame.
//
// Each frame ends with a one-pixel read-back, so the GPU's (llvmpipe's) work is inside the frame.
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/PartialTexture.h"
#include "Render/Texture.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kAtlasSide = 1024;
constexpr int kCell = 64;
constexpr int kSprites = 5000;

struct Sprite
{
    Render::PartialTexture* frame;
    float x;
    float y;
};

// The window, the device, the atlas and its 256 cells, made once for all runs.
class Scene
{
public:
    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QD_NO_MESSAGE_BOXES", "1", 0);
        Render::setLogicalScreenSize(kScreenWidth, kScreenHeight);
        window = std::make_unique<Platform::NativeWindow>("frame bench", kScreenWidth, kScreenHeight, false);
        gl = std::make_unique<Render::RenderDeviceImpl>();
        if (!window->isValid() || !gl->InitOnNativeWindow(*window, true, kScreenWidth, kScreenHeight)) {
            std::fprintf(stderr, "frame_bench: no OpenGL device\n");
            return;
        }
        Render::device = gl.get();
        makeAtlas();
        for (int cy = 0; cy < kAtlasSide / kCell; ++cy)
            for (int cx = 0; cx < kAtlasSide / kCell; ++cx)
                cells.push_back(std::make_unique<Render::PartialTexture>(&atlas, cx * kCell, cy * kCell, kCell, kCell, 0,
                                                                         0, kCell, kCell));
        math::srand(20240601);
        for (int i = 0; i < kSprites; ++i) {
            Sprite s;
            s.frame = cells[static_cast<std::size_t>(math::RandomInt(static_cast<int>(cells.size())))].get();
            s.x = math::RandomFloat(static_cast<float>(kScreenWidth));
            s.y = math::RandomFloat(static_cast<float>(kScreenHeight));
            sprites.push_back(s);
        }
        ready = true;
    }

    bool ready = false;

    // One frame; returns the GL draw calls it took.
    int drawFrame(int frameNumber, int size)
    {
        gl->ResetViewportToDevice();
        gl->BeginFrame();
        gl->SetFullViewport();
        gl->Begin2D();
        const int before = gl->GetDrawCallCount();
        const float shift = static_cast<float>(frameNumber % kScreenWidth);
        const float side = static_cast<float>(size);
        for (const Sprite& s : sprites) {
            float x = s.x + shift;
            if (x >= kScreenWidth)
                x -= kScreenWidth;
            if (size == kCell)
                s.frame->DrawAtF(FPoint(x, s.y));
            else
                s.frame->DrawRectF(x, s.y, side, side, FRect(0.0f, 1.0f, 0.0f, 1.0f));
        }
        gl->End2D();
        gl->EndFrame();
        const int calls = gl->GetDrawCallCount() - before;
        gl->Present();
        benchmark::DoNotOptimize(gl->ReadPixels(0, 0, 1, 1));
        return calls;
    }

private:
    // Cells of distinct colours with a one-pixel dark border, straight into the scratch area.
    void makeAtlas()
    {
        Render::ImageScratchLock lock = Render::lockImageScratch();
        std::uint8_t* p = Render::scratchImage();
        for (int y = 0; y < kAtlasSide; ++y)
            for (int x = 0; x < kAtlasSide; ++x, p += 4) {
                const bool border = x % kCell == 0 || y % kCell == 0;
                p[0] = static_cast<std::uint8_t>(border ? 0 : (x / kCell) * 16);
                p[1] = static_cast<std::uint8_t>(border ? 0 : (y / kCell) * 16);
                p[2] = static_cast<std::uint8_t>(border ? 0 : 200);
                p[3] = 255;
            }
        ImageBuffer image;
        image.width = image.height = kAtlasSide;
        image.bytesPerPixel = 4;
        image.pixelType = 1;
        image.hasAlpha = true;
        atlas.id = "bench atlas";
        atlas.SetImage(image);
        atlas.Upload(true);
    }

    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    Render::Texture atlas;
    std::vector<std::unique_ptr<Render::PartialTexture>> cells;
    std::vector<Sprite> sprites;
};

Scene& scene()
{
    static Scene* s = new Scene();   // kept to the end of the process, like the engine's device
    return *s;
}

void BM_SpriteFrame(benchmark::State& state)
{
    Scene& sc = scene();
    if (!sc.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    int frame = 0;
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        calls = sc.drawFrame(frame++, size);
    // Frames per wall-clock second (the library's rate counters divide by CPU time).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0.0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    state.counters["draw_calls"] = calls;
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SpriteFrame)->ArgName("size")->Arg(64)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
