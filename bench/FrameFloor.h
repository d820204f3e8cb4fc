#pragma once
// The floor of a scene benchmark: the quads a frame of the engine really drew (every picture,
// size, position, blend and colour, captured from the GL device while the frame was timed) drawn
// again by bare GL in as few calls as the blends allow: one program, one vertex buffer, every
// picture in one texture array of atlas pages, one draw per run of draws with the same blend.
// Untimed work (reading pictures back into the atlas, transforming and uploading the corners) is
// done by prepare(); draw() is the timed frame: the clear, the draws, the finish.
//
// What the floor leaves out, and the counters say how much: draws into render targets (their
// result reaches the window as a picture drawn later, which the floor draws), lines and meshes,
// clip planes and scissor rectangles (the floor draws the whole quads, never less than the
// engine), the other texture stages and the texture matrix.
#include "Render/GL/FrameCapture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class FrameFloor
{
public:
    static constexpr int kPage = 4096;        // atlas page side in pixels
    static constexpr GLuint kUnit = 24;       // a texture unit the device's programs never use

    FrameFloor(int width, int height) : width(width), height(height)
    {
        program = makeProgram();
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glGenTextures(1, &atlas);
        GLint savedArray = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedArray);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(20));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        std::vector<uint32_t> indices;
        for (uint32_t c = 0; c < 4u * kMaxQuads; c += 4)
            indices.insert(indices.end(), {c, c + 1, c + 2, c + 2, c + 1, c + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(GLuint(savedArray));
        // A white corner of page 0 for draws without a picture.
        pages.emplace_back(std::size_t(kPage) * kPage, 0u);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pages[0][std::size_t(y) * kPage + std::size_t(x)] = 0xFFFFFFFFu;
        shelfX = 4;
        shelfHeight = 4;
    }
    ~FrameFloor()
    {
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteTextures(1, &atlas);
    }
    FrameFloor(const FrameFloor&) = delete;
    FrameFloor& operator=(const FrameFloor&) = delete;

    // Turns one captured frame into the floor's corners and runs; pictures seen for the first
    // time join the atlas.
    void prepare(const Render::FrameCapture& capture)
    {
        corners.clear();
        runs.clear();
        left = LeftOut{};
        left.uncaptured = capture.uncaptured;
        for (const Render::CapturedDraw& d : capture.draws)
            addDraw(capture, d);
        if (atlasDirty)
            uploadAtlas();
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Corner)), corners.data(), GL_STREAM_DRAW);
    }

    // The timed part: the frame's clear and its quads, finished on the GPU; its milliseconds go to
    // ms. Returns the draw calls.
    int draw(double& ms)
    {
        saveState();
        const auto before = std::chrono::steady_clock::now();
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glActiveTexture(GL_TEXTURE0 + kUnit);
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlas);
        glBindSampler(kUnit, 0);
        int calls = 0;
        int blend = -1;
        for (const Run& run : runs)
        {
            if (run.blend != blend)
                setBlend(blend = run.blend);
            glDrawElementsBaseVertex(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_INT, nullptr, run.firstQuad * 4);
            ++calls;
        }
        glFinish();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        restoreState();
        return calls;
    }

    // What the last prepared frame left out of the floor.
    struct LeftOut
    {
        int toTarget = 0, uncaptured = 0, clipped = 0, contentProgram = 0;
    };
    const LeftOut& leftOut() const { return left; }
    int pageCount() const { return int(pages.size()); }

