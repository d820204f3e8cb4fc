// One frame of a busy 2-D scene: 5,000 sprites from one 1024 × 1024 atlas of 64 × 64 cells, drawn
// through the ordinary texture calls on a 1024 × 768 offscreen window, each sprite one pixel
// further to the right every frame. The argument is the drawn size of a sprite: 64 (its own size)
// or 16 (scaled down); the third case draws 64 × 64 sprites and then 100 lines of 40 characters of
// the demo font on top.
//
// Every iteration draws the frame three times on the same context: through the engine, and as two
// bare-GL floors (the same quads from the same atlas and font texture, one draw call per texture,
// a shader that only multiplies texture and vertex colour, the same blending). The floor is the
// cheapest correct submission: four vertices of x, y, colour, u, v per quad and a static 16-bit
// index buffer. The unindexed floor sends six vertices of the engine's 24-byte Vertex2D per quad.
// The time column is the engine's frame; the counters give the median engine and floor frames in
// milliseconds and the engine's ratios to them, frames per second, and the engine's GL draw calls
// and fixed-function programs.
//
// BM_SpriteFrameSteady draws the engine's frames alone without the read-back (see there).
// bench/compare_love.sh runs the sprite cases beside the same scene drawn by LÖVE.
//
// Each frame ends with a one-pixel read-back, so the GPU's (llvmpipe's) work is inside the frame.
#include "Platform/NativeWindow.h"
#include "Render/GL/GLObjects.h"
#include "Render/GL/GlslProgramBuild.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/PartialTexture.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "math/Random.h"
#include "math/Vertex2D.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kAtlasSide = 1024;
constexpr int kCell = 64;
constexpr int kSprites = 5000;
constexpr int kTextLines = 100;
constexpr int kLineLength = 40;
constexpr int kWithText = 0;   // the argument of the third case: 64 × 64 sprites and text

const std::filesystem::path dataFolder = QD_BENCH_DATA_DIR;

struct Sprite
{
    Render::PartialTexture* frame;
    int cell;
    float x;
    float y;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

unsigned glName(Render::DeviceTexture* texture)
{
    auto* gl = dynamic_cast<Render::GLTexture*>(texture);
    return gl ? gl->name : 0;
}

// A vertex with nothing the scene does not need: z is constant in 2-D.
struct FlatVertex
{
    float x, y;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(FlatVertex) == 20, "the floor's vertex is five words");

// Quads in the floor's buffers: runs of one texture each, first quad and quad count.
struct Run
{
    unsigned texture;
    int first;
    int quads;
};

GLuint buildProgram(const std::string& vertex, const std::string& fragment)
{
    std::string error;
    const GLuint program = Render::buildGlslProgram(vertex, fragment, {"floor vertex: ", "floor fragment: ", "floor link: "}, error);
    if (!program)
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return program;
}

// The floors' vertex stage: a position of two (z left out) or three components straight to the screen.
std::string floorVertexSource(bool withZ)
{
    return std::string("#version 330 core\nlayout(location = 0) in ") + (withZ ? "vec3" : "vec2") + R"( aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTex;
uniform vec2 uScreen;
out vec4 vColour;
out vec2 vTex;
void main()
{
    gl_Position = vec4(aPosition.xy * 2.0 / uScreen - 1.0, 0.0, 1.0);
    vColour = aColour;
    vTex = aTex;
}
)";
}

const char* const FLOOR_FRAGMENT = R"(#version 330 core
in vec4 vColour;
in vec2 vTex;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vTex) * vColour; }
)";

