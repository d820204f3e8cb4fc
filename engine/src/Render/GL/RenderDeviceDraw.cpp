// The render device's drawing: immediate quads, triangles and lines, retained vertex buffers, and
// the batch that joins consecutive immediate draws into one GL draw call. Retained buffers of
// four-corner quads are drawn through the batch's static index buffer too.
//
// Batching: immediate draws append their quads (already through the world transform, on the CPU)
// to one array of four corners each; the array is drawn in one indexed call, through one static
// index buffer that every batch shares, when anything that affects how it is drawn is about to
// change (state, textures, projection, viewport, clipping), before a draw of another kind, and
// before read-back and presentation. Draw order is therefore the order of the calls. A triangle
// that is no quad's half goes in as a quad whose last two corners are the same: its second
// triangle has no area and draws nothing, and the batch stays one call.
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Util/Log.h"
#include "Render/GL/FixedFunctionProgram.h"
#include "Render/GL/GLObjects.h"
#include "Render/GL/StreamBuffer.h"
#include "Render/VertexBufferIndexed.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace Render {

namespace {

// Vertex formats: Vertex2D, Vertex2UV, Vertex3UV, and FlatVertex: a Vertex2D batch whose z is 0
// throughout goes to GL without it.
enum VertexFormat
{
    FORMAT_1UV = 0,
    FORMAT_2UV = 1,
    FORMAT_3UV = 2,
    FORMAT_FLAT = 3,
};

constexpr std::size_t STRIDES[4] = {sizeof(Vertex2D), sizeof(Vertex2UV), sizeof(Vertex3UV), sizeof(FlatVertex)};
constexpr std::size_t STREAM_BYTES = 4u << 20;
// A batch is drawn once it holds this many quads: 16-bit indices reach all their corners.
constexpr int BATCH_QUADS = 16384;

// Quad i is corners 4i..4i+3 (c0, c1, c2, c3) as the triangles (c0, c1, c2) and (c2, c1, c3): the
// triangles of a strip of the four corners, windings included.
std::vector<uint16_t> quadIndexPattern(int quads)
{
    std::vector<uint16_t> indices;
    indices.reserve(size_t(quads) * 6);
    for (int i = 0; i < quads; ++i)
    {
        const auto c = uint16_t(4 * i);
        indices.insert(indices.end(), {c, uint16_t(c + 1), uint16_t(c + 2), uint16_t(c + 2), uint16_t(c + 1),
                                       uint16_t(c + 3)});
    }
    return indices;
}

void describeFormat(int format, std::size_t baseOffset)
{
    const GLsizei stride = GLsizei(STRIDES[format]);
    auto at = [baseOffset](std::size_t offset) {
        return reinterpret_cast<const void*>(baseOffset + offset);
    };
    // A two-component position reads z as 0.
    const bool flat = format == FORMAT_FLAT;
    const std::size_t zBytes = flat ? 0 : 4;
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, flat ? 2 : 3, GL_FLOAT, GL_FALSE, stride, at(0));
    // Packed 0xAARRGGBB is blue, green, red, alpha in memory.
    glEnableVertexAttribArray(ATTRIB_COLOUR);
    glVertexAttribPointer(ATTRIB_COLOUR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(8 + zBytes));
    glEnableVertexAttribArray(ATTRIB_TEXCOORD0);
    glVertexAttribPointer(ATTRIB_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, stride, at(12 + zBytes));
    // Coordinates a format lacks read as (0, 0).
    if (format == FORMAT_2UV || format == FORMAT_3UV)
    {
        glEnableVertexAttribArray(ATTRIB_TEXCOORD1);
        glVertexAttribPointer(ATTRIB_TEXCOORD1, 2, GL_FLOAT, GL_FALSE, stride, at(24));
    }
    else
    {
        glDisableVertexAttribArray(ATTRIB_TEXCOORD1);
        glVertexAttrib2f(ATTRIB_TEXCOORD1, 0.0f, 0.0f);
    }
    if (format == FORMAT_3UV)
    {
        glEnableVertexAttribArray(ATTRIB_TEXCOORD2);
        glVertexAttribPointer(ATTRIB_TEXCOORD2, 2, GL_FLOAT, GL_FALSE, stride, at(32));
    }
    else
    {
        glDisableVertexAttribArray(ATTRIB_TEXCOORD2);
        glVertexAttrib2f(ATTRIB_TEXCOORD2, 0.0f, 0.0f);
    }
}

Vertex2D corner(const math::Vector3& p, uint32_t colour, float u, float v)
{
    return Vertex2D(p.x, p.y, p.z, colour, u, v);
}

bool zIsZero(const Vertex2D* vertices, int count)
{
    for (int i = 0; i < count; ++i)
        if (vertices[i].z != 0.0f)
            return false;
    return true;
}

bool sameVertex(const Vertex2D& a, const Vertex2D& b)
{
    return std::memcmp(&a, &b, sizeof(Vertex2D)) == 0;
}

