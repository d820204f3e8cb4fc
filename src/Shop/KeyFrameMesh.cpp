/*
 * Turns a mesh element into a flat list of triangle corners and animates it by blending key-frame
 * positions. Load reads faces, texture and frames, checks them against each other, and only then
 * sizes the buffer, so the later steps index without tests. Time is the master value: Update and
 * SetTimeFraction derive frame and fraction from it, GoToFrame sets it from a frame, and recompute
 * turns the pair into positions in the buffer. Draw sends that buffer to the device under the
 * mesh's world matrix. SetFrameRate has to follow Load, since it needs the frame count.
 */
#include "Shop/KeyFrameMesh.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Target.h"
#include "Render/Texture.h"
#include "Shell/Transitions/RenderTargetHolder.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>

#include <cmath>
#include <string>
#include <utility>

namespace {

using Node = rapidxml::xml_node<char>;

constexpr float kSmallestFrameRate = 1.1920929e-7f;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Every frame blends all vertices and refills three corners a face: a letter's envelope has a few
// hundred faces. Larger meshes are refused, so that a damaged file cannot stall the shop.
constexpr std::size_t kMostFaces = 20000;
// The positions of all key frames together (frames times vertices).
constexpr std::size_t kMostPositions = 200000;

// The index-th child of the list that has that name, or null.
const Node* nthChild(const Node* list, const char* childName, int index)
{
    if (!list || index < 0)
        return nullptr;
    const Node* child = list->first_node(childName);
    for (int i = 0; child && i < index; ++i)
        child = child->next_sibling(childName);
    return child;
}

math::Vector3 positionOf(const Node* vertex)
{
    return math::Vector3(Xml::getFloatAttribute(vertex, "x"), Xml::getFloatAttribute(vertex, "y"),
                         Xml::getFloatAttribute(vertex, "z"));
}

} // namespace

KeyFrameMesh::KeyFrameMesh() = default;

// Also puts back the public transform, the picture and the render target, so whatever a caller set
// on the mesh is lost at the next Load.
void KeyFrameMesh::reset()
{
    name.clear();
    loadError.clear();
    faces.clear();
    texCoords.clear();
    frames.clear();
    blended.clear();
    // It points into frames or at blended, both emptied just above.
    current = nullptr;
    if (buffer.vertexCount > 0)
        buffer.resize(0);
    time = 0.0f;
    duration = 1.0f;
    frame = 0;
    fraction = 0.0f;
    state = STOPPED;
    visible = true;
    texture = nullptr;
    target = nullptr;
    scale = math::Vector3(1.0f, 1.0f, 1.0f);
    rotation = math::Vector3(0.0f, 0.0f, 0.0f);
    translation = math::Vector3(0.0f, 0.0f, 0.0f);
}

bool KeyFrameMesh::refuse(const std::string& why)
{
    // reset clears the name, but the caller's log line needs it. The reason is read after reset
    // too, so it must not be a reference to loadError.
    const std::string kept = name;
    reset();
    name = kept;
    loadError = why;
    return false;
}

// The order matters: checkIndices compares faces and texture coordinates with the frames, and
// fillTexCoords relies on both the check and the resized buffer. The final recompute puts frame 0
// into the buffer, so the mesh can be drawn before it ever plays.
bool KeyFrameMesh::Load(const Node* mesh)
{
    reset();
    if (!mesh)
        return refuse("no mesh element");
    name = Xml::getStringAttribute(mesh, "name");
    if (!readFaces(mesh))
        return false;
    readTexture(mesh);
    if (!readFrames(mesh) || !checkIndices())
        return false;
    buffer.resize(int(faces.size()) * 3);
    blended.resize(frames.front().size());
    fillTexCoords();
    recompute();
    return true;
}

bool KeyFrameMesh::readFaces(const Node* mesh)
{
    const Node* list = mesh->first_node("faces");
    for (const Node* face = list ? list->first_node("face") : nullptr; face; face = face->next_sibling("face"))
    {
        if (!Xml::hasAttribute(face, "a") || !Xml::hasAttribute(face, "b") || !Xml::hasAttribute(face, "c"))
            return refuse("face " + std::to_string(faces.size()) + " lacks a corner");
        if (faces.size() == kMostFaces)
            return refuse("more than " + std::to_string(kMostFaces) + " faces");
        faces.push_back({Xml::getIntAttribute(face, "a"), Xml::getIntAttribute(face, "b"),
                         Xml::getIntAttribute(face, "c")});
    }
    return true;
}

