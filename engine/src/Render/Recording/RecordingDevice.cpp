/*
 * Takes render device calls without drawing: a call is written as its name and argument texts to
 * the list recorded, in call order, which callNames and callTexts give back. Beside the list it
 * keeps the state the calls leave, such as viewport, matrices, current colour, bound textures and
 * clip plane count, so code that depends on that state runs as it would on a drawing device.
 * Textures and buffers get empty handle objects that only mark them as created. Plain queries and
 * the texture coordinate mappings change no device state and leave no record.
 */
#include "Render/Recording/RecordingDevice.h"
#include "Render/BoundTextures.h"

#include <charconv>

namespace Render {

// Joins the arguments with a comma and a space: SetViewport with 0, 0, 800 and 600 gives
// "SetViewport(0, 0, 800, 600)", and a call without arguments gives "BeginFrame()".
std::string RecordedCall::text() const
{
    std::string result = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
        result += (i ? ", " : "") + args[i];
    return result + ")";
}

// The screen size is the logical one callers draw in, the device size that of the real surface.
// Only the device size and the windowed flag can change later, through Init and ResetDevice.
RecordingDevice::RecordingDevice(int screenWidth, int screenHeight, int deviceWidth, int deviceHeight,
                                 bool windowed)
{
    layout.screenWidth = screenWidth;
    layout.screenHeight = screenHeight;
    layout.deviceWidth = deviceWidth;
    layout.deviceHeight = deviceHeight;
    layout.windowed = windowed;
}

std::vector<std::string> RecordingDevice::callNames() const
{
    std::vector<std::string> names;
    for (const RecordedCall& call : recorded)
        names.push_back(call.name);
    return names;
}

std::vector<std::string> RecordingDevice::callTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : recorded)
        texts.push_back(call.text());
    return texts;
}

// The argument texts are copied into the record, so temporaries built in the caller's braces may
// die after the call.
void RecordingDevice::record(const char* name, std::initializer_list<std::string> args)
{
    recorded.push_back(RecordedCall{name, std::vector<std::string>(args)});
}

std::string RecordingDevice::arg(int value) { return std::to_string(value); }
std::string RecordingDevice::arg(unsigned value) { return std::to_string(value); }
// Without its own overload a bool would be promoted to int and read as 1 or 0.
std::string RecordingDevice::arg(bool value) { return value ? "true" : "false"; }

// Whole numbers come out without a decimal point: 1.0f gives "1" and 0.5f gives "0.5". Expected
// texts in comparisons have to use this form.
std::string RecordingDevice::arg(float value)
{
    // to_chars ignores the locale and gives the shortest text that reads back exactly.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    return std::string(buffer, result.ptr);
}

// The sixteen elements are joined by spaces in storage order, so a matrix counts as one argument
// of the call.
std::string RecordingDevice::arg(const math::Matrix4& m)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += (i ? " " : "") + arg(m.m[i]);
    return text;
}

// --- Viewport and projection

void RecordingDevice::SetViewport(int x, int y, int width, int height)
{
    record("SetViewport", {arg(x), arg(y), arg(width), arg(height)});
    // The record keeps the caller's numbers, while viewport gets the rectangle the layout makes of
    // them.
    viewport = layout.viewportFor(x, y, width, height);
}

void RecordingDevice::ResetViewportToDevice()
{
    record("ResetViewportToDevice");
    // This is the whole device surface in device units, with no mapping from the screen size.
    viewport = IRect(0, 0, layout.deviceWidth, layout.deviceHeight);
}

void RecordingDevice::SetOrthoProjection(float width, float height, float nearZ, float farZ)
{
    record("SetOrthoProjection", {arg(width), arg(height), arg(nearZ), arg(farZ)});
    // The projection is replaced directly, whatever matrix mode is selected, and the mode stays as
    // it was.
    transforms.projection = orthoProjection(width, height, nearZ, farZ);
    nearPlane = nearZ;
    farPlane = farZ;
}

// --- Device life

void RecordingDevice::Init(Core::Window* window, int width, int height)
{
    // The window is neither recorded nor kept, so a null one will do.
    record("Init", {arg(width), arg(height)});
    layout.deviceWidth = width;
    layout.deviceHeight = height;
}

void RecordingDevice::Release() { record("Release"); }

// --- Transforms

