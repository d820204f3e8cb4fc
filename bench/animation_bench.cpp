// Three streaming animations of 256 × 512 frames (JPEG pairs) drawn per frame on a 1024 × 768
// offscreen window, each showing a new frame every iteration ("FrameChange") or the same frame
// ("SameFrame"). Counters: decodes and texture refreshes per frame change, frames per second.
//
// The floor ("DecodeFloor") is the work no engine can avoid for a frame change: the JPEG decoder
// the same three colour and alpha pictures straight into memory, plus "EmptyFrame" (clear, read-back,
// swap). Both streaming cases run their floor after their own loop, as many frames (SameFrame's is
// the empty frame alone), and report "per_floor": the engine's overhead (copy into the frame
// texture, upload, draw) as a ratio.
//
// Each drawn frame ends with a one-pixel read-back, so the GPU's (llvmpipe's) work is inside it.
#include "../engine/tests/Support/ImageTestSupport.h"
#include "Core/Files/FileUtils.h"
#include "Platform/NativeWindow.h"
#include "Render/Animations/AnimDataProvider.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/Loaders/JpegLoader.h"

#include <rapidxml.hpp>

#include "SameRunFloor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 512;
constexpr int kFrames = 8;
constexpr int kAnimations = 3;

// Counts the frame-texture refreshes (the uploads of a streaming frame).
class CountingDevice : public Render::RenderDeviceImpl
{
public:
    void RefreshTexture(Render::Texture* texture) override
    {
        ++refreshes;
        RenderDeviceImpl::RefreshTexture(texture);
    }
    long refreshes = 0;
};