// The floors: bare GL with what the engine's GL state holds put back afterwards. The indexed floor
// is the cheapest correct submission: four vertices of five words per quad, six 16-bit indices
// from a static buffer, a program that only places the vertex and multiplies texture and colour.
// The unindexed floor sends six vertices of the engine's Vertex2D per quad, as the engine once did.
class Floor
{
public:
    bool create()
    {
        indexed.program = buildProgram(floorVertexSource(false), FLOOR_FRAGMENT);
        unindexed.program = buildProgram(floorVertexSource(true), FLOOR_FRAGMENT);
        GLint previousArray = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
        makeArray(indexed, 2, sizeof(FlatVertex), 8, 12);
        makeArray(unindexed, 3, sizeof(Vertex2D), 12, 16);
        glBindVertexArray(indexed.array);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        std::vector<uint16_t> pattern;
        for (int quad = 0; quad < kMaxQuads; ++quad) {
            const auto c = uint16_t(quad * 4);
            pattern.insert(pattern.end(), {c, uint16_t(c + 1), uint16_t(c + 2), uint16_t(c + 2), uint16_t(c + 1),
                                           uint16_t(c + 3)});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pattern.size() * 2), pattern.data(), GL_STATIC_DRAW);
        glBindVertexArray(GLuint(previousArray));
        return indexed.program && unindexed.program;
    }

    void drawIndexed(const std::vector<FlatVertex>& corners, const std::vector<Run>& runs)
    {
        draw(indexed, corners.data(), corners.size() * sizeof(FlatVertex), [&] {
            for (const Run& run : runs) {
                glBindTexture(GL_TEXTURE_2D, run.texture);
                glDrawElementsBaseVertex(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT, nullptr, run.first * 4);
            }
        });
    }

    void drawUnindexed(const std::vector<Vertex2D>& vertices, const std::vector<Run>& runs)
    {
        draw(unindexed, vertices.data(), vertices.size() * sizeof(Vertex2D), [&] {
            for (const Run& run : runs) {
                glBindTexture(GL_TEXTURE_2D, run.texture);
                glDrawArrays(GL_TRIANGLES, run.first * 6, run.quads * 6);
            }
        });
    }

private:
    static constexpr int kMaxQuads = 16384;

    struct Path
    {
        GLuint program = 0;
        GLuint array = 0;
        GLuint buffer = 0;
    };

    static void makeArray(Path& path, int positionSize, std::size_t stride, std::size_t colourAt, std::size_t texAt)
    {
        glGenVertexArrays(1, &path.array);
        glGenBuffers(1, &path.buffer);
        glBindVertexArray(path.array);
        glBindBuffer(GL_ARRAY_BUFFER, path.buffer);
        auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at(colourAt));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(texAt));
    }

    template <class Calls>
    void draw(const Path& path, const void* data, std::size_t bytes, Calls calls)
    {
        // The engine keeps track of what it bound: what the floor changes is put back afterwards.
        GLint previousProgram = 0, previousArray = 0, previousTexture = 0, previousUnit = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

        glViewport(0, 0, kScreenWidth, kScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(path.program);
        glUniform2f(glGetUniformLocation(path.program, "uScreen"), float(kScreenWidth), float(kScreenHeight));
        glBindVertexArray(path.array);
        glBindBuffer(GL_ARRAY_BUFFER, path.buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target) {
            std::memcpy(target, data, bytes);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        }
        calls();

        glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
        glActiveTexture(GLenum(previousUnit));
        glBindVertexArray(GLuint(previousArray));
        glUseProgram(GLuint(previousProgram));
    }

    Path indexed, unindexed;
    GLuint indexBuffer = 0;
};