void RecordingDevice::SetMatrixMode(int mode)
{
    record("SetMatrixMode", {arg(mode)});
    // The calls below that name no matrix, from LoadIdentity to PopMatrix, go through transforms
    // and so depend on the mode set here.
    transforms.setMode(mode);
}

void RecordingDevice::LoadIdentity()
{
    record("LoadIdentity");
    transforms.loadIdentity();
}

void RecordingDevice::MultMatrix(const math::Matrix4& m)
{
    record("MultMatrix", {arg(m)});
    transforms.multiply(m);
}

void RecordingDevice::LoadMatrix(const math::Matrix4& m)
{
    record("LoadMatrix", {arg(m)});
    transforms.load(m);
}

void RecordingDevice::Translate(const math::Vector3& t)
{
    record("Translate", {arg(t.x), arg(t.y), arg(t.z)});
    transforms.translate(t);
}

void RecordingDevice::Scale(float x, float y, float z)
{
    record("Scale", {arg(x), arg(y), arg(z)});
    transforms.scale(x, y, z);
}

void RecordingDevice::ScaleUniform(float s)
{
    record("ScaleUniform", {arg(s)});
    transforms.scaleUniform(s);
}

void RecordingDevice::PushMatrix()
{
    record("PushMatrix");
    transforms.push();
}

void RecordingDevice::PopMatrix()
{
    record("PopMatrix");
    transforms.pop();
}

// Composes the three current matrices on request, with world as the leftmost factor; nothing is
// cached, so the result follows any change at once.
math::Matrix4 RecordingDevice::GetWorldViewProjMatrix()
{
    return transforms.world * (transforms.view * transforms.projection);
}

// --- Render states

void RecordingDevice::SetCulling(bool on) { record("SetCulling", {arg(on)}); }

void RecordingDevice::SetBlendMode(int kind)
{
    record("SetBlendMode", {arg(kind)});
    // Kept apart from the on/off switch: EnableBlending is recorded but does not change blendMode.
    blendMode = kind;
}

void RecordingDevice::EnableFog(bool on)
{
    record("EnableFog", {arg(on)});
    fogEnabled = on;
}

void RecordingDevice::EnableBlending(bool on) { record("EnableBlending", {arg(on)}); }

void RecordingDevice::EnableLighting(bool on)
{
    record("EnableLighting", {arg(on)});
    lightingEnabled = on;
}

void RecordingDevice::SetAlphaTest(int reference)
{
    record("SetAlphaTest", {arg(reference)});
    alphaTestReference = reference;
}

// --- The 2-D frame: recorded as the one call the caller made, with the state it leaves.

void RecordingDevice::Begin2D()
{
    record("Begin2D");
    // The projection spans the logical screen size, not the device size, and the viewport stays as
    // it was.
    begin2D(float(layout.screenWidth), float(layout.screenHeight));
}

void RecordingDevice::Begin2DViewport(int x, int y, int width, int height)
{
    record("Begin2DViewport", {arg(x), arg(y), arg(width), arg(height)});
    viewport = layout.viewportFor(x, y, width, height);
    // The projection takes the caller's width and height, not those of the mapped viewport: a 400
    // by 300 request gives a 400 by 300 drawing area however many device pixels it covers.
    begin2D(float(width), float(height));
}

// Shared by both 2-D openings, and makes no record of its own. Projection and world are pushed
// before they are replaced, so each call needs one End2D to pop them. The view is set to identity
// without a push of its own.
void RecordingDevice::begin2D(float width, float height)
{
    transforms.setMode(MATRIX_PROJECTION);
    transforms.push();
    transforms.setMode(MATRIX_WORLD);
    transforms.push();
    transforms.projection = orthoProjection(width, height, -1000.0f, 1000.0f);
    // The kept planes go back to the defaults; they do not take the -1000 to 1000 range of the
    // projection above.
    nearPlane = defaultNear;
    farPlane = defaultFar;
    transforms.world = math::Matrix4();
    transforms.view = math::Matrix4();
}

void RecordingDevice::SetFullViewport()
{
    record("SetFullViewport");
    viewport = layout.viewportFor(0, 0, layout.screenWidth, layout.screenHeight);
}