std::string jpegOf(int width, int height, int components, unsigned seed)
{
    imagetest::Bytes pixels(std::size_t(width) * height * components);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 7 + (i / (std::size_t(width) * components)) * 3 + seed * 31) & 0xFF);
    return imagetest::asString(imagetest::makeJpeg(width, height, components, pixels, 85));
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class Scene
{
public:
    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QD_NO_MESSAGE_BOXES", "1", 0);
        folder = std::filesystem::temp_directory_path() / ("qd-anim-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        Render::setLogicalScreenSize(kScreenWidth, kScreenHeight);
        window = std::make_unique<Platform::NativeWindow>("animation bench", kScreenWidth, kScreenHeight, false);
        gl = std::make_unique<CountingDevice>();
        if (!window->isValid() || !gl->InitOnNativeWindow(*window, true, kScreenWidth, kScreenHeight))
        {
            std::fprintf(stderr, "animation_bench: no OpenGL device\n");
            return;
        }
        Render::device = gl.get();
        for (int a = 0; a < kAnimations; ++a)
            animations.push_back(makeAnimation("walker" + std::to_string(a), unsigned(a)));
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    bool ready() const { return animations.size() == kAnimations; }

    std::unique_ptr<Render::StreamingAnimation> makeAnimation(const std::string& path, unsigned seed)
    {
        std::string index = "<Frames count=\"" + std::to_string(kFrames) + "\" frameWidth=\"" +
                            std::to_string(kFrameWidth) + "\" frameHeight=\"" + std::to_string(kFrameHeight) +
                            "\" fpsFactor=\"1\">";
        for (int f = 0; f < kFrames; ++f)
        {
            const std::string name = std::to_string(f);
            const std::string colour = jpegOf(kFrameWidth, kFrameHeight, 3, seed * 100 + unsigned(f));
            const std::string alpha = jpegOf(kFrameWidth, kFrameHeight, 1, seed * 100 + unsigned(f) + 50);
            writeFile(folder / (path + "_anim") / (name + "c.jpg"), colour);
            writeFile(folder / (path + "_anim") / (name + "a.jpg"), alpha);
            if (f == 0)
            {
                floorColour.push_back(colour);
                floorAlpha.push_back(alpha);
            }
            index += "<frame name=\"" + name + "\" innerX=\"0\" innerY=\"0\" width=\"" + std::to_string(kFrameWidth) +
                     "\" height=\"" + std::to_string(kFrameHeight) + "\"/>";
        }
        writeFile(folder / (path + "_anim") / "index.xml", index + "</Frames>");
        std::string xml = "<animation id=\"" + path + "\" path=\"" + path + "\"/>";
        rapidxml::xml_document<char> document;
        document.parse<0>(xml.data());
        auto animation = std::make_unique<Render::StreamingAnimation>(document.first_node());
        animation->Upload();
        animation->position = IPoint(int(animations.size()) * 300, 100);
        return animation;
    }

    void drawFrame(bool change) { drawFrameOf(animations, change); }

    void drawFrameOf(std::vector<std::unique_ptr<Render::StreamingAnimation>>& drawn, bool change)
    {
        gl->ResetViewportToDevice();
        gl->BeginFrame();
        gl->SetFullViewport();
        gl->Begin2D();
        for (auto& animation : drawn)
        {
            if (change)
                animation->setFrame(animation->currentFrame + 1);
            animation->Draw();
        }
        benchmark::DoNotOptimize(gl->ReadPixels(0, 0, 1, 1));
        gl->EndFrame();
    }

    // What a frame change cannot avoid: the three frames' pictures decoded straight into memory.
    void decodeFloor()
    {
        for (std::size_t a = 0; a < floorColour.size(); ++a)
        {
            Render::DecodedImage image;
            std::string error;
            Render::decodeJpeg(reinterpret_cast<const std::uint8_t*>(floorColour[a].data()), floorColour[a].size(),
                               Render::DecodeTarget{colourPixels.data(), colourPixels.size()},
                               Render::JpegOutput::BgraAlways, image, error);
            Render::decodeJpeg(reinterpret_cast<const std::uint8_t*>(floorAlpha[a].data()), floorAlpha[a].size(),
                               Render::DecodeTarget{alphaPixels.data(), alphaPixels.size()}, Render::JpegOutput::Gray,
                               image, error);
            benchmark::DoNotOptimize(colourPixels.data());
        }
    }

    // Clearing, the read-back and the swap, which every frame pays.
    void emptyFrame()
    {
        std::vector<std::unique_ptr<Render::StreamingAnimation>> none;
        drawFrameOf(none, false);
    }

    long decodes() const
    {
        long total = 0;
        for (const auto& animation : animations)
            total += static_cast<Render::AnimDataProvider*>(animation->provider.get())->decodeCount();
        return total;
    }

    std::filesystem::path folder;
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<CountingDevice> gl;
    std::vector<std::unique_ptr<Render::StreamingAnimation>> animations;
    std::vector<std::string> floorColour;
    std::vector<std::string> floorAlpha;
    std::vector<std::uint8_t> colourPixels = std::vector<std::uint8_t>(std::size_t(kFrameWidth) * kFrameHeight * 4);
    std::vector<std::uint8_t> alphaPixels = std::vector<std::uint8_t>(std::size_t(kFrameWidth) * kFrameHeight);
};

Scene& scene()
{
    static Scene* made = new Scene;
    return *made;
}

void drawAnimations(benchmark::State& state, bool change)
{
    Scene& s = scene();
    if (!s.ready())
    {
        state.SkipWithError("no OpenGL device");
        return;
    }
    s.drawFrame(true); // the first decode of every animation is outside the measurement
    const long decodesBefore = s.decodes();
    const long refreshesBefore = s.gl->refreshes;
    LoopClock clock;
    for (auto _ : state)
        s.drawFrame(change);
    const double seconds = clock.seconds();
    const double changes = double(state.iterations()) * kAnimations;
    state.counters["decodes/change"] = change ? double(s.decodes() - decodesBefore) / changes : 0.0;
    state.counters["decodes/frame"] = double(s.decodes() - decodesBefore) / double(state.iterations());
    state.counters["refreshes/draw"] = double(s.gl->refreshes - refreshesBefore) / changes;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    reportSameRunFloor(state, seconds, [&] {
        if (change)
            s.decodeFloor();
        s.emptyFrame();
    });
}

void BM_StreamingFrameChange(benchmark::State& state) { drawAnimations(state, true); }
void BM_StreamingSameFrame(benchmark::State& state) { drawAnimations(state, false); }

// libjpeg alone: the three frames' colour and alpha pictures decoded into memory.
void BM_DecodeFloor(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.decodeFloor();
}

// A frame with nothing drawn: clearing, the read-back and the swap, which every frame above pays.
void BM_EmptyFrame(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.emptyFrame();
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamingFrameChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamingSameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
