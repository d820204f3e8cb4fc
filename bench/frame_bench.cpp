// One frame of a busy 2-D scene: 5,000 sprites from one 1024 × 1024 atlas of 64 × 64 cells, drawn
// through the ordinary texture calls on a 1024 × 768 offscreen window, each sprite one pixel
// further to the right every frame. The argument is the drawn size of a sprite: 64 (its own size)
// or 16 (scaled down); the third case draws 64 × 64 sprites and then 100 lines of 40 characters of
// the demo font on top.
//
// Every iteration draws the frame twice on the same context: through the engine, and as a bare-GL
// floor (the same quads from the same atlas and font texture, in one vertex buffer of the engine's
// vertex format filled the same way, one draw call per texture, a shader that only multiplies
// texture and vertex colour, the same blending). The time column is the engine's frame; the
// counters give the median engine and floor frame in milliseconds and their ratio, frames per
// second, and the engine's GL draw calls and fixed-function programs.
//
// Each frame ends with a one-pixel read-back, so the GPU's (llvmpipe's) work is inside the frame.
#include "Platform/NativeWindow.h"
#include "Render/GL/GLObjects.h"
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

// The floor: a minimal GL program and one streamed vertex buffer of Vertex2D.
class Floor
{
public:
    bool create()
    {
        const char* vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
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
        const char* fragment = R"(#version 330 core
in vec4 vColour;
in vec2 vTex;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vTex) * vColour; }
)";
        program = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        screenLocation = glGetUniformLocation(program, "uScreen");
        glGenVertexArrays(1, &array);
        glGenBuffers(1, &buffer);
        GLint previousArray = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizei stride = sizeof(Vertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        glBindVertexArray(GLuint(previousArray));
        return ok == GL_TRUE;
    }

    // Draws the vertices in runs of one texture each: (texture, first vertex, count).
    struct Run
    {
        unsigned texture;
        int first;
        int count;
    };
    void draw(const std::vector<Vertex2D>& vertices, const std::vector<Run>& runs)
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
        glUseProgram(program);
        glUniform2f(screenLocation, float(kScreenWidth), float(kScreenHeight));
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(Vertex2D));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes,
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target) {
            std::memcpy(target, vertices.data(), size_t(bytes));
            glUnmapBuffer(GL_ARRAY_BUFFER);
        }
        for (const Run& run : runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }

        glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
        glActiveTexture(GLenum(previousUnit));
        glBindVertexArray(GLuint(previousArray));
        glUseProgram(GLuint(previousProgram));
    }

private:
    GLuint program = 0;
    GLuint array = 0;
    GLuint buffer = 0;
    GLint screenLocation = -1;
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

    // One engine frame; returns the GL draw calls it took.
    int drawFrame(int frameNumber, int size)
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
        benchmark::DoNotOptimize(gl->ReadPixels(0, 0, 1, 1));
        return calls;
    }

    // The same frame as bare GL.
    void drawFloorFrame(int frameNumber, int size)
    {
        vertices.clear();
        runs.clear();
        const float side = static_cast<float>(spriteSide(size));
        const float cellUV = float(kCell) / float(kAtlasSide);
        for (const Sprite& s : sprites) {
            const float x = shifted(s.x, frameNumber);
            const float u = float(s.cell % (kAtlasSide / kCell)) * cellUV;
            const float v = float(s.cell / (kAtlasSide / kCell)) * cellUV;
            addQuad(x, s.y, side, side, u, v, u + cellUV, v + cellUV, 0xFFFFFFFFu);
        }
        runs.push_back({atlasName, 0, int(vertices.size())});
        if (size == kWithText) {
            const int first = int(vertices.size());
            for (int line = 0; line < kTextLines; ++line) {
                Render::buildGlyphVertices(*font, lineText(line), 0xFFFFFFFFu);
                const Vertex2D* glyphs = Render::getGlyphVertices();
                for (int i = 0; i < Render::getGlyphCount() * 6; ++i) {
                    Vertex2D vertex = glyphs[i];
                    vertex.x += lineX(line);
                    vertex.y += lineY(line);
                    vertices.push_back(vertex);
                }
            }
            runs.push_back({fontName, first, int(vertices.size()) - first});
        }
        floor.draw(vertices, runs);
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

    // Two triangles of the engine's winding, the picture's bottom row at the bottom.
    void addQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, uint32_t colour)
    {
        const Vertex2D a(x, y, 0, colour, u0, v0), b(x + w, y, 0, colour, u1, v0), c(x, y + h, 0, colour, u0, v1),
            d(x + w, y + h, 0, colour, u1, v1);
        vertices.insert(vertices.end(), {a, b, c, c, b, d});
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
    std::vector<Vertex2D> vertices;
    std::vector<Floor::Run> runs;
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
    std::vector<double> engine, floor;
    // Engine and floor frames alternate, so both see the same load on a shared machine.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        calls = sc.drawFrame(frame, size);
        const double engineSeconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        sc.drawFloorFrame(frame++, size);
        floor.push_back(secondsSince(start));
        engine.push_back(engineSeconds);
        state.SetIterationTime(engineSeconds);
    }
    const double engineMs = median(engine) * 1e3, floorMs = median(floor) * 1e3;
    state.counters["engine_ms"] = engineMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0.0 ? engineMs / floorMs : 0.0;
    state.counters["fps"] = engineMs > 0.0 ? 1e3 / engineMs : 0.0;
    state.counters["draw_calls"] = calls;
    state.counters["programs"] = sc.programCount();
}
// size 64 and 16: sprites alone; size 0: 64 × 64 sprites with 100 lines of text on top.
BENCHMARK(BM_SpriteFrame)->ArgName("size")->Arg(64)->Arg(16)->Arg(kWithText)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