// Whether six listed vertices are a quad's two triangles in the batch's order (c0, c1, c2, c2, c1, c3).
bool isQuadPair(const Vertex2D* six)
{
    return sameVertex(six[3], six[2]) && sameVertex(six[4], six[1]);
}

// A triangle as a quad with no second triangle.
void appendTriangleAsQuad(std::vector<Vertex2D>& corners, const Vertex2D* three)
{
    corners.insert(corners.end(), {three[0], three[1], three[2], three[2]});
}

// Whether a stage argument's alpha is the vertex colour's or the texture's, uncomplemented (at the
// first stage the current colour is the vertex colour).
bool alphaOfColourOrTexture(int code)
{
    const int which = code & 15;
    return (code & ARG_COMPLEMENT) == 0 && (which == ARG_DIFFUSE || which == ARG_CURRENT || which == ARG_TEXTURE);
}

bool everyAlphaFull(const unsigned char* corners, int count, std::size_t stride)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t colour = 0;
        std::memcpy(&colour, corners + std::size_t(i) * stride + offsetof(Vertex2D, color), sizeof colour);
        if ((colour >> 24) != 0xFFu)
            return false;
    }
    return true;
}

bool everyColourWhite(const unsigned char* corners, int count, std::size_t stride)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t colour = 0;
        std::memcpy(&colour, corners + std::size_t(i) * stride + offsetof(Vertex2D, color), sizeof colour);
        if (colour != 0xFFFFFFFFu)
            return false;
    }
    return true;
}

GLenum primitiveOf(int primitive)
{
    return GLenum(primitive);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Objects

void RenderDeviceImpl::createDrawObjects()
{
    programs = std::make_unique<ProgramCache>();
    if (!programs->create())
        showErrorBox("The device's shader programs could not be made; nothing will be drawn.");
    activeProgram = nullptr;
    usedProgram = 0;
    stream = std::make_unique<StreamBuffer>();
    stream->create(STREAM_BYTES);

    glGenBuffers(1, &quadIndices);
    glGenVertexArrays(4, formatArrays);
    for (int format = 0; format < 4; ++format)
    {
        glBindVertexArray(formatArrays[format]);
        glBindBuffer(GL_ARRAY_BUFFER, stream->name());
        describeFormat(format, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    }
    const std::vector<uint16_t> pattern = quadIndexPattern(BATCH_QUADS);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pattern.size() * sizeof(uint16_t)), pattern.data(),
                 GL_STATIC_DRAW);
    glGenVertexArrays(1, &retainedArray);

    // Sampler objects: point / linear × wrap / clamp, and linear with mip levels for cube maps.
    glGenSamplers(5, samplers);
    for (int i = 0; i < 5; ++i)
    {
        const bool linear = i == 1 || i == 3 || i == 4;
        const bool clamp = i >= 2;
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, i == 4 ? GL_LINEAR_MIPMAP_LINEAR : filter);
        const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_R, wrap);
    }
    // Clip distances are enabled as the draws need them (a program writes only the planes in use).
    for (int i = 0; i < MAX_CLIP_PLANES; ++i)
        glDisable(GLenum(GL_CLIP_DISTANCE0 + i));
    enabledClipDistances = 0;

    atlas = std::make_unique<PictureAtlas>();
    batch.reserve(size_t(BATCH_QUADS) * 4 * sizeof(Vertex3UV));
    batchQuadCount = 0;
    draw.dirty = true;
}

void RenderDeviceImpl::releaseDrawObjects()
{
    batchQuadCount = 0;
    batch.clear();
    lineVertices.clear();
    if (programs)
        programs->destroy();
    programs.reset();
    activeProgram = nullptr;
    usedProgram = 0;
    if (stream)
        stream->destroy();
    stream.reset();
    glDeleteVertexArrays(4, formatArrays);
    glDeleteVertexArrays(1, &retainedArray);
    glDeleteBuffers(1, &quadIndices);
    glDeleteSamplers(5, samplers);
    atlasOwnName = 0;
    if (atlas)
        atlas->destroy();
    atlas.reset();
    noteAtlasBytes();
    quadIndices = 0;
    std::fill(std::begin(formatArrays), std::end(formatArrays), 0u);
    retainedArray = 0;
    std::fill(std::begin(samplers), std::end(samplers), 0u);
}

// ---------------------------------------------------------------------------------------------
// The batch

bool RenderDeviceImpl::worldIsAffine() const
{
    const math::Matrix4& w = transforms.world;
    return w(0, 3) == 0.0f && w(1, 3) == 0.0f && w(2, 3) == 0.0f && w(3, 3) == 1.0f;
}

