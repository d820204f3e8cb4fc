#pragma once
// What the scene benchmarks share: the offscreen window with its GL device, the demo's pictures
// (decoded from the data folder and uploaded to the current device the first time a scene object
// asks for one), one timed frame and the percentile of frame times.
#include "FrameFloor.h"
#include "Estate/SceneTextures.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Texture.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An 800 × 600 offscreen window and the GL device on it; `ready` tells whether both work.
struct BenchGLScreen
{
    explicit BenchGLScreen(const char* title)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QD_NO_MESSAGE_BOXES", "1", 0);
        Render::setLogicalScreenSize(kWidth, kHeight);
        window = std::make_unique<Platform::NativeWindow>(title, kWidth, kHeight, false);
        device = std::make_unique<Render::RenderDeviceImpl>();
        ready = window->isValid() && device->InitOnNativeWindow(*window, true, kWidth, kHeight);
    }
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> device;
    bool ready = false;
};

// `device` is the current render device while this lives. Made before the scene it draws, so that
// the scene lets go of its device objects while that device is still current.
class BenchDeviceScope
{
public:
    explicit BenchDeviceScope(Render::RenderDeviceInterface* device) : saved(Render::device) { Render::device = device; }
    ~BenchDeviceScope() { Render::device = saved; }
    BenchDeviceScope(const BenchDeviceScope&) = delete;
    BenchDeviceScope& operator=(const BenchDeviceScope&) = delete;

private:
    Render::RenderDeviceInterface* saved;
};

// A picture is asked for by its path, or by an id that `files` maps to one.
class BenchDataTextures : public SceneTextureSource
{
public:
    explicit BenchDataTextures(std::map<std::string, std::string> files = {}) : files(std::move(files)) {}

    Render::Texture* getTexture(const std::string& id) override
    {
        const auto named = files.find(id);
        const std::string& path = named == files.end() ? id : named->second;
        auto& slot = pictures[path];
        if (!slot && std::filesystem::exists(path)) {
            slot = std::make_unique<Render::Texture>(path, true);
            slot->Upload(false);
        }
        return slot.get();
    }

private:
    std::map<std::string, std::string> files;
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};

// The value below which the share p of the values lies; 0 for none.
inline double benchPercentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The milliseconds of one frame drawn by body, finished on the GPU, with its draw calls.
inline double benchTimedFrame(const std::function<void()>& body, int& drawCalls)
{
    Render::RenderDeviceInterface& device = *Render::device;
    const auto before = std::chrono::steady_clock::now();
    device.BeginFrame();
    device.Begin2D();
    body();
    device.End2D();
    drawCalls = device.GetDrawCallCount();
    device.EndFrame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// A scene's frames beside their floor (FrameFloor.h): each engine frame is timed with the device's
// capture on, then the same quads are drawn by bare GL and timed, so both see the same machine.
class SceneFloorMeter
{
public:
    explicit SceneFloorMeter(Render::RenderDeviceImpl& device)
        : device(device), floor(device.GetDeviceWidth(), device.GetDeviceHeight())
    {
    }

    // One engine frame drawn by body, then its floor.
    void frame(const std::function<void()>& body)
    {
        capture.clear();
        device.SetFrameCapture(&capture);
        int calls = 0;
        frames.push_back(benchTimedFrame(body, calls));
        device.SetFrameCapture(nullptr);
        engineCalls.push_back(calls);
        floor.prepare(capture);
        double ms = 0.0;
        floorCalls.push_back(floor.draw(ms));
        floors.push_back(ms);
        const FrameFloor::LeftOut& left = floor.leftOut();
        leftOut.toTarget = std::max(leftOut.toTarget, left.toTarget);
        leftOut.uncaptured = std::max(leftOut.uncaptured, left.uncaptured);
        leftOut.clipped = std::max(leftOut.clipped, left.clipped);
        leftOut.contentProgram = std::max(leftOut.contentProgram, left.contentProgram);
        quads.push_back(double(capture.corners.size()) / 4.0);
    }

    // mean_ms, p99_ms, floor_mean_ms, floor_p99_ms, mean_per_floor, p99_per_floor, draw calls of
    // both (mean and largest), and the largest counts of draws the floor left out.
    template <class State>
    void report(State& state) const
    {
        const double mean = benchMean(frames), floorMean = benchMean(floors);
        const double p99 = benchPercentile(frames, 0.99), floorP99 = benchPercentile(floors, 0.99);
        state.counters["mean_ms"] = mean;
        state.counters["p99_ms"] = p99;
        state.counters["median_ms"] = benchPercentile(frames, 0.5);
        state.counters["floor_mean_ms"] = floorMean;
        state.counters["floor_p99_ms"] = floorP99;
        state.counters["mean_per_floor"] = floorMean > 0.0 ? mean / floorMean : 0.0;
        state.counters["p99_per_floor"] = floorP99 > 0.0 ? p99 / floorP99 : 0.0;
        state.counters["draw_calls"] = benchMean(engineCalls);
        state.counters["draw_calls_max"] = benchMax(engineCalls);
        state.counters["floor_calls"] = benchMean(floorCalls);
        state.counters["floor_calls_max"] = benchMax(floorCalls);
        state.counters["quads"] = benchMean(quads);
        state.counters["atlas_pages"] = floor.pageCount();
        state.counters["left_to_target"] = leftOut.toTarget;
        state.counters["left_uncaptured"] = leftOut.uncaptured;
        state.counters["left_clipped"] = leftOut.clipped;
        state.counters["content_program"] = leftOut.contentProgram;
        state.counters["frames"] = static_cast<double>(frames.size());
    }

    static double benchMean(const std::vector<double>& values)
    {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    }
    static double benchMax(const std::vector<double>& values)
    {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    }

private:
    Render::RenderDeviceImpl& device;
    Render::FrameCapture capture;
    FrameFloor floor;
    FrameFloor::LeftOut leftOut;
    std::vector<double> frames, floors, engineCalls, floorCalls, quads;
};