// The window, the device, the atlas and its 256 cells, the demo font and the floor, made once.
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
            s.cell = math::RandomInt(static_cast<int>(cells.size()));
            s.frame = cells[static_cast<std::size_t>(s.cell)].get();
            s.x = math::RandomFloat(static_cast<float>(kScreenWidth));
            s.y = math::RandomFloat(static_cast<float>(kScreenHeight));
            sprites.push_back(s);
        }
        loadFont();
        ready = floor.create() && font != nullptr;
        if (!ready)
            std::fprintf(stderr, "frame_bench: no floor program or no demo font\n");
    }

    bool ready = false;

    // One engine frame, ended by a one-pixel read-back or by the buffer swap alone; returns the GL
    // draw calls it took.
    int drawFrame(int frameNumber, int size, bool readBack = true)
    {
        gl->ResetViewportToDevice();
        gl->BeginFrame();
        gl->SetFullViewport();
        gl->Begin2D();
        const int before = gl->GetDrawCallCount();
        const float side = static_cast<float>(spriteSide(size));
        for (const Sprite& s : sprites) {
            const float x = shifted(s.x, frameNumber);
            if (side == kCell)
                s.frame->DrawAtF(FPoint(x, s.y));
            else
                s.frame->DrawRectF(x, s.y, side, side, FRect(0.0f, 1.0f, 0.0f, 1.0f));
        }
        if (size == kWithText) {
            Render::BindFont("default");
            for (int line = 0; line < kTextLines; ++line)
                Render::PrintStringF(lineX(line), lineY(line), lineText(line));
        }
        gl->End2D();
        gl->EndFrame();
        const int calls = gl->GetDrawCallCount() - before;
        gl->Present();
        if (readBack)
            benchmark::DoNotOptimize(gl->ReadPixels(0, 0, 1, 1));
        return calls;
    }

    // The same frame as bare GL, indexed or not.
    void drawFloorFrame(int frameNumber, int size, bool indexed)
    {
        buildFloorQuads(frameNumber, size);
        if (indexed)
            floor.drawIndexed(corners, runs);
        else
            floor.drawUnindexed(listed, runs);
        gl->Present();
        benchmark::DoNotOptimize(gl->ReadPixels(0, 0, 1, 1));
    }

    int programCount() const { return gl->GeneratedProgramCount(); }

private:
    static int spriteSide(int size) { return size == kWithText ? kCell : size; }
    static float shifted(float x, int frameNumber)
    {
        x += static_cast<float>(frameNumber % kScreenWidth);
        return x >= kScreenWidth ? x - kScreenWidth : x;
    }
    static float lineX(int line) { return float(8 + (line % 4) * 40); }
    static float lineY(int line) { return float(kScreenHeight - 20) - float(line) * 7.5f; }
    static std::string lineText(int line)
    {
        static const char* const words = "The lanterns of Dunmarrow glimmered on the quiet harbour while ";
        const std::size_t start = std::size_t(line * 7) % 24;
        return std::string(words + start, kLineLength);
    }

    // The frame's quads in both floors' forms: four corners (c0, c1, c2, c3), and the six listed
    // vertices of the engine's winding (c0, c1, c2, c2, c1, c3); the picture's bottom row at the bottom.
    void buildFloorQuads(int frameNumber, int size)
    {
        corners.clear();
        listed.clear();
        runs.clear();
        const float side = static_cast<float>(spriteSide(size));
        const float cellUV = float(kCell) / float(kAtlasSide);
        for (const Sprite& s : sprites) {
            const float x = shifted(s.x, frameNumber);
            const float u = float(s.cell % (kAtlasSide / kCell)) * cellUV;
            const float v = float(s.cell / (kAtlasSide / kCell)) * cellUV;
            const Vertex2D a(x, s.y, 0, 0xFFFFFFFFu, u, v), b(x + side, s.y, 0, 0xFFFFFFFFu, u + cellUV, v),
                c(x, s.y + side, 0, 0xFFFFFFFFu, u, v + cellUV),
                d(x + side, s.y + side, 0, 0xFFFFFFFFu, u + cellUV, v + cellUV);
            addQuad({a, b, c, c, b, d});
        }
        runs.push_back({atlasName, 0, int(sprites.size())});
        if (size == kWithText) {
            const int first = int(corners.size() / 4);
            for (int line = 0; line < kTextLines; ++line) {
                Render::buildGlyphVertices(*font, lineText(line), 0xFFFFFFFFu);
                const Vertex2D* glyphs = Render::getGlyphVertices();
                for (int glyph = 0; glyph < Render::getGlyphCount(); ++glyph) {
                    std::array<Vertex2D, 6> quad;
                    std::copy(glyphs + glyph * 6, glyphs + glyph * 6 + 6, quad.begin());
                    for (Vertex2D& vertex : quad) {
                        vertex.x += lineX(line);
                        vertex.y += lineY(line);
                    }
                    addQuad(quad);
                }
            }
            runs.push_back({fontName, first, int(corners.size() / 4) - first});
        }
    }

    void addQuad(const std::array<Vertex2D, 6>& six)
    {
        listed.insert(listed.end(), six.begin(), six.end());
        for (int i : {0, 1, 2, 5})
            corners.push_back({six[size_t(i)].x, six[size_t(i)].y, six[size_t(i)].color, six[size_t(i)].u,
                               six[size_t(i)].v});
    }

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
        atlasName = glName(atlas.deviceTexture);
    }

    void loadFont()
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(dataFolder);
        Render::FontDescription d;
        d.name = "default";
        d.Load("fonts/demo", true, 0);
        Render::LoadFont(d);
        std::filesystem::current_path(previous);
        font = Render::isFontLoaded("default") ? Render::findFont("default") : nullptr;
        if (font && font->texture)
            fontName = glName(font->texture->deviceTexture);
    }

    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    Render::Texture atlas;
    unsigned atlasName = 0;
    Render::Font* font = nullptr;
    unsigned fontName = 0;
    std::vector<std::unique_ptr<Render::PartialTexture>> cells;
    std::vector<Sprite> sprites;
    Floor floor;
    std::vector<FlatVertex> corners;
    std::vector<Vertex2D> listed;
    std::vector<Run> runs;
};