void RenderDeviceImpl::transformToWorld(unsigned char* vertices, int count, std::size_t stride) const
{
    const math::Matrix4& w = transforms.world;
    if (w == math::Matrix4::IDENTITY)
        return;
    for (int i = 0; i < count; ++i)
    {
        float* p = reinterpret_cast<float*>(vertices + size_t(i) * stride);
        const float x = p[0], y = p[1], z = p[2];
        p[0] = x * w(0, 0) + y * w(1, 0) + z * w(2, 0) + w(3, 0);
        p[1] = x * w(0, 1) + y * w(1, 1) + z * w(2, 1) + w(3, 1);
        p[2] = x * w(0, 2) + y * w(1, 2) + z * w(2, 2) + w(3, 2);
    }
}

void RenderDeviceImpl::submitQuads(const void* corners, int quads, int format)
{
    if (!programs || !programs->isValid() || quads <= 0)
        return;
    flushLines();
    settleBlend();
    if (batchQuadCount && batchFormat != format)
        FlushBatch();
    const std::size_t quadBytes = 4 * STRIDES[format];
    const auto* source = static_cast<const unsigned char*>(corners);
    const bool mapped = atlasServes(source, quads, format);
    while (quads > 0)
    {
        const int taken = std::min(quads, BATCH_QUADS - batchQuadCount);
        appendQuads(source, taken, format, mapped);
        source += size_t(taken) * quadBytes;
        quads -= taken;
    }
}

void RenderDeviceImpl::appendQuads(const unsigned char* corners, int quads, int format, bool mapped)
{
    const std::size_t stride = STRIDES[format];
    const std::size_t start = size_t(batchQuadCount) * 4 * stride;
    batch.resize(start + size_t(quads) * 4 * stride);
    std::memcpy(batch.data() + start, corners, size_t(quads) * 4 * stride);
    if (mapped)
        mapIntoAtlas(batch.data() + start, quads * 4, stride);
    if (!batchQuadCount)
    {
        batchFlat = true;
        batchOpaque = true;
        batchWhite = true;
    }
    batchOpaque = batchOpaque && drawsOpaque(batch.data() + start, quads * 4, stride);
    batchWhite = batchWhite && everyColourWhite(batch.data() + start, quads * 4, stride);
    batchFormat = format;
    batchQuadCount += quads;
    // A projective world matrix cannot be applied ahead: the GPU applies it to this draw. A
    // content program gets the vertices as given, as its own constants place them.
    const bool worldInShader = !worldIsAffine() || currentShader;
    if (!worldInShader)
        transformToWorld(batch.data() + start, quads * 4, stride);
    if (format == FORMAT_1UV && batchFlat)
        batchFlat = zIsZero(reinterpret_cast<const Vertex2D*>(batch.data() + start), quads * 4);
    if (worldInShader)
        flushBatch(true);
    else if (batchQuadCount >= BATCH_QUADS || !joinDraws)
        FlushBatch();
}

bool RenderDeviceImpl::drawsOpaque(const unsigned char* corners, int count, std::size_t stride) const
{
    // One stage at most, no program of the content's: the fragment's alpha is the product the
    // first stage makes of the vertex colour's and the texture's.
    if (currentShader || stagesUsed > 1 || draw.stages[1].colorOp != OP_DISABLE)
        return false;
    const StageState& stage = draw.stages[0];
    bool readsTexture = false;
    if (stage.colorOp != OP_DISABLE && stage.alphaOp != OP_DISABLE)
    {
        const bool first = stage.alphaOp == OP_SELECTARG1 || stage.alphaOp == OP_MODULATE;
        const bool second = stage.alphaOp == OP_SELECTARG2 || stage.alphaOp == OP_MODULATE;
        if (!first && !second)
            return false;
        if ((first && !alphaOfColourOrTexture(stage.alphaArg1)) || (second && !alphaOfColourOrTexture(stage.alphaArg2)))
            return false;
        readsTexture = (first && (stage.alphaArg1 & 15) == ARG_TEXTURE) || (second && (stage.alphaArg2 & 15) == ARG_TEXTURE);
    }
    if (readsTexture && !samplesOpaquePicture())
        return false;
    // The vertex colour's alpha counts even where the stage does not read it: it costs no more
    // to ask than to work out whether it is read.
    return everyAlphaFull(corners, count, stride);
}

bool RenderDeviceImpl::samplesOpaquePicture() const
{
    const StageState& stage = draw.stages[0];
    if (stage.textureKind == STAGE_TEXTURE_NONE)
        return true;   // sampled as white
    if (stage.textureKind != STAGE_TEXTURE_2D || !boundTexture)
        return false;
    const GLTexture* picture = dynamic_cast<const GLTexture*>(boundTexture->deviceTexture);
    // The stage samples the bound picture's own texture or its copy on an atlas page.
    return picture && picture->opaque && stage.texture != 0 &&
           (stage.texture == picture->name || (atlasOwnName == picture->name && stage.texture == atlasStage.page));
}

void RenderDeviceImpl::flatten(int first, int count, FlatVertex* target) const
{
    const auto* from = reinterpret_cast<const Vertex2D*>(batch.data()) + first;
    for (int i = 0; i < count; ++i)
        target[i] = FlatVertex{from[i].x, from[i].y, from[i].color, from[i].u, from[i].v};
}