void KeyFrameMesh::readTexture(const Node* mesh)
{
    const Node* own = mesh->first_node("texture");
    if (!own)
        return;
    const Node* list = mesh->parent() ? mesh->parent()->first_node("textures") : nullptr;
    // A missing id or one outside the list leaves the picture null; the coordinates are still
    // read, and the mesh draws nothing until SetTexture or SetRenderTarget supplies something.
    if (list && Xml::hasAttribute(own, "id"))
        if (const Node* entry = nthChild(list, "texture", Xml::getIntAttribute(own, "id")))
            texture = Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(entry, "name"), true);
    for (const Node* uv = own->first_node("uv"); uv; uv = uv->next_sibling("uv"))
        texCoords.emplace_back(Xml::getFloatAttribute(uv, "u"), Xml::getFloatAttribute(uv, "v"));
}

bool KeyFrameMesh::readFrames(const Node* mesh)
{
    const Node* list = mesh->first_node("frames");
    std::size_t positions = 0;
    for (const Node* key = list ? list->first_node("frame") : nullptr; key; key = key->next_sibling("frame"))
    {
        frames.emplace_back();
        for (const Node* vertex = key->first_node("vertex"); vertex; vertex = vertex->next_sibling("vertex"))
        {
            // The count runs on across frames: 400 frames of 500 vertices just fit, one more
            // vertex is refused.
            if (++positions > kMostPositions)
                return refuse("more than " + std::to_string(kMostPositions) + " vertex positions in all frames");
            frames.back().push_back(positionOf(vertex));
        }
        // blend walks two frames with one index, so their sizes must agree.
        if (frames.back().size() != frames.front().size())
            return refuse("frame " + std::to_string(frames.size() - 1) + " has " + std::to_string(frames.back().size())
                          + " vertices, frame 0 has " + std::to_string(frames.front().size()));
    }
    if (frames.empty())
        return refuse("no frame");
    return true;
}

// Blending reads every vertex of two frames and filling reads a position and a texture
// coordinate for each face corner: all of them must exist.
bool KeyFrameMesh::checkIndices()
{
    const std::size_t vertices = frames.front().size();
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int corner : faces[f])
            if (corner < 0 || std::size_t(corner) >= vertices)
                return refuse("face " + std::to_string(f) + " points at vertex " + std::to_string(corner) + " of "
                              + std::to_string(vertices));
    // No coordinates at all is allowed: fillTexCoords then uses (0, 0) for each corner.
    if (!texCoords.empty() && texCoords.size() < vertices)
        return refuse(std::to_string(texCoords.size()) + " texture coordinates for " + std::to_string(vertices)
                      + " vertices");
    return true;
}

void KeyFrameMesh::SetFrameRate(float fps)
{
    // Counts the gaps between frames: 25 frames at 24 fps last 1 second. A single frame lasts 0,
    // so its first update finishes it.
    if (!frames.empty() && fps > kSmallestFrameRate)
        duration = float(frames.size() - 1) / fps;
}

// Without reset the mesh goes on from its present time; one that has finished then finishes again
// at its next update. The positions themselves change only in Update.
void KeyFrameMesh::Play(bool reset)
{
    state = PLAYING;
    if (reset)
        time = 0.0f;
}

void KeyFrameMesh::Rewind()
{
    time = 0.0f;
    fraction = 0.0f;
    state = STOPPED;
    frame = 0;
    recompute();
}

void KeyFrameMesh::Update(float dt)
{
    if (frames.empty() || state != PLAYING)
        return;
    time += dt;
    frameFromTime();
    recompute();
}

// A time before the start (or not a number) shows frame 0; rounding never takes the frame past
// the last one, whose blend partner does not exist.
void KeyFrameMesh::frameFromTime()
{
    const int last = int(frames.size()) - 1;
    if (duration <= time)
    {
        frame = last;
        fraction = 0.0f;
        state = FINISHED;
        time = duration;
        return;
    }
    // With 5 frames over 2 seconds a step is 0.5; time 0.75 gives t = 1.5, hence frame 1 and
    // fraction 0.5.
    const float step = last > 0 ? duration / float(last) : 0.0f;
    const float t = step > 0.0f ? time / step : 0.0f;
    // Written as a negation because a comparison with NaN is false.
    if (!(t > 0.0f))
    {
        frame = 0;
        fraction = 0.0f;
        return;
    }
    frame = t < float(last) ? int(std::floor(t)) : last;
    fraction = frame < last ? t - float(frame) : 0.0f;
}

void KeyFrameMesh::SetTimeFraction(float x)
{
    time = duration * x;
    if (state == PLAYING || frames.empty())
        return;
    frameFromTime();
    recompute();
}