// Pops in the reverse order of begin2D, world first and then projection, selecting the mode before
// each pop. It leaves the world matrix selected, so later matrix calls act on world even if
// another mode was set before the 2-D part.
void RecordingDevice::End2D()
{
    record("End2D");
    transforms.setMode(MATRIX_WORLD);
    transforms.pop();
    transforms.setMode(MATRIX_PROJECTION);
    transforms.pop();
    transforms.setMode(MATRIX_WORLD);
}

// --- Frames

void RecordingDevice::BeginFrame() { record("BeginFrame"); }
void RecordingDevice::ClearAndPresent() { record("ClearAndPresent"); }
void RecordingDevice::EnableDepth(bool on) { record("EnableDepth", {arg(on)}); }
void RecordingDevice::ClearDepth() { record("ClearDepth"); }
void RecordingDevice::EndFrame() { record("EndFrame"); }
void RecordingDevice::Present() { record("Present"); }

void RecordingDevice::ResetDevice(bool windowed, int width, int height)
{
    record("ResetDevice", {arg(windowed), arg(width), arg(height)});
    // The logical screen size is not touched, so callers keep their coordinates when the window
    // changes size.
    layout.windowed = windowed;
    layout.deviceWidth = width;
    layout.deviceHeight = height;
}

void RecordingDevice::SetDefaultStates()
{
    record("SetDefaultStates");
    // Of the kept state just these three are reset; the current colour, the alpha test reference
    // and the matrices keep their values.
    blendMode = BLEND_ALPHA;
    fogEnabled = false;
    lightingEnabled = false;
}

void RecordingDevice::LogDriverInfo() { record("LogDriverInfo"); }

void RecordingDevice::SetMultisampleLevel(int level) { record("SetMultisampleLevel", {arg(level)}); }
void RecordingDevice::SetVSync(bool on) { record("SetVSync", {arg(on)}); }

} // namespace Render

// ---------------------------------------------------------------------------------------------
// Drawing, buffers, textures, colour and clipping

#include "Render/CubeTexture.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "Render/VolumeTexture.h"
#include "SceneGraph/DeviceBuffer.h"

#include <cstdio>

namespace Render {

namespace {

// Handles made by this device: no object behind them.
class RecordedTexture : public DeviceTexture
{
};
// A non-null pointer in the buffer is all it stands for. The buffer that holds it passes it back
// to the release methods here, which delete it.
class RecordedBuffer : public DeviceBuffer
{
};

} // namespace

// The three parts are joined by spaces into one argument: (1, 2.5, 0) gives "1 2.5 0".
std::string RecordingDevice::arg(const math::Vector3& v) { return arg(v.x) + " " + arg(v.y) + " " + arg(v.z); }

// Pads to eight upper-case digits, so 255 gives "0x000000FF" and ARGB colours line up; the ten
// characters and the terminating zero fit the array.
std::string RecordingDevice::hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Textures appear in records by id, so two textures with the same id cannot be told apart there.
std::string RecordingDevice::textureName(const Texture* texture)
{
    return texture ? texture->id : std::string("null");
}

// The texture coordinates are recorded as u and v pairs for each corner, exactly as passed: the
// bound texture's mapping is not applied here.
void RecordingDevice::DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                  const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                  float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    record("DrawQuadUV4", {arg(p0), arg(p1), arg(p2), arg(p3), hex(c0), hex(c1), hex(c2), hex(c3), arg(u0),
                           arg(v0), arg(u1), arg(v1), arg(u2), arg(v2), arg(u3), arg(v3)});
}

// Unlike DrawQuadUV4, the coordinates are two ranges, recorded as both u values and then both v
// values.
void RecordingDevice::DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                               const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                               float u1, float u2, float v1, float v2)
{
    record("DrawQuad", {arg(p0), arg(p1), arg(p2), arg(p3), hex(c0), hex(c1), hex(c2), hex(c3), arg(u1),
                        arg(u2), arg(v1), arg(v2)});
}

void RecordingDevice::DrawLine(const math::Vector3& a, const math::Vector3& b)
{
    // The call has no colour argument, so the current colour is recorded with it to show what the
    // line would be drawn in.
    record("DrawLine", {arg(a), arg(b), hex(currentColour)});
}

void RecordingDevice::SetCompressAllTextures(bool on) { record("SetCompressAllTextures", {arg(on)}); }