void RenderDeviceImpl::FlushBatch()
{
    flushLines();
    flushBatch(false);
}

void RenderDeviceImpl::flushLines()
{
    if (lineVertices.empty())
        return;
    // Moved out first: the draw below must not find them waiting.
    std::vector<Vertex2D> lines;
    lines.swap(lineVertices);
    drawUnbatched(GL_LINES, lines.data(), int(lines.size()), FORMAT_1UV, true);
    lines.clear();
    lineVertices.swap(lines);
}

void RenderDeviceImpl::flushBatch(bool worldInShader)
{
    if (!batchQuadCount)
        return;
    const int quads = batchQuadCount;
    batchQuadCount = 0;
    if (!context || !stream)
        return;
    const int format = batchFormat == FORMAT_1UV && batchFlat ? FORMAT_FLAT : batchFormat;
    const std::size_t stride = STRIDES[format];
    float untouchedDepth = 1.0f;
    const bool lastFirst = mayDrawLastFirst(quads, worldInShader, untouchedDepth);
    const int first = stream->write(size_t(quads) * 4 * stride, stride, [&](void* target) {
        writeBatch(quads, format, lastFirst, static_cast<unsigned char*>(target));
    });
    if (first < 0)
        return;
    if (frameCapture)
        captureDraw(batch.data(), quads * 4, batchFormat, true, !worldInShader);
    prepareDraw(!worldInShader, batchWhite);
    glBindVertexArray(formatArrays[format]);
    // Alpha blending of fragments whose alpha is 1 leaves exactly the fragments: the rasteriser
    // is spared reading and mixing the pixels under them.
    const bool blendSkipped = batchOpaque && blendingOn && blendMode == BLEND_ALPHA;
    if (blendSkipped)
        glDisable(GL_BLEND);
    if (lastFirst)
        beginLastFirst(untouchedDepth);
    drawQuadCorners(quads, first);
    if (lastFirst)
        endLastFirst();
    if (blendSkipped)
        glEnable(GL_BLEND);
}

void RenderDeviceImpl::writeBatch(int quads, int format, bool lastFirst, unsigned char* target) const
{
    const std::size_t quadBytes = 4 * STRIDES[format];
    for (int i = 0; i < quads; ++i)
    {
        const int from = lastFirst ? quads - 1 - i : i;
        unsigned char* to = target + std::size_t(i) * quadBytes;
        if (format == FORMAT_FLAT)
            flatten(from * 4, 4, reinterpret_cast<FlatVertex*>(to));
        else
            std::memcpy(to, batch.data() + std::size_t(from) * quadBytes, quadBytes);
    }
}

bool RenderDeviceImpl::mayDrawLastFirst(int quads, bool worldInShader, float& untouchedDepth) const
{
    // Fragments that replace what is under them: the last quad over a pixel decides it, and the
    // rasteriser's early depth test lets it skip shading everything the later quads hide. A few
    // quads overlap too little to pay for the depth clear.
    const bool replaces = !blendingOn || blendMode == BLEND_REPLACE || (batchOpaque && blendMode == BLEND_ALPHA);
    if (quads < kLastFirstQuads || !replaces || worldInShader || !batchFlat || !windowDepth)
        return false;
    // Only over a window depth buffer that holds nothing of this frame's (the frame's own depth
    // clear, still to come, covers what this one writes), with no test of the frame's own in force
    // and a program that decides no depth of its own.
    if (renderingToTarget || dropsDraw() || depthTestOn || !depthClearPending || currentShader ||
        !(viewport == pendingDepthViewport))
        return false;
    // Every corner lies at z 0: its depth must be one and the same across the batch.
    const math::Matrix4 toClip = transforms.view * transforms.projection;
    if (toClip(0, 2) != 0.0f || toClip(1, 2) != 0.0f || toClip(0, 3) != 0.0f || toClip(1, 3) != 0.0f ||
        !(toClip(3, 3) > 0.0f))
        return false;
    const float ndc = toClip(3, 2) / toClip(3, 3);
    const float depth = viewportMinZ + (ndc * 0.5f + 0.5f) * (viewportMaxZ - viewportMinZ);
    if (!(ndc > -1.0f && ndc < 1.0f && depth > 0.001f && depth < 0.999f))
        return false;
    untouchedDepth = depth < 0.5f ? 1.0f : 0.0f;
    return true;
}

void RenderDeviceImpl::beginLastFirst(float untouchedDepth)
{
    // A pixel passes while its depth is still the cleared one: the first quad drawn there (the
    // last of the batch) writes the batch's depth, and every quad drawn after it there fails.
    glDepthMask(GL_TRUE);
    glClearDepth(untouchedDepth);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, surfaceHeight() - viewport.y - viewport.height, viewport.width, viewport.height);
    glClear(GL_DEPTH_BUFFER_BIT);
    applyScissor();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NOTEQUAL);
}

