#pragma once
// What the scene benchmarks share: the offscreen window with its GL device, the demo's pictures
// (Estate/DataFolderTextures.h, from the tests), one timed frame and the percentile of frame times.
#include "FrameFloor.h"
#include "Estate/DataFolderTextures.h"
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
        tallySplits();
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
        // Why consecutive captured draws were not one draw, per frame: another picture, another
        // blend, another transform to clip space (draws the device sends with the world in the
        // shader), anything else (clipping, a draw between them that is not captured, a state the
        // capture does not note).
        const double perFrame = frames.empty() ? 0.0 : 1.0 / static_cast<double>(frames.size());
        state.counters["split_picture"] = splits.picture * perFrame;
        state.counters["split_blend"] = splits.blend * perFrame;
        state.counters["split_transform"] = splits.transform * perFrame;
        state.counters["split_other"] = splits.other * perFrame;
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
    void tallySplits()
    {
        const std::vector<Render::CapturedDraw>& draws = capture.draws;
        for (std::size_t i = 1; i < draws.size(); ++i) {
            const Render::CapturedDraw& a = draws[i - 1];
            const Render::CapturedDraw& b = draws[i];
            if (a.texture != b.texture)
                ++splits.picture;
            else if (a.blending != b.blending || (a.blending && a.blendMode != b.blendMode))
                ++splits.blend;
            else if (!(a.toClip == b.toClip))
                ++splits.transform;
            else
                ++splits.other;
        }
    }

    struct Splits
    {
        double picture = 0, blend = 0, transform = 0, other = 0;
    };

    Render::RenderDeviceImpl& device;
    Splits splits;
    Render::FrameCapture capture;
    FrameFloor floor;
    FrameFloor::LeftOut leftOut;
    std::vector<double> frames, floors, engineCalls, floorCalls, quads;
};