private:
    struct Corner
    {
        float x, y, z, w;
        uint32_t colour;
        float u, v, page;
    };
    struct Run
    {
        int blend;   // -1 blending off, else the blend mode
        int firstQuad;
        int quads;
    };
    struct Place
    {
        int page, x, y, width, height;
        unsigned version = 0;   // the texture's version when it was read
    };
    static constexpr int kMaxQuads = 65536;

    static GLuint makeProgram()
    {
        const char* vertexText = "#version 330 core\n"
                                 "layout(location = 0) in vec4 aPosition;\n"
                                 "layout(location = 1) in vec4 aColour;\n"
                                 "layout(location = 2) in vec3 aUV;\n"
                                 "out vec4 vColour; out vec3 vUV;\n"
                                 "void main() { gl_Position = aPosition; vColour = aColour; vUV = aUV; }\n";
        const char* fragmentText = "#version 330 core\n"
                                   "uniform sampler2DArray uAtlas;\n"
                                   "in vec4 vColour; in vec3 vUV; out vec4 colour;\n"
                                   "void main() { colour = texture(uAtlas, vUV) * vColour; }\n";
        const GLuint made = glCreateProgram();
        for (const auto& [kind, text] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertexText},
                                         std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, fragmentText}})
        {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(made, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(made);
        GLint saved = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &saved);
        glUseProgram(made);
        glUniform1i(glGetUniformLocation(made, "uAtlas"), GLint(kUnit));
        glUseProgram(GLuint(saved));
        return made;
    }

    void addDraw(const Render::FrameCapture& capture, const Render::CapturedDraw& d)
    {
        if (d.toTarget)
        {
            ++left.toTarget;
            return;
        }
        left.clipped += (d.scissored || d.clipPlanes) ? 1 : 0;
        left.contentProgram += d.contentProgram ? 1 : 0;
        const Place place = d.texture ? placeOf(d.texture, d.textureVersion) : Place{0, 0, 0, 4, 4};
        const int blend = d.blending ? d.blendMode : -1;
        const int firstQuad = int(corners.size() / 4);
        auto add = [&](const Vertex2D& c) { corners.push_back(toCorner(c, d, place)); };
        const Vertex2D* from = capture.corners.data() + d.first;
        if (d.quads)
            for (int i = 0; i < d.count; ++i)
                add(from[i]);
        else
            for (int i = 0; i + 3 <= d.count; i += 3)
            {
                add(from[i]);
                add(from[i + 1]);
                add(from[i + 2]);
                add(from[i + 2]);
            }
        const int quads = int(corners.size() / 4) - firstQuad;
        if (quads <= 0)
            return;
        if (!runs.empty() && runs.back().blend == blend && runs.back().quads + quads <= kMaxQuads)
            runs.back().quads += quads;
        else
            runs.push_back(Run{blend, firstQuad, quads});
    }

    Corner toCorner(const Vertex2D& c, const Render::CapturedDraw& d, const Place& place) const
    {
        const math::Matrix4& m = d.toClip;
        const float x = c.x * m(0, 0) + c.y * m(1, 0) + c.z * m(2, 0) + m(3, 0);
        const float y = c.x * m(0, 1) + c.y * m(1, 1) + c.z * m(2, 1) + m(3, 1);
        const float w = c.x * m(0, 3) + c.y * m(1, 3) + c.z * m(2, 3) + m(3, 3);
        // From the draw's viewport (y from the top) to the whole window's clip space.
        const float sx = float(d.viewportWidth) / float(width);
        const float sy = float(d.viewportHeight) / float(height);
        const float ox = (2.0f * float(d.viewportX) + float(d.viewportWidth)) / float(width) - 1.0f;
        const float oy = 1.0f - (2.0f * float(d.viewportY) + float(d.viewportHeight)) / float(height);
        Corner out;
        out.x = x * sx + ox * w;
        out.y = y * sy + oy * w;
        out.z = 0.0f;
        out.w = w;
        out.colour = c.color;
        // Coordinates past the picture's edge are clamped into its place (the engine may repeat).
        const float u = std::clamp(c.u, 0.0f, 1.0f), v = std::clamp(c.v, 0.0f, 1.0f);
        out.u = (float(place.x) + u * float(place.width)) / float(kPage);
        out.v = (float(place.y) + v * float(place.height)) / float(kPage);
        out.page = float(place.page);
        return out;
    }

    // The picture's place in the atlas, read back from its GL texture the first time, and again
    // into the same place when its pixels were written since (the device's atlas pages).
    Place placeOf(GLuint texture, unsigned version)
    {
        const auto known = places.find(texture);
        if (known != places.end() && known->second.version == version)
            return known->second;
        GLint savedUnit = 0, savedTexture = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
        glActiveTexture(GL_TEXTURE0 + kUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint32_t> pixels(std::size_t(std::max(w, 1)) * std::size_t(std::max(h, 1)), 0xFFFFFFFFu);
        if (w > 0 && h > 0)
        {
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
        glActiveTexture(GLenum(savedUnit));
        // Larger than a page: its top-left page's worth stands for it (the samples cost the same).
        const int pw = std::clamp(int(w), 1, kPage), ph = std::clamp(int(h), 1, kPage);
        Place place = known != places.end() ? known->second : allocate(pw, ph);
        place.version = version;
        for (int y = 0; y < ph; ++y)
            std::memcpy(&pages[std::size_t(place.page)][std::size_t(place.y + y) * kPage + std::size_t(place.x)],
                        &pixels[std::size_t(y) * std::size_t(std::max(w, 1))], std::size_t(pw) * 4);
        atlasDirty = true;
        places[texture] = place;
        return place;
    }

    // Shelf packing with a pixel between pictures.
    Place allocate(int w, int h)
    {
        if (shelfX + w > kPage)
        {
            shelfY += shelfHeight + 1;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > kPage)
        {
            pages.emplace_back(std::size_t(kPage) * kPage, 0u);
            shelfX = shelfY = shelfHeight = 0;
        }
        const Place place{int(pages.size()) - 1, shelfX, shelfY, w, h};
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        return place;
    }

    void uploadAtlas()
    {
        atlasDirty = false;
        GLint savedUnit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &savedUnit);
        glActiveTexture(GL_TEXTURE0 + kUnit);
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kPage, kPage, GLsizei(pages.size()), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        for (std::size_t p = 0; p < pages.size(); ++p)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, GLint(p), kPage, kPage, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            pages[p].data());
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
        glActiveTexture(GLenum(savedUnit));
    }

    static void setBlend(int blend)
    {
        if (blend < 0)
        {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        switch (blend)
        {
        case 1: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
        case 2: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case 3: glBlendFunc(GL_ONE, GL_ZERO); break;
        case 4: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); break;
        default: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        }
    }

    // The device keeps its own notes of GL state: whatever the floor changes is put back.
    void saveState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &saved.vertexArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.unit);
        glGetIntegerv(GL_VIEWPORT, saved.viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &saved.source);
        glGetIntegerv(GL_BLEND_DST_RGB, &saved.destination);
        saved.blend = glIsEnabled(GL_BLEND);
        saved.scissor = glIsEnabled(GL_SCISSOR_TEST);
        saved.depth = glIsEnabled(GL_DEPTH_TEST);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, saved.clear);
    }
    void restoreState()
    {
        glUseProgram(GLuint(saved.program));
        glBindVertexArray(GLuint(saved.vertexArray));
        glActiveTexture(GLenum(saved.unit));
        glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
        glBlendFunc(GLenum(saved.source), GLenum(saved.destination));
        (saved.blend ? glEnable : glDisable)(GL_BLEND);
        (saved.scissor ? glEnable : glDisable)(GL_SCISSOR_TEST);
        (saved.depth ? glEnable : glDisable)(GL_DEPTH_TEST);
        glClearColor(saved.clear[0], saved.clear[1], saved.clear[2], saved.clear[3]);
    }
    struct SavedState
    {
        GLint program = 0, vertexArray = 0, unit = 0, viewport[4] = {0, 0, 0, 0}, source = 0, destination = 0;
        GLboolean blend = GL_FALSE, scissor = GL_FALSE, depth = GL_FALSE;
        GLfloat clear[4] = {0, 0, 0, 0};
    };

    int width, height;
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, atlas = 0;
    std::vector<std::vector<uint32_t>> pages;
    std::map<GLuint, Place> places;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool atlasDirty = true;
    std::vector<Corner> corners;
    std::vector<Run> runs;
    LeftOut left;
    SavedState saved;
};