void RenderDeviceImpl::endLastFirst()
{
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(depthWrites ? GL_TRUE : GL_FALSE);
    // The frame's own depth still starts cleared when a draw first tests it.
    depthClearPending = true;
}

void RenderDeviceImpl::drawQuadCorners(int quads, int firstVertex)
{
    // 16-bit indices reach BATCH_QUADS quads: a longer run is drawn in parts.
    if (dropsDraw())
        return;
    for (int done = 0; done < quads; done += BATCH_QUADS)
    {
        const int taken = std::min(BATCH_QUADS, quads - done);
        glDrawElementsBaseVertex(GL_TRIANGLES, taken * 6, GL_UNSIGNED_SHORT, nullptr, firstVertex + done * 4);
        ++drawCalls;
    }
}

void RenderDeviceImpl::prepareDraw(bool identityWorld, bool whiteVertices)
{
    if (currentShader && useContentProgram())
        return;
    const DrawState state = whiteVertices ? withWhiteVertices(draw) : draw;
    if (draw.dirty || !activeProgram || whiteVertices != programForWhite)
    {
        activeProgram = programs->programFor(state);
        programForWhite = whiteVertices;
        draw.dirty = false;
        const int planes = int(draw.clipPlaneCount);
        for (int i = enabledClipDistances; i < planes; ++i)
            glEnable(GLenum(GL_CLIP_DISTANCE0 + i));
        for (int i = planes; i < enabledClipDistances; ++i)
            glDisable(GLenum(GL_CLIP_DISTANCE0 + i));
        enabledClipDistances = planes;
    }
    if (usedProgram != activeProgram->name())
    {
        usedProgram = activeProgram->name();
        glUseProgram(usedProgram);
    }
    activeProgram->setTransforms(identityWorld ? math::Matrix4::IDENTITY : transforms.world, transforms.view,
                                 transforms.projection);
    activeProgram->setTextureMatrices(transforms.texture);
    // A perspective projection has a w that varies with depth.
    activeProgram->setState(state, transforms.projection(2, 3) != 0.0f);
}

void RenderDeviceImpl::SetStageState(int stage, const StageState& state)
{
    if (stage < 0 || stage >= TEXTURE_STAGES)
        return;
    stateChanging();
    draw.stages[size_t(stage)] = state;
    draw.dirty = true;
}

void RenderDeviceImpl::SetDrawJoining(bool on)
{
    FlushBatch();
    if (!on)
        leaveAtlas();
    joinDraws = on;
}

void RenderDeviceImpl::SetProgramChoice(ProgramCache::Choice choice)
{
    stateChanging();
    if (programs)
        programs->setChoice(choice);
    draw.dirty = true;
}

void RenderDeviceImpl::drawUnbatched(unsigned primitive, const void* vertices, int count, int format, bool waiting)
{
    FlushBatch();
    if (!waiting)
        prepareNewDraw();
    if (!context || !programs || !programs->isValid() || !vertices || count <= 0)
        return;
    const std::size_t stride = STRIDES[format];
    const int first = stream->write(vertices, size_t(count) * stride, stride);
    if (first < 0)
        return;
    if (frameCapture)
        captureTriangles(static_cast<const Vertex2D*>(vertices), nullptr, format == FORMAT_1UV ? count : 0,
                         primitive);
    prepareDraw(false);
    glBindVertexArray(formatArrays[format]);
    if (dropsDraw())
        return;
    glDrawArrays(primitiveOf(int(primitive)), first, count);
    ++drawCalls;
}

// ---------------------------------------------------------------------------------------------
// The frame capture

void RenderDeviceImpl::captureDraw(const unsigned char* corners, int count, int format, bool quads,
                                   bool worldApplied)
{
    CapturedDraw made;
    made.texture = draw.stages[0].textureKind == STAGE_TEXTURE_2D ? draw.stages[0].texture : 0;
    made.textureVersion = atlas ? atlas->version(made.texture) : 0;
    made.blending = blendingOn;
    made.blendMode = blendMode;
    made.toClip = (worldApplied ? math::Matrix4::IDENTITY : transforms.world) * (transforms.view * transforms.projection);
    made.viewportX = viewport.x;
    made.viewportY = viewport.y;
    made.viewportWidth = viewport.width;
    made.viewportHeight = viewport.height;
    made.scissored = scissorOn;
    made.clipPlanes = clipPlaneCount;
    made.toTarget = renderingToTarget;
    made.contentProgram = currentShader != nullptr;
    made.quads = quads;
    made.first = int(frameCapture->corners.size());
    made.count = count;
    // Every format begins with a Vertex2D's fields.
    const std::size_t stride = STRIDES[format];
    for (int i = 0; i < count; ++i)
    {
        Vertex2D corner;
        std::memcpy(&corner, corners + size_t(i) * stride, sizeof corner);
        frameCapture->corners.push_back(corner);
    }
    frameCapture->draws.push_back(made);
}

