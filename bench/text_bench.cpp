// Rich text: laying out a 1,000-word justified text, and drawing 400 glyphs (as one printed
// string and as a laid-out text of words) on a real OpenGL device (SDL's offscreen driver). Each
// runs its floor after its loop, as many times ("per_floor"): for the layout, every word measured
// by the glyph builder (what breaking and justifying lines add); for the glyphs, six plain vertices
// a glyph written into an array; for the drawing, the empty frame (clear, 2-D set-up, read-back).
#include "SameRunFloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/NativeWindow.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "math/Vertex2D.h"

namespace {

const std::filesystem::path dataFolder = QD_BENCH_DATA_DIR;

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo font's metrics without its texture: enough for layout.
Render::Font* demoFontMetrics()
{
    Render::FontDescription d;
    d.name = "demo-metrics";
    d.textureWidth = 512;
    d.textureHeight = 256;
    d.readDescription(readText(dataFolder / "fonts" / "demo.txt"), 256, "fonts/demo");
    Render::fillFontEntry(d);
    return Render::findFont(d.name);
}

// Words of 2 to 9 letters with some punctuation, as prose has.
std::string prose(int words)
{
    static const char* const pieces[] = {"the", "quiet", "harbour", "lanterns", "of", "Dunmarrow,", "glimmered",
                                         "while", "an", "old", "keeper", "counted", "boats.", "Nobody", "knew"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += ' ';
        text += pieces[i % 15];
    }
    return text;
}

void BM_LayoutJustified1000Words(benchmark::State& state)
{
    TextStyle style;
    style.font = demoFontMetrics();
    style.width = 600;
    style.align = TEXT_ALIGN_WIDTH;
    const std::string source = prose(1000);
    std::size_t lines = 0;
    LoopClock clock;
    for (auto _ : state) {
        TText text(source, "", &style);
        lines = text.getLines().size();
        benchmark::DoNotOptimize(lines);
    }
    const double seconds = clock.seconds();
    state.counters["lines"] = double(lines);
    std::vector<std::string> words;
    for (std::size_t start = 0; start < source.size();) {
        const std::size_t end = std::min(source.find(' ', start), source.size());
        words.push_back(source.substr(start, end - start));
        start = end + 1;
    }
    reportSameRunFloor(state, seconds, [&] {
        int width = 0;
        for (const std::string& word : words)
            width += Render::buildGlyphVertices(*style.font, word, 0xFFFFFFFFu);
        benchmark::DoNotOptimize(width);
    });
    Render::clearFonts();
}
BENCHMARK(BM_LayoutJustified1000Words)->Unit(benchmark::kMicrosecond);

void BM_BuildGlyphs400(benchmark::State& state)
{
    Render::Font* font = demoFontMetrics();
    const std::string text(400, 'W');
    LoopClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(Render::buildGlyphVertices(*font, text, 0xFFFFFFFFu));
    std::vector<Vertex2D> vertices(400 * 6);
    reportSameRunFloor(state, clock.seconds(), [&] {
        for (std::size_t v = 0; v < vertices.size(); ++v)
            vertices[v] = Vertex2D(float(v / 6 * 20 + (v & 1) * 20), float((v >> 1) & 1) * 32.0f, 0.0f, 0xFFFFFFFFu,
                                   float(v & 1), float((v >> 1) & 1));
        benchmark::DoNotOptimize(vertices.data());
    });
    Render::clearFonts();
}
BENCHMARK(BM_BuildGlyphs400);

// A window, a device on it and the demo font with its texture, for the drawing benchmarks.
class DrawingSetup
{
public:
    DrawingSetup()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QD_NO_MESSAGE_BOXES", "1", 0);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dataFolder);
        previousWidth = Render::logicalScreenWidth();
        previousHeight = Render::logicalScreenHeight();
        Render::setLogicalScreenSize(800, 600);
        window = std::make_unique<Platform::NativeWindow>("text bench", 800, 600, false);
        device = std::make_unique<Render::RenderDeviceImpl>();
        ready = window->isValid() && device->InitOnNativeWindow(*window, true, 800, 600);
        if (!ready)
            return;
        previousDevice = Render::device;
        Render::device = device.get();
        Render::FontDescription d;
        d.name = "default";
        d.Load("fonts/demo", true, 0);
        Render::LoadFont(d);
        ready = Render::isFontLoaded("default");
    }
    ~DrawingSetup()
    {
        Render::clearFonts();
        if (previousDevice)
            Render::device = previousDevice;
        device.reset();
        window.reset();
        Render::setLogicalScreenSize(previousWidth, previousHeight);
        std::filesystem::current_path(previousFolder);
    }

    bool ready = false;
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> device;
    Render::RenderDeviceInterface* previousDevice = nullptr;
    std::filesystem::path previousFolder;
    int previousWidth = 0;
    int previousHeight = 0;
};

// One frame of draw() that waits for the GPU at its end.
template <class Draw>
void drawFrame(DrawingSetup& setup, Draw&& draw)
{
    setup.device->BeginFrame();
    setup.device->Begin2D();
    draw();
    setup.device->End2D();
    setup.device->EndFrame();
    benchmark::DoNotOptimize(setup.device->ReadPixels(0, 0, 1, 1));
}

// Frames of draw(), then as many empty frames: the floor.
template <class Draw>
void drawFrames(benchmark::State& state, DrawingSetup& setup, Draw draw)
{
    LoopClock clock;
    for (auto _ : state)
        drawFrame(setup, draw);
    reportSameRunFloor(state, clock.seconds(), [&] { drawFrame(setup, [] {}); });
    state.SetItemsProcessed(state.iterations() * 400);  // glyphs
}

// The frame alone (clear, 2-D set-up, read-back wait), to subtract from the two below.
void BM_TextEmptyFrame(benchmark::State& state)
{
    DrawingSetup setup;
    if (!setup.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    drawFrames(state, setup, [] {});
}
BENCHMARK(BM_TextEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_PrintString400Glyphs(benchmark::State& state)
{
    DrawingSetup setup;
    if (!setup.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // Five strings of 80 glyphs, at the size the rich-text benchmark below draws them.
    std::string line;
    for (int i = 0; i < 16; ++i)
        line += i ? " quill" : "quill";
    drawFrames(state, setup, [&] {
        Render::BindFont("default");
        for (int row = 0; row < 5; ++row)
            Render::PrintStringF(10.0f, 570.0f - 20.0f * float(row), line);
    });
}
BENCHMARK(BM_PrintString400Glyphs)->Unit(benchmark::kMicrosecond);

void BM_DrawText400Glyphs(benchmark::State& state)
{
    DrawingSetup setup;
    if (!setup.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // 80 words of five letters: 400 glyphs in the word buffers of a few lines, built once.
    std::string source;
    for (int i = 0; i < 80; ++i)
        source += i ? " quill" : "quill";
    TextStyle style;
    style.width = 780;
    style.align = TEXT_ALIGN_LEFT;
    TText text(source, "", &style);
    drawFrames(state, setup, [&] { text.Draw(10.0f, 590.0f); });
}
BENCHMARK(BM_DrawText400Glyphs)->Unit(benchmark::kMicrosecond);

} // namespace