void RecordingDevice::LookAt(const math::Vector3& eye, const math::Vector3& target)
{
    record("LookAt", {arg(eye), arg(target)});
    // The matrix goes to world, not to view, and replaces it whatever matrix mode is selected.
    transforms.world = lookAtRH(eye, target);
}

void RecordingDevice::AddLight(std::shared_ptr<SceneGraph::Light>) { record("AddLight"); }

// count is recorded as the caller gave it, so the 0 that QuadBatch::Draw passes stays 0 beside the
// number of vertices held.
void RecordingDevice::DrawVertexBuffer(VertexBuffer* buffer, unsigned count)
{
    // The vertices the buffer holds and whether they are quads of four (drawn indexed).
    record("DrawVertexBuffer", {arg(count), arg(buffer ? buffer->vertexCount : 0), arg(buffer && buffer->quadLayout)});
}

void RecordingDevice::DrawVertexBufferIndexed(VertexBufferIndexed* buffer)
{
    record("DrawVertexBufferIndexed", {arg(buffer ? buffer->vertexCount : 0), arg(buffer ? buffer->indexCount : 0)});
}

// The primitive count is worked out from the primitive kind and the vertex count. Null vertices
// count as 0 and the call is still recorded.
void RecordingDevice::DrawMeshBuffer(int primitive, std::shared_ptr<SceneGraph::MeshVertexBuffer> vertices)
{
    const int count = vertices ? vertices->getCount() : 0;
    record("DrawMeshBuffer", {arg(primitive), arg(count), arg(meshPrimitiveCount(primitive, count))});
}

void RecordingDevice::DrawTriangleStripDepth(const VertexArray& vertices)
{
    record("DrawTriangleStripDepth", {arg(vertices.primitiveCount)});
}

void RecordingDevice::DrawTriangleFanDepth(const VertexArray& vertices)
{
    record("DrawTriangleFanDepth", {arg(vertices.primitiveCount)});
}

void RecordingDevice::DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                                   float v1, float u2, float v2, float u3, float v3)
{
    // A triangle in a fully transparent current colour leaves no record: after SetAlpha(0) the
    // colour is 0x00FFFFFF, whose top byte is 0. With alpha 1 it is recorded.
    if ((currentColour >> 24) == 0)
        return;
    record("DrawTriangle", {arg(x1), arg(y1), arg(x2), arg(y2), arg(x3), arg(y3), hex(currentColour)});
}

// The colours come from the arguments, so the current colour plays no part and there is no skip
// for zero alpha. The texture coordinates are left out of the record.
void RecordingDevice::DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3,
                                          float, float, float, float, float, float, uint32_t k1, uint32_t k2,
                                          uint32_t k3)
{
    record("DrawTriangleColored", {arg(x1), arg(y1), arg(x2), arg(y2), arg(x3), arg(y3), hex(k1), hex(k2), hex(k3)});
}

void RecordingDevice::CreateVertexBuffer(VertexBuffer* buffer, int count)
{
    record("CreateVertexBuffer", {arg(count)});
    // An earlier handle is deleted first, or creating twice would leak it. A count of 0 or less
    // therefore leaves the buffer with no handle.
    ReleaseVertexBuffer(buffer);
    if (buffer && count > 0)
        buffer->deviceBuffer = new RecordedBuffer;
}

void RecordingDevice::CreateIndexBuffer(VertexBufferIndexed* buffer, int count)
{
    record("CreateIndexBuffer", {arg(count)});
    // Frees the index handle alone; the vertex handle of the same buffer has its own create and
    // release.
    ReleaseIndexBuffer(buffer);
    if (buffer && count > 0)
        buffer->deviceIndexBuffer = new RecordedBuffer;
}

void RecordingDevice::UploadVertexBuffer(VertexBuffer* buffer, int count)
{
    record("UploadVertexBuffer", {arg(count)});
}

void RecordingDevice::UploadIndexBuffer(VertexBufferIndexed* buffer)
{
    record("UploadIndexBuffer", {arg(buffer ? buffer->indexCount : 0)});
}

// Leaves no record. The pointer is nulled after the delete, so a second release, or the one at the
// start of CreateVertexBuffer, finds nothing to do.
void RecordingDevice::ReleaseVertexBuffer(VertexBuffer* buffer)
{
    if (!buffer || !buffer->deviceBuffer)
        return;
    delete buffer->deviceBuffer;
    buffer->deviceBuffer = nullptr;
}