void RenderDeviceImpl::captureTriangles(const Vertex2D* vertices, const uint16_t* indices, int count,
                                        unsigned primitive)
{
    // Strips and fans become a list of triangles, windings aside.
    std::vector<Vertex2D> list;
    auto at = [&](int i) { return vertices[indices ? indices[i] : i]; };
    if (primitive == GL_TRIANGLES)
        for (int i = 0; i < count / 3 * 3; ++i)
            list.push_back(at(i));
    else if (primitive == GL_TRIANGLE_STRIP || primitive == GL_TRIANGLE_FAN)
        for (int i = 2; i < count; ++i)
            list.insert(list.end(), {at(primitive == GL_TRIANGLE_FAN ? 0 : i - 2), at(i - 1), at(i)});
    if (list.empty())
    {
        ++frameCapture->uncaptured;
        return;
    }
    captureDraw(reinterpret_cast<const unsigned char*>(list.data()), int(list.size()), FORMAT_1UV, false, false);
}

// ---------------------------------------------------------------------------------------------
// Immediate drawing

void RenderDeviceImpl::DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                float u1, float u2, float v1, float v2)
{
    RenderDeviceImpl::DrawQuadUV4(p0, p1, p2, p3, c0, c1, c2, c3, u1, v1, u2, v1, u1, v2, u2, v2);
}

void RenderDeviceImpl::DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1,
                                   const math::Vector3& p2, const math::Vector3& p3, uint32_t c0,
                                   uint32_t c1, uint32_t c2, uint32_t c3, float u0, float v0, float u1,
                                   float v1, float u2, float v2, float u3, float v3)
{
    const Vertex2D strip[4] = {corner(p0, c0, u0, v0), corner(p1, c1, u1, v1), corner(p2, c2, u2, v2),
                               corner(p3, c3, u3, v3)};
    submitQuads(strip, 1, FORMAT_1UV);
}

void RenderDeviceImpl::DrawQuadVertices(const void* fourVertices)
{
    if (fourVertices)
        submitQuads(fourVertices, 1, FORMAT_1UV);
}

void RenderDeviceImpl::DrawQuadVertices2UV(const void* fourVertices)
{
    if (fourVertices)
        submitQuads(fourVertices, 1, FORMAT_2UV);
}

void RenderDeviceImpl::DrawQuadVertices3UV(const void* fourVertices)
{
    if (fourVertices)
        submitQuads(fourVertices, 1, FORMAT_3UV);
}

void RenderDeviceImpl::DrawTriangleList(const void* vertices, unsigned count)
{
    if (!vertices)
        return;
    // Pairs of triangles that make a quad (text's glyphs) go in as its four corners.
    const auto* list = static_cast<const Vertex2D*>(vertices);
    const unsigned whole = std::min<unsigned>(count / 3 * 3, 1u << 24);
    listCorners.clear();
    unsigned i = 0;
    for (; i + 6 <= whole; i += 6)
    {
        if (isQuadPair(list + i))
            listCorners.insert(listCorners.end(), {list[i], list[i + 1], list[i + 2], list[i + 5]});
        else
        {
            appendTriangleAsQuad(listCorners, list + i);
            appendTriangleAsQuad(listCorners, list + i + 3);
        }
    }
    if (i < whole)
        appendTriangleAsQuad(listCorners, list + i);
    submitQuads(listCorners.data(), int(listCorners.size() / 4), FORMAT_1UV);
}

void RenderDeviceImpl::DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                                    float v1, float u2, float v2, float u3, float v3)
{
    if ((currentColour >> 24) == 0)
        return;
    const Vertex2D corners[4] = {Vertex2D(x1, y1, 0.0f, currentColour, u1, v1),
                                 Vertex2D(x2, y2, 0.0f, currentColour, u2, v2),
                                 Vertex2D(x3, y3, 0.0f, currentColour, u3, v3),
                                 Vertex2D(x3, y3, 0.0f, currentColour, u3, v3)};
    submitQuads(corners, 1, FORMAT_1UV);
}

void RenderDeviceImpl::DrawTriangle2UV(float x1, float y1, float x2, float y2, float x3, float y3,
                                       float u1, float v1, float u2, float v2, float u3, float v3,
                                       float s1, float t1, float s2, float t2, float s3, float t3)
{
    if ((currentColour >> 24) == 0)
        return;
    const Vertex2UV corners[4] = {{x1, y1, 0.0f, currentColour, u1, v1, s1, t1},
                                  {x2, y2, 0.0f, currentColour, u2, v2, s2, t2},
                                  {x3, y3, 0.0f, currentColour, u3, v3, s3, t3},
                                  {x3, y3, 0.0f, currentColour, u3, v3, s3, t3}};
    submitQuads(corners, 1, FORMAT_2UV);
}