void KeyFrameMesh::GoToFrame(int n)
{
    if (frames.empty())
        return;
    const int last = int(frames.size()) - 1;
    frame = n < 0 ? 0 : (n > last ? last : n);
    fraction = 0.0f;
    // Time follows the frame, so playing on starts from here: frame 5 with 11 frames over 2
    // seconds gives 2 / 10 × 5 = 1.
    time = last > 0 ? duration / float(last) * float(frame) : 0.0f;
    if (state != PLAYING)
        recompute();
}

void KeyFrameMesh::recompute()
{
    if (frames.empty())
        return;
    blend();
    fillPositions();
}

void KeyFrameMesh::blend()
{
    const std::vector<math::Vector3>& a = frames[std::size_t(frame)];
    // A whole frame is used in place, with no copy. This also keeps the last frame from reaching
    // for a successor, as its fraction is 0.
    if (fraction == 0.0f)
    {
        current = &a;
        return;
    }
    const std::vector<math::Vector3>& b = frames[std::size_t(frame) + 1];
    for (std::size_t k = 0; k < a.size(); ++k)
        blended[k] = a[k] + (b[k] - a[k]) * fraction;
    current = &blended;
}

const std::vector<math::Vector3>& KeyFrameMesh::CurrentPositions() const
{
    static const std::vector<math::Vector3> none;
    return current ? *current : none;
}

// Writes positions only; colour and texture coordinates stay as fillTexCoords left them, which is
// why both walk the faces in the same order. checkIndices has made sure that the corners exist.
void KeyFrameMesh::fillPositions()
{
    const std::vector<math::Vector3>& positions = *current;
    Vertex2D* out = buffer.vertices.data();
    for (const std::array<int, 3>& face : faces)
        for (int corner : face)
        {
            const math::Vector3& p = positions[std::size_t(corner)];
            out->x = p.x;
            out->y = p.y;
            out->z = p.z;
            ++out;
        }
    buffer.dirty = true;
}

void KeyFrameMesh::fillTexCoords()
{
    Vertex2D* out = buffer.vertices.data();
    for (const std::array<int, 3>& face : faces)
        for (int corner : face)
        {
            const FPoint uv = texCoords.empty() ? FPoint(0.0f, 0.0f) : texCoords[std::size_t(corner)];
            out->color = kOpaqueWhite;
            out->u = uv.x;
            out->v = 1.0f - uv.y;
            ++out;
        }
}

math::Matrix4 KeyFrameMesh::WorldMatrix() const
{
    return math::Matrix4::translation(translation) * math::Matrix4::scaling(scale)
           * math::Matrix4::rotationX(rotation.x) * math::Matrix4::rotationY(rotation.y)
           * math::Matrix4::rotationZ(rotation.z);
}

int KeyFrameMesh::Draw()
{
    if (frames.empty() || faces.empty() || (!texture && !target) || !visible)
        return 0;
    Render::RenderDeviceInterface& device = *Render::device;
    // The caller's matrix mode is put back at the end. World mode is selected again before the
    // pop, so the pop hits the stack that was pushed even if drawing changed the mode.
    const int savedMode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(WorldMatrix());
    const int bytes = drawBuffer();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
    device.SetMatrixMode(savedMode > 0 ? savedMode : Render::MATRIX_WORLD);
    return bytes;
}

// A padded picture or target holds its content in a corner of a larger texture: the copy sent to
// the device has its coordinates mapped onto that corner, the mesh keeps its own.
int KeyFrameMesh::drawBuffer()
{
    Render::RenderDeviceInterface& device = *Render::device;
    // A render target wins over a picture when both are set.
    const Render::Target* surface = target ? target->getTarget() : nullptr;
    if (target)
    {
        target->Bind();
        device.EnableBlending(false);
    }
    else
        texture->Bind(0, 0);
    if (surface && surface->isPadded())
        uploadMapped([surface](FPoint& uv) { surface->scaleUV(uv); });
    else if (!target && texture->hasUVScale())
        uploadMapped([this](FPoint& uv) { texture->scaleUV(uv); });
    else
        buffer.upload(-1);
    buffer.draw(-1);
    if (target)
        device.EnableBlending(true);
    return VertexBytes();
}

void KeyFrameMesh::uploadMapped(const std::function<void(FPoint&)>& map)
{
    mapped = buffer.vertices;
    for (Vertex2D& vertex : mapped)
    {
        FPoint uv(vertex.u, vertex.v);
        map(uv);
        vertex.u = uv.x;
        vertex.v = uv.y;
    }
    // The mapped copy is lent to the buffer for the upload, then swapped back. Mapping the mesh's
    // own coordinates in place would scale them again at each draw: with a factor of 0.5, 1 would
    // become 0.5, then 0.25.
    buffer.vertices.swap(mapped);
    buffer.upload(-1);
    buffer.vertices.swap(mapped);
    buffer.dirty = true;
}