void RecordingDevice::ReleaseIndexBuffer(VertexBufferIndexed* buffer)
{
    if (!buffer || !buffer->deviceIndexBuffer)
        return;
    delete buffer->deviceIndexBuffer;
    buffer->deviceIndexBuffer = nullptr;
}

void RecordingDevice::UploadCubeTexture(CubeTexture* texture)
{
    record("UploadCubeTexture");
    if (texture && !texture->deviceTexture)
    {
        texture->deviceTexture = new RecordedTexture;
        texture->uploaded = true;
    }
}

void RecordingDevice::UploadVolumeTexture(VolumeTexture* texture)
{
    record("UploadVolumeTexture");
    if (texture && !texture->deviceTexture)
    {
        texture->deviceTexture = new RecordedTexture;
        texture->uploaded = true;
    }
}

void RecordingDevice::Upload(Texture* texture)
{
    record("Upload", {textureName(texture)});
    // A repeated upload is recorded again but keeps the handle it has, so one handle belongs to a
    // texture until ReleaseTexture or ForgetTexture deletes it.
    if (texture && !texture->deviceTexture)
    {
        texture->deviceTexture = new RecordedTexture;
        texture->uploaded = true;
    }
}

void RecordingDevice::ReleaseTexture(Texture* texture)
{
    record("ReleaseTexture", {textureName(texture)});
    // The qualified name calls this class's version directly, even if a derived class overrides
    // it.
    RecordingDevice::ForgetTexture(texture);
}

// Does the work of ReleaseTexture without a record. A texture that was never uploaded is fine,
// since deleting a null handle does nothing.
void RecordingDevice::ForgetTexture(Texture* texture)
{
    if (!texture)
        return;
    delete texture->deviceTexture;
    texture->deviceTexture = nullptr;
    // Dropping the pointer matters because the texture may be about to be destroyed, and a later
    // bind would write to its bound mark. If another texture is bound here, that binding stays.
    if (boundTexture == texture)
    {
        texture->bound = false;
        boundTexture = nullptr;
    }
    texture->uploaded = false;
}

void RecordingDevice::ReleaseVolumeTexture(VolumeTexture* texture)
{
    record("ReleaseVolumeTexture");
    if (!texture)
        return;
    delete texture->deviceTexture;
    texture->deviceTexture = nullptr;
    // The same care as in ForgetTexture: the device must not keep a pointer to a texture that may
    // go away.
    if (boundVolumeTexture == texture)
    {
        texture->bound = false;
        boundVolumeTexture = nullptr;
    }
    texture->uploaded = false;
}

void RecordingDevice::ReleaseCubeTexture(CubeTexture* texture)
{
    record("ReleaseCubeTexture");
    if (!texture)
        return;
    delete texture->deviceTexture;
    texture->deviceTexture = nullptr;
    if (boundCubeTexture == texture)
    {
        texture->bound = false;
        boundCubeTexture = nullptr;
    }
    texture->uploaded = false;
}

void RecordingDevice::RefreshTexture(Texture* texture) { record("RefreshTexture", {textureName(texture)}); }

void RecordingDevice::LockTexture(Texture* texture, void** bits)
{
    record("LockTexture", {textureName(texture)});
    // There is no pixel memory to hand out, so the caller gets null and must test for it before
    // writing.
    if (bits)
        *bits = nullptr;
}

void RecordingDevice::UnlockTexture(Texture* texture) { record("UnlockTexture", {textureName(texture)}); }

void RecordingDevice::BindCubeTexture(CubeTexture* texture, int stage, int mode)
{
    record("BindCubeTexture", {arg(stage), arg(mode)});
    // Other stages are recorded but leave the bound state alone, which describes stage 0. There is
    // no test for a repeated bind, so the same cube texture bound twice is recorded twice.
    if (texture && stage == 0)
    {
        UnbindCurrentTexture();
        texture->boundOnce = texture->bound = true;
        boundCubeTexture = texture;
    }
}

void RecordingDevice::BindVolumeTexture(VolumeTexture* texture, int stage, int mode)
{
    record("BindVolumeTexture", {arg(stage), arg(mode)});
    if (texture && stage == 0)
    {
        // Unbinding comes first, so the marks set below it hold even when the same texture is
        // bound again.
        UnbindCurrentTexture();
        texture->boundOnce = texture->bound = true;
        boundVolumeTexture = texture;
    }
}