void RenderDeviceImpl::DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3,
                                           float u1, float v1, float u2, float v2, float u3, float v3,
                                           uint32_t k1, uint32_t k2, uint32_t k3)
{
    const Vertex2D corners[4] = {Vertex2D(x1, y1, 0.0f, k1, u1, v1), Vertex2D(x2, y2, 0.0f, k2, u2, v2),
                                 Vertex2D(x3, y3, 0.0f, k3, u3, v3), Vertex2D(x3, y3, 0.0f, k3, u3, v3)};
    submitQuads(corners, 1, FORMAT_1UV);
}

void RenderDeviceImpl::DrawLine(const math::Vector3& a, const math::Vector3& b)
{
    const Vertex2D line[2] = {corner(a, currentColour, 0.0f, 0.0f), corner(b, currentColour, 1.0f, 1.0f)};
    // Consecutive lines under the same state are one draw: GL draws each segment of a list alone,
    // in order, so the pixels are those of one draw per line. A content program draws each alone.
    if (currentShader || !context || !joinDraws)
    {
        drawUnbatched(GL_LINES, line, 2, FORMAT_1UV);
        return;
    }
    if (batchQuadCount)
        flushBatch(false);
    prepareNewDraw();
    lineVertices.insert(lineVertices.end(), std::begin(line), std::end(line));
}

void RenderDeviceImpl::drawDepthTested(unsigned primitive, const VertexArray& array)
{
    if (!array.vertices || array.primitiveCount <= 0 || !context)
        return;
    FlushBatch();
    settleDepthClear();
    glEnable(GL_DEPTH_TEST);
    depthTestOn = true;
    glDepthFunc(GL_LEQUAL);
    // A strip or fan of n triangles has n + 2 vertices.
    drawUnbatched(primitive, array.vertices, array.primitiveCount + 2, FORMAT_1UV);
}

void RenderDeviceImpl::DrawTriangleStripDepth(const VertexArray& array)
{
    drawDepthTested(GL_TRIANGLE_STRIP, array);
}

void RenderDeviceImpl::DrawTriangleFanDepth(const VertexArray& array)
{
    drawDepthTested(GL_TRIANGLE_FAN, array);
}

// ---------------------------------------------------------------------------------------------
// Retained buffers

namespace {

GLBuffer* glBufferOf(DeviceBuffer* buffer)
{
    return dynamic_cast<GLBuffer*>(buffer);
}

// Vertices to send or draw: count, or all for count ≤ 0 or more than the buffer holds.
int verticesToUse(const VertexBuffer& buffer, long long count)
{
    const int held = std::min(buffer.vertexCount, int(buffer.vertices.size()));
    return (count <= 0 || count > held) ? held : int(count);
}

// Vertices to send or draw that the device buffer also has room for.
int verticesToUse(const VertexBuffer& buffer, const GLBuffer& device, long long count)
{
    return int(std::min<long long>(verticesToUse(buffer, count),
                                   device.byteSize / static_cast<long long>(sizeof(Vertex2D))));
}

} // namespace

void RenderDeviceImpl::CreateVertexBuffer(VertexBuffer* buffer, int count)
{
    if (!buffer)
        return;
    ReleaseVertexBuffer(buffer);
    if (count <= 0 || !context)
        return;
    auto made = new GLBuffer;
    glGenBuffers(1, &made->name);
    glBindBuffer(GL_ARRAY_BUFFER, made->name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * GLsizeiptr(sizeof(Vertex2D)), nullptr, GL_DYNAMIC_DRAW);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        logError("ERROR", "couldn't create vertex buffer: " + std::to_string(int(error)));
        glDeleteBuffers(1, &made->name);
        delete made;
        return;
    }
    made->byteSize = int(size_t(count) * sizeof(Vertex2D));
    buffer->deviceBuffer = made;
}

void RenderDeviceImpl::CreateIndexBuffer(VertexBufferIndexed* buffer, int count)
{
    if (!buffer)
        return;
    ReleaseIndexBuffer(buffer);
    if (count <= 0 || !context)
        return;
    auto made = new GLBuffer;
    glGenBuffers(1, &made->name);
    // Index buffers are filled through the retained vertex array, whose element binding they are.
    glBindVertexArray(retainedArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * 2, nullptr, GL_DYNAMIC_DRAW);
    made->byteSize = count * 2;
    buffer->deviceIndexBuffer = made;
}

void RenderDeviceImpl::UploadVertexBuffer(VertexBuffer* buffer, int count)
{
    if (!buffer || !context)
        return;
    GLBuffer* device = glBufferOf(buffer->deviceBuffer);
    if (!device)
        return;
    const int n = verticesToUse(*buffer, *device, count);
    if (n <= 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, device->name);
    // Orphaning first lets the GPU finish earlier draws from the old contents without a wait.
    glBufferData(GL_ARRAY_BUFFER, device->byteSize, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n) * GLsizeiptr(sizeof(Vertex2D)), buffer->vertices.data());
    device->sent.assign(buffer->vertices.begin(), buffer->vertices.begin() + n);
}