Scene& scene()
{
    static Scene* s = new Scene();   // kept to the end of the process, like the engine's device
    return *s;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    std::vector<double> engine, floor, unindexedFloor;
    // Engine and floor frames alternate, so all three see the same load on a shared machine.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        calls = sc.drawFrame(frame, size);
        const double engineSeconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        sc.drawFloorFrame(frame, size, true);
        floor.push_back(secondsSince(start));
        start = std::chrono::steady_clock::now();
        sc.drawFloorFrame(frame++, size, false);
        unindexedFloor.push_back(secondsSince(start));
        engine.push_back(engineSeconds);
        state.SetIterationTime(engineSeconds);
    }
    const double engineMs = median(engine) * 1e3, floorMs = median(floor) * 1e3;
    const double unindexedMs = median(unindexedFloor) * 1e3;
    state.counters["engine_ms"] = engineMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0.0 ? engineMs / floorMs : 0.0;
    state.counters["unindexed_floor_ms"] = unindexedMs;
    state.counters["unindexed_ratio"] = unindexedMs > 0.0 ? engineMs / unindexedMs : 0.0;
    state.counters["fps"] = engineMs > 0.0 ? 1e3 / engineMs : 0.0;
    state.counters["draw_calls"] = calls;
    state.counters["programs"] = sc.programCount();
}
// size 64 and 16: sprites alone; size 0: 64 × 64 sprites with 100 lines of text on top.
BENCHMARK(BM_SpriteFrame)->ArgName("size")->Arg(64)->Arg(16)->Arg(kWithText)->Unit(benchmark::kMillisecond)->UseManualTime();

// The engine's frames alone, back to back, each ended by the buffer swap and no read-back: the
// device keeps at most two frames in flight, so the time from one swap to the next is the
// steady-state frame, drawing overlapping the rasteriser's work on the frame before. This is how
// bench/love_frame measures LÖVE by default.
void BM_SpriteFrameSteady(benchmark::State& state)
{
    Scene& sc = scene();
    if (!sc.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    for (int frame = 0; frame < 10; ++frame)   // warm-up: the pipeline fills
        sc.drawFrame(frame, size, false);
    int frame = 10;
    std::vector<double> frames;
    auto last = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sc.drawFrame(frame++, size, false);
        const double seconds = secondsSince(last);
        last = std::chrono::steady_clock::now();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double ms = median(frames) * 1e3;
    state.counters["engine_ms"] = ms;
    state.counters["fps"] = ms > 0.0 ? 1e3 / ms : 0.0;
}
BENCHMARK(BM_SpriteFrameSteady)->ArgName("size")->Arg(64)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