void RecordingDevice::BindTexture(Texture* texture, int stage, int mode)
{
    if (!texture)
        return;
    // The same skip test as the real device: a repeated bind sends (records) nothing, and another
    // device's bound mark is no repeat.
    if (texture->bound && texture == boundTexture && stage == lastBindStage && mode == lastBindMode)
        return;
    // Kept for every stage, while boundTexture follows stage 0 alone. Bind A at stage 0, then B at
    // stage 1, then A at stage 0 again: all three are recorded, because the last stage is 1 when A
    // returns. Without B between them the second bind of A would be skipped.
    lastBindStage = stage;
    lastBindMode = mode;
    record("BindTexture", {textureName(texture), arg(stage), arg(mode)});
    if (stage == 0)
    {
        UnbindCurrentTexture();
        texture->boundOnce = texture->bound = true;
        boundTexture = texture;
    }
}

void RecordingDevice::BindTextureAsMask(Texture* texture)
{
    // A null texture is recorded here as "null", while BindTexture returns before recording one.
    record("BindTextureAsMask", {textureName(texture)});
    if (!texture)
        return;
    UnbindCurrentTexture();
    texture->boundOnce = texture->bound = true;
    boundTexture = texture;
}

void RecordingDevice::EnableTexturing(bool on)
{
    record("EnableTexturing", {arg(on)});
    // Switching off clears the mark but keeps the pointer, so switching on again brings the same
    // texture back. In between, GetBoundTexture gives null and a BindTexture of that texture is
    // not skipped as a repeat.
    if (boundTexture)
        boundTexture->bound = on;
}

void RecordingDevice::UnbindCurrentTexture()
{
    unbindCurrentTexture(boundTexture, boundVolumeTexture, boundCubeTexture);
}

Texture* RecordingDevice::GetBoundTexture() { return boundTexture && boundTexture->bound ? boundTexture : nullptr; }

// Changes the state without a record. The old mark is cleared before the new one is set, so
// passing the texture already bound leaves it bound; null leaves none.
void RecordingDevice::SetBoundTexture(Texture* texture)
{
    if (boundTexture)
        boundTexture->bound = false;
    boundTexture = texture;
    if (texture)
        texture->bound = true;
}

int RecordingDevice::SaveTextureToFile(Texture* texture, const std::string& path)
{
    record("SaveTextureToFile", {textureName(texture), path});
    // No file is written, and the result is -1 for any texture and path.
    return -1;
}

void RecordingDevice::RegisterTexture(Texture* texture) { record("RegisterTexture", {textureName(texture)}); }
void RecordingDevice::UnregisterTexture(Texture* texture) { record("UnregisterTexture", {textureName(texture)}); }

// Maps the two points one by one, with no clipping. Without a bound texture that scales its
// coordinates they stay as they are.
void RecordingDevice::MapBoundTextureUV(FPoint& a, FPoint& b)
{
    if (boundTexture && boundTexture->hasUVScale())
    {
        boundTexture->scaleUV(a);
        boundTexture->scaleUV(b);
    }
}

void RecordingDevice::MapBoundTextureUVRect(FRect& uv)
{
    if (!boundTexture || !boundTexture->hasUVScale())
        return;
    // The rectangle is mapped through its two opposite corners. FRect takes both x values before
    // both y values, hence the changed order when it is put together again.
    FPoint start(uv.xStart, uv.yStart), end(uv.xEnd, uv.yEnd);
    boundTexture->scaleUV(start);
    boundTexture->scaleUV(end);
    uv = FRect(start.x, end.x, start.y, end.y);
}

void RecordingDevice::MapBoundTextureUVRect2(FRect& xy, FRect& uv)
{
    if (boundTexture && boundTexture->hasUVScale())
        boundTexture->scaleUVRect(xy, uv);
}

void RecordingDevice::SetAlpha(int alpha)
{
    record("SetAlpha", {arg(alpha)});
    // Sets the whole colour, not just its alpha: 128 gives 0x80FFFFFF, so a tint set earlier is
    // lost. Alpha should lie in 0 to 255, since higher bits are shifted out and 256 would give
    // alpha 0.
    currentColour = (uint32_t(alpha) << 24) | 0xFFFFFFu;
}

