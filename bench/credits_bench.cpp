// The credits screen's fullest page on llvmpipe at 800 × 600 in an offscreen window, each frame
// finished with glFinish: the screen's Update (held still, dt 0, so that every frame draws the same
// page) and its Draw with the demo's objects, butterflies and frame.
//
// BM_CreditsFrame/0 is the demo's fullest page (the third of data/layers/credits.xml, 3 s in: every
// letter arrived, the second butler on screen); /1 a page that fills the whole pool of 400 letters.
// Each reports the median and 99th percentile frame in milliseconds, the GL draw calls of a frame,
// the letters drawn, the font binds asked for (one per letter) and those that reach the device (a
// repeated bind sends nothing), counted in one frame on the recording device. The floor, measured
// in the same run, is the screen's background and frame alone; "ratio" is the median over it.
#include "SceneBenchSupport.h"
#include "Bonus/Credits.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/EngineObjects.h"
#include "Core/GameData/TextTables.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/EffectsLibrary.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Text/Font.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRunSeconds = 4.0;
constexpr float kStep = 0.05f;

struct CreditsBenchScreen : BenchGLScreen
{
    CreditsBenchScreen() : BenchGLScreen("credits bench")
    {
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        Core::createEngineObjects();
        if (!ready)
            return;
        Render::device = device.get();
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        for (const char* list : {"resources/preload.xml", "resources/birds.xml", "resources/velmer.xml",
                                 "resources/dog.xml", "resources/bonus.xml", "resources/credits.xml"})
            resources.LoadResource(list);
        Core::loadText("texts/credits.xml", false, resources);
        EffectsLibrary::Load("effects/demo.xml", "Common");
        // A page of ten lines of forty letters: the pool's 400.
        std::string full;
        for (int line = 0; line < 10; ++line)
            full += (line ? "\n" : "") + std::string(40, static_cast<char>('A' + line));
        resources.addText({"CreditsBenchFullPage", "font=CreditsFont", full});
    }
};

CreditsBenchScreen* creditsScreen()
{
    static auto* made = new CreditsBenchScreen();
    return made->ready ? made : nullptr;
}

// The credits widget of the demo's layer, or one of a single full page; run to 3 s into the page.
std::unique_ptr<Credits> creditsOnPage(bool fullPool)
{
    Xml::TiXmlDocument layers;
    layers.LoadFile("layers/credits.xml");
    const TiXmlElement* demo = nullptr;
    for (const TiXmlElement* layer = layers.RootElement() ? layers.RootElement()->FirstChildElement("Layer") : nullptr;
         layer && !demo; layer = layer->NextSiblingElement("Layer"))
        if (const TiXmlElement* controls = layer->FirstChildElement("Controls"))
            demo = controls->FirstChildElement("Credits");
    Xml::TiXmlDocument own;
    own.Parse("<Credits name='Credits'><Label time='10' text='CreditsBenchFullPage'/></Credits>");
    math::srand(20261216);
    auto credits = std::make_unique<Credits>("Credits", fullPool ? own.RootElement() : demo);
    credits->AcceptMessage(Message("Reset"));
    const float until = fullPool ? 3.0f : 6.0f + 6.0f + 3.0f;
    for (float t = 0.0f; t < until; t += kStep) {
        Core::effectObserver.Update(kStep);
        credits->Update(kStep);
        credits->Draw();
    }
    return credits;
}

std::vector<double> timeFrames(const std::function<void()>& body, int& drawCalls)
{
    std::vector<double> frames;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kRunSeconds)
        frames.push_back(benchTimedFrame(body, drawCalls));
    return frames;
}

// One frame on the recording device: the font binds the device is sent.
int deviceFontBinds(Credits& credits)
{
    std::vector<std::string> fontTextures;
    for (const char* font : {"CreditsTitle", "CreditsFont"})
        if (Render::Font* found = Render::findFont(font); found && found->texture)
            fontTextures.push_back(found->texture->id);
    // The GL device's bound picture is let go first and the recorder's after, so that neither
    // device skips a bind for a picture the other one bound.
    Render::device->UnbindCurrentTexture();
    Render::RecordingDevice recorder;
    {
        const BenchDeviceScope recording(&recorder);
        credits.Draw();
        recorder.UnbindCurrentTexture();
    }
    int binds = 0;
    for (const Render::RecordedCall& call : recorder.calls())
        if (call.name == "BindTexture")
            for (const std::string& id : fontTextures)
                binds += call.args[0] == id;
    return binds;
}

void BM_CreditsFrame(benchmark::State& state)
{
    CreditsBenchScreen* screen = creditsScreen();
    if (!screen) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const BenchDeviceScope current(screen->device.get());
    std::unique_ptr<Credits> credits = creditsOnPage(state.range(0) == 1);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    Render::Texture* background = resources.getTexture("CreditsBackground", true);
    Render::Texture* frame = resources.getTexture("CreditsRamka", true);
    std::vector<double> floor, frames;
    int floorCalls = 0, drawCalls = 0;
    for (auto _ : state) {
        floor = timeFrames([&] {
            background->DrawAtPoint(IPoint(0, 0));
            frame->DrawAtPoint(IPoint(0, 0));
        }, floorCalls);
        frames = timeFrames([&] {
            Core::effectObserver.Update(0.0f);
            credits->Update(0.0f);
            credits->Draw();
        }, drawCalls);
        state.SetIterationTime(2.0 * kRunSeconds);
    }
    int letters = 0;
    for (const CreditsLetter& letter : credits->getLetters())
        letters += letter.active;
    const double median = benchPercentile(frames, 0.5);
    const double floorMedian = benchPercentile(floor, 0.5);
    state.counters["page"] = credits->getPage();
    state.counters["letters"] = letters;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = benchPercentile(frames, 0.99);
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0.0 ? median / floorMedian : 0.0;
    state.counters["draw_calls"] = drawCalls;
    state.counters["font_binds_asked"] = letters;
    state.counters["font_binds_sent"] = deviceFontBinds(*credits);
    credits.reset();
    Core::effectObserver.Update(0.0f);
}
BENCHMARK(BM_CreditsFrame)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