void RenderDeviceImpl::UploadIndexBuffer(VertexBufferIndexed* buffer)
{
    if (!buffer || !context)
        return;
    GLBuffer* device = glBufferOf(buffer->deviceIndexBuffer);
    if (!device)
        return;
    const int n = std::min({buffer->indexCount, int(buffer->indices.size()), device->byteSize / 2});
    if (n <= 0)
        return;
    glBindVertexArray(retainedArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device->name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, device->byteSize, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(n) * 2, buffer->indices.data());
    device->sentIndices.assign(buffer->indices.begin(), buffer->indices.begin() + n);
}

void RenderDeviceImpl::DrawVertexBuffer(VertexBuffer* buffer, unsigned count)
{
    if (!buffer || !context || !programs || !programs->isValid())
        return;
    GLBuffer* device = glBufferOf(buffer->deviceBuffer);
    if (!device)
        return;
    const int n = verticesToUse(*buffer, *device, count);
    if (n < (buffer->quadLayout ? 4 : 3))
        return;
    // Quads join the waiting ones, as the same quads drawn immediately would; what the buffer
    // holds on the CPU may have changed since its upload, so they come from the copy of that.
    if (buffer->quadLayout && joinDraws && !currentShader && int(device->sent.size()) >= 4)
    {
        submitQuads(device->sent.data(), std::min(n, int(device->sent.size())) / 4, FORMAT_1UV);
        return;
    }
    FlushBatch();
    prepareNewDraw();
    if (frameCapture)
    {
        if (buffer->quadLayout)
            captureDraw(reinterpret_cast<const unsigned char*>(buffer->vertices.data()), n / 4 * 4, FORMAT_1UV, true,
                        false);
        else
            captureTriangles(buffer->vertices.data(), nullptr, n / 3 * 3, GL_TRIANGLES);
    }
    prepareDraw(false);
    glBindVertexArray(retainedArray);
    glBindBuffer(GL_ARRAY_BUFFER, device->name);
    describeFormat(FORMAT_1UV, 0);
    if (buffer->quadLayout)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        drawQuadCorners(n / 4, 0);
        return;
    }
    if (dropsDraw())
        return;
    glDrawArrays(GL_TRIANGLES, 0, n / 3 * 3);
    ++drawCalls;
}

void RenderDeviceImpl::DrawVertexBufferIndexed(VertexBufferIndexed* buffer)
{
    if (!buffer || !context || !programs || !programs->isValid())
        return;
    GLBuffer* vertices = glBufferOf(buffer->deviceBuffer);
    GLBuffer* indices = glBufferOf(buffer->deviceIndexBuffer);
    if (!vertices || !indices)
        return;
    const int n = std::min(buffer->indexCount, indices->byteSize / 2) / 3 * 3;
    const int vertexCount = std::min<long long>(buffer->vertexCount, vertices->byteSize / static_cast<long long>(sizeof(Vertex2D)));
    if (n <= 0 || vertexCount <= 0)
        return;
    if (joinIndexed(*vertices, *indices, n, vertexCount))
        return;
    FlushBatch();
    prepareNewDraw();
    if (frameCapture)
        captureTriangles(buffer->vertices.data(), buffer->indices.data(),
                         std::min(n, int(buffer->indices.size()) / 3 * 3), GL_TRIANGLES);
    prepareDraw(false);
    glBindVertexArray(retainedArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices->name);
    describeFormat(FORMAT_1UV, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->name);
    if (dropsDraw())
        return;
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertexCount - 1), n, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
}

bool RenderDeviceImpl::joinIndexed(const GLBuffer& vertices, const GLBuffer& indices, int count, int vertexCount)
{
    if (!joinDraws || currentShader || int(indices.sentIndices.size()) < count)
        return false;
    // The triangles as a list, from the copies of what was uploaded; an index the upload did not
    // reach leaves the draw to the GPU's buffers, as before.
    const int reachable = std::min(vertexCount, int(vertices.sent.size()));
    listVertices.clear();
    for (int i = 0; i < count; ++i)
    {
        const int index = indices.sentIndices[size_t(i)];
        if (index >= reachable)
            return false;
        listVertices.push_back(vertices.sent[size_t(index)]);
    }
    DrawTriangleList(listVertices.data(), unsigned(count));
    return true;
}

void RenderDeviceImpl::releaseDeviceBuffer(DeviceBuffer*& buffer)
{
    if (!buffer)
        return;
    if (GLBuffer* device = glBufferOf(buffer); device && context)
    {
        FlushBatch();
        glDeleteBuffers(1, &device->name);
    }
    delete buffer;
    buffer = nullptr;
}

void RenderDeviceImpl::ReleaseVertexBuffer(VertexBuffer* buffer)
{
    if (buffer)
        releaseDeviceBuffer(buffer->deviceBuffer);
}

void RenderDeviceImpl::ReleaseIndexBuffer(VertexBufferIndexed* buffer)
{
    if (buffer)
        releaseDeviceBuffer(buffer->deviceIndexBuffer);
}

} // namespace Render