void RecordingDevice::SetColor(const Color& colour)
{
    record("SetColor", {hex(colour.toARGB())});
    currentColour = colour.toARGB();
}

void RecordingDevice::SetColorARGB(uint32_t argb)
{
    record("SetColorARGB", {hex(argb)});
    currentColour = argb;
}

// The vertices are not read, so the record does not tell one such quad from another.
void RecordingDevice::DrawQuadVertices3UV(const void*) { record("DrawQuadVertices3UV"); }
void RecordingDevice::DrawQuadVertices2UV(const void*) { record("DrawQuadVertices2UV"); }

void RecordingDevice::DrawQuadVertices(const void* fourVertices)
{
    if (!fourVertices)
        return;
    // The pointer must lead to at least four Vertex2D, as the first and the fourth are read. The
    // record holds those two positions and the first vertex's colour.
    const auto* v = static_cast<const Vertex2D*>(fourVertices);
    record("DrawQuadVertices", {arg(v[0].x), arg(v[0].y), arg(v[3].x), arg(v[3].y), hex(v[0].color)});
}

void RecordingDevice::DrawTriangleList(const void*, unsigned count) { record("DrawTriangleList", {arg(count)}); }

void RecordingDevice::SetScissorRect(const IRect& r)
{
    record("SetScissorRect", {arg(r.x), arg(r.y), arg(r.width), arg(r.height)});
}

void RecordingDevice::DisableScissor()
{
    record("DisableScissor");
}

void RecordingDevice::PushClipRect(const IRect& r, bool left, bool top, bool right, bool bottom)
{
    record("PushClipRect", {arg(r.x), arg(r.y), arg(r.width), arg(r.height), arg(left), arg(top), arg(right),
                            arg(bottom)});
    // Saves the total before adding one plane for each side asked for. From 0, a push with four
    // sides saves 0 and makes 4, and a push with the left side alone saves 4 and makes 5; two pops
    // bring back 4 and then 0.
    clipCountStack.push_back(clipPlaneCount);
    clipPlaneCount += unsigned(left) + unsigned(top) + unsigned(right) + unsigned(bottom);
}

void RecordingDevice::PopClipRect()
{
    record("PopClipRect");
    // A pop without a matching push is recorded but leaves the count alone, since back() on an
    // empty stack is undefined.
    if (clipCountStack.empty())
        return;
    clipPlaneCount = clipCountStack.back();
    clipCountStack.pop_back();
}

void RecordingDevice::UseColorAsTextureFactor() { record("UseColorAsTextureFactor", {hex(currentColour)}); }

void RecordingDevice::SetFog(float start, float end, float density, int mode, int kind, Color colour)
{
    record("SetFog", {arg(start), arg(end), arg(density), arg(mode), arg(kind), hex(colour.toARGB())});
}

void RecordingDevice::EnableVertexBlending(bool on) { record("EnableVertexBlending", {arg(on)}); }

void RecordingDevice::SetPerspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                              float farZ)
{
    record("SetPerspectiveOffCenter", {arg(left), arg(right), arg(bottom), arg(top), arg(nearZ), arg(farZ)});
    // As with SetOrthoProjection, the projection is replaced whatever mode is selected, and the
    // planes are kept beside it.
    transforms.projection = perspectiveOffCenter(left, right, bottom, top, nearZ, farZ);
    nearPlane = nearZ;
    farPlane = farZ;
}

void RecordingDevice::Rotate(const math::Vector3& axis, float degrees)
{
    record("Rotate", {arg(axis), arg(degrees)});
    // Turns degrees into radians, 90 becoming about 1.5708, and multiplies the rotation into the
    // transforms as MultMatrix does, but the record shows Rotate alone.
    transforms.multiply(rotationAboutAxis(axis, degrees / 360.0f * 6.2831855f));
}

void RecordingDevice::SetWorldMatrices(const std::vector<math::Matrix4>& matrices)
{
    // The record holds the number of matrices, not their values. The first becomes the world
    // matrix, and an empty list leaves the present one.
    record("SetWorldMatrices", {arg(int(matrices.size()))});
    if (!matrices.empty())
        transforms.world = matrices.front();
}

} // namespace Render
