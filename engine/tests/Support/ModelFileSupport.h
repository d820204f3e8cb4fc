/*
 * Describes a small 3D model as plain value structs and turns it into XML text or a byte stream.
 * Parts refer to each other by strings, such as mesh to material, bone to node and channel to
 * node, and nothing here checks that they match. toXml and toBinary walk the same Model
 * separately, each with its own mesh and node helpers, so a new field must be added to both walks
 * to keep the two results comparable. skinnedArm builds a ready-made Model to pass to either.
 */
#pragma once
// Model files for tests: one description of a model written as XML or in the binary form, so a
// test can load both and compare. The engine itself never writes either format.
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace modeltest {

struct Vertex
{
    float x, y, z, nx, ny, nz, u, v;
};

// Ties mesh vertices to the node of the same name. Each weight pairs an index into the owning
// mesh's vertices with that vertex's share of this bone.
struct Bone
{
    std::string node;
    math::Matrix4 offset;
    std::vector<std::pair<int, float>> weights;
};

struct Mesh
{
    std::string id;
    std::string material;
    std::vector<Vertex> vertices;
    // Each triangle holds three indices into vertices, counted from 0.
    std::vector<std::array<int, 3>> faces;
    std::vector<Bone> bones;
};

struct Material
{
    std::string id;
    std::string texture;
    std::array<float, 4> diffuse{1, 1, 1, 1};
    std::array<float, 3> specular{0, 0, 0};
    float power = 0.0f;
    std::array<float, 3> emissive{0, 0, 0};
};

struct Node
{
    std::string name;
    math::Matrix4 matrix;
    std::vector<std::string> meshes;   // ids of the model's meshes
    std::vector<Node> children;
};

// Each key is a time and a value. The four lists are independent, so they may differ in length or
// be empty.
struct Channel
{
    std::string node;
    std::vector<std::pair<double, math::Vector3>> positions;
    std::vector<std::pair<double, math::Quaternion>> rotations;
    std::vector<std::pair<double, math::Vector3>> scalings;
    std::vector<std::pair<double, math::Matrix4>> transforms;
};

struct Animation
{
    std::string name;
    double duration = 0.0;
    double ticksPerSecond = 0.0;
    std::vector<Channel> channels;
};

struct Model
{
    std::string name;
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    std::vector<Node> nodes;
    std::vector<Animation> animations;
};

// --- XML ---------------------------------------------------------------------------------------------

inline std::string number(double value)
{
    // Nine significant digits are enough for a float to read back exactly, so 0.1f becomes
    // 0.100000001. A double may be rounded. The longest result fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Row comes first in the attribute names, counted from 1: m(0, 3) becomes _14. Each attribute
// starts with a space, so the result can directly follow a tag name or another attribute.
inline std::string matrixAttributes(const math::Matrix4& m)
{
    std::string out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out += " _" + std::to_string(r + 1) + std::to_string(c + 1) + "=\"" + number(m(r, c)) + "\"";
    return out;
}

inline std::string meshXml(const Mesh& mesh, bool withId)
{
    std::string out = "<mesh";
    if (withId)
        out += " id=\"" + mesh.id + "\"";
    // An empty material leaves the attribute out, while the binary form writes an empty string in
    // its place.
    if (!mesh.material.empty())
        out += " material=\"" + mesh.material + "\"";
    out += "><vertices count=\"" + std::to_string(mesh.vertices.size()) + "\">";
    for (const Vertex& v : mesh.vertices)
        out += "<vertex x=\"" + number(v.x) + "\" y=\"" + number(v.y) + "\" z=\"" + number(v.z) + "\" nx=\"" +
               number(v.nx) + "\" ny=\"" + number(v.ny) + "\" nz=\"" + number(v.nz) + "\" tu=\"" + number(v.u) +
               "\" tv=\"" + number(v.v) + "\"/>";
    out += "</vertices><faces count=\"" + std::to_string(mesh.faces.size()) + "\">";
    for (const auto& f : mesh.faces)
        out += "<face a=\"" + std::to_string(f[0]) + "\" b=\"" + std::to_string(f[1]) + "\" c=\"" +
               std::to_string(f[2]) + "\"/>";
    out += "</faces><bones count=\"" + std::to_string(mesh.bones.size()) + "\">";
    for (const Bone& bone : mesh.bones)
    {
        out += "<bone node=\"" + bone.node + "\"><matrix" + matrixAttributes(bone.offset) + "/>";
        for (const auto& [vertex, weight] : bone.weights)
            out += "<weight vertex=\"" + std::to_string(vertex) + "\" weight=\"" + number(weight) + "\"/>";
        out += "</bone>";
    }
    return out + "</bones></mesh>";
}

// Writes the matrix, then the mesh references, then the children by recursion, so the nesting of
// elements mirrors the tree.
inline std::string nodeXml(const Node& node)
{
    std::string out = "<node name=\"" + node.name + "\"><matrix" + matrixAttributes(node.matrix) + "/>";
    for (const std::string& id : node.meshes)
        out += "<mesh ref=\"" + id + "\"/>";
    for (const Node& child : node.children)
        out += nodeXml(child);
    return out + "</node>";
}

// Names and ids are put in unescaped, so they must not contain characters that are special in XML.
inline std::string toXml(const Model& model)
{
    std::string out = "<model name=\"" + model.name + "\"><materials>";
    for (const Material& m : model.materials)
    {
        out += "<material id=\"" + m.id + "\"><diffuse r=\"" + number(m.diffuse[0]) + "\" g=\"" + number(m.diffuse[1]) +
               "\" b=\"" + number(m.diffuse[2]) + "\" a=\"" + number(m.diffuse[3]) + "\"/><specular r=\"" +
               number(m.specular[0]) + "\" g=\"" + number(m.specular[1]) + "\" b=\"" + number(m.specular[2]) +
               "\" power=\"" + number(m.power) + "\"/><emissive r=\"" + number(m.emissive[0]) + "\" g=\"" +
               number(m.emissive[1]) + "\" b=\"" + number(m.emissive[2]) + "\"/>";
        if (!m.texture.empty())
            out += "<texture name=\"" + m.texture + "\"/>";
        out += "</material>";
    }
    out += "</materials><meshes>";
    for (const Mesh& mesh : model.meshes)
        out += meshXml(mesh, true);
    out += "</meshes>";
    // Root nodes go directly under the model element, without a wrapper like those around
    // materials, meshes and animations.
    for (const Node& node : model.nodes)
        out += nodeXml(node);
    out += "<animations>";
    for (const Animation& a : model.animations)
    {
        out += "<animation name=\"" + a.name + "\" duration=\"" + number(a.duration) + "\" ticksPerSec=\"" +
               number(a.ticksPerSecond) + "\">";
        for (const Channel& c : a.channels)
        {
            // All four key groups are written even when they are empty.
            out += "<channel node=\"" + c.node + "\"><positions>";
            for (const auto& [t, v] : c.positions)
                out += "<position time=\"" + number(t) + "\" x=\"" + number(v.x) + "\" y=\"" + number(v.y) +
                       "\" z=\"" + number(v.z) + "\"/>";
            out += "</positions><rotations>";
            for (const auto& [t, q] : c.rotations)
                out += "<rotation time=\"" + number(t) + "\" x=\"" + number(q.x) + "\" y=\"" + number(q.y) +
                       "\" z=\"" + number(q.z) + "\" w=\"" + number(q.w) + "\"/>";
            out += "</rotations><scalings>";
            for (const auto& [t, v] : c.scalings)
                out += "<scaling time=\"" + number(t) + "\" x=\"" + number(v.x) + "\" y=\"" + number(v.y) +
                       "\" z=\"" + number(v.z) + "\"/>";
            out += "</scalings><transforms>";
            for (const auto& [t, m] : c.transforms)
                out += "<transform time=\"" + number(t) + "\"" + matrixAttributes(m) + "/>";
            out += "</transforms></channel>";
        }
        out += "</animation>";
    }
    return out + "</animations></model>";
}

// --- Binary ------------------------------------------------------------------------------------------

class BinaryOut
{
public:
    // Appends four bytes in memory order, lowest first on such a host: 1 becomes 01 00 00 00.
    void int32(int32_t value)
    {
        uint8_t b[4];
        std::memcpy(b, &value, 4);   // little-endian host
        bytes.insert(bytes.end(), b, b + 4);
    }
    // Passes the float's bit pattern to int32 unchanged, so the byte order is decided in one
    // place. 1.0f becomes 00 00 80 3F.
    void float32(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        int32(bits);
    }
    // A byte count followed by the characters, with no terminator: "arm" takes 4 + 3 = 7 bytes, an
    // empty string just the four bytes of its zero count.
    void string(const std::string& text)
    {
        int32(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Follows the matrix's own storage order, whereas the XML form picks elements by row and
    // column.
    void matrix(const math::Matrix4& m)
    {
        for (float e : m.m)
            float32(e);
    }
    std::vector<uint8_t> bytes;
};

// The stream has no tags, so order alone gives the bytes their meaning. All three counts come
// before the first vertex; each vertex then takes 8 floats (32 bytes) and each face 3 integers (12
// bytes).
inline void meshBinary(BinaryOut& out, const Mesh& mesh)
{
    out.string(mesh.id);
    out.string(mesh.material);
    out.int32(int32_t(mesh.vertices.size()));
    out.int32(int32_t(mesh.faces.size()));
    out.int32(int32_t(mesh.bones.size()));
    for (const Vertex& v : mesh.vertices)
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
            out.float32(f);
    for (const auto& f : mesh.faces)
        for (int i : f)
            out.int32(i);
    for (const Bone& bone : mesh.bones)
    {
        out.string(bone.node);
        out.matrix(bone.offset);
        out.int32(int32_t(bone.weights.size()));
        for (const auto& [vertex, weight] : bone.weights)
        {
            out.int32(vertex);
            out.float32(weight);
        }
    }
}

// Writes a node before its children, each list preceded by its count. The child count is what lets
// a reader rebuild the tree from a flat stream.
inline void nodeBinary(BinaryOut& out, const Node& node)
{
    out.string(node.name);
    out.matrix(node.matrix);
    out.int32(int32_t(node.meshes.size()));
    for (const std::string& id : node.meshes)
        out.string(id);
    out.int32(int32_t(node.children.size()));
    for (const Node& child : node.children)
        nodeBinary(out, child);
}

inline std::vector<uint8_t> toBinary(const Model& model)
{
    BinaryOut out;
    out.int32(1);
    out.string(model.name);
    out.int32(int32_t(model.materials.size()));
    for (const Material& m : model.materials)
    {
        out.string(m.id);
        out.string(m.texture);
        for (float f : m.diffuse)
            out.float32(f);
        for (float f : m.specular)
            out.float32(f);
        out.float32(m.power);
        for (float f : m.emissive)
            out.float32(f);
    }
    out.int32(int32_t(model.meshes.size()));
    for (const Mesh& mesh : model.meshes)
        meshBinary(out, mesh);
    out.int32(int32_t(model.nodes.size()));
    for (const Node& node : model.nodes)
        nodeBinary(out, node);
    out.int32(int32_t(model.animations.size()));
    for (const Animation& a : model.animations)
    {
        out.string(a.name);
        // Times are doubles in the model but are narrowed to float here, also for the keys below.
        out.float32(float(a.duration));
        out.float32(float(a.ticksPerSecond));
        out.int32(int32_t(a.channels.size()));
        for (const Channel& c : a.channels)
        {
            out.string(c.node);
            out.int32(int32_t(c.positions.size()));
            // A position or scaling key takes 4 floats, time first; a rotation key takes 5, with w
            // last.
            for (const auto& [t, v] : c.positions)
                for (float f : {float(t), v.x, v.y, v.z})
                    out.float32(f);
            out.int32(int32_t(c.rotations.size()));
            for (const auto& [t, q] : c.rotations)
                for (float f : {float(t), q.x, q.y, q.z, q.w})
                    out.float32(f);
            out.int32(int32_t(c.scalings.size()));
            for (const auto& [t, v] : c.scalings)
                for (float f : {float(t), v.x, v.y, v.z})
                    out.float32(f);
            out.int32(int32_t(c.transforms.size()));
            for (const auto& [t, m] : c.transforms)
            {
                out.float32(float(t));
                out.matrix(m);
            }
        }
    }
    return out.bytes;
}

// --- A skinned arm: two bones along x, the second bending; a mesh node under the root ------------

// A strip of quads along x from 0 to length, at y -0.5..0.5; vertices left of the middle follow
// "upper", right of it "lower", the middle pair both at half weight.
inline Model skinnedArm(int segments = 4, float length = 4.0f)
{
    // segments must be at least 1, as it is a divisor below. The defaults give 5 vertex pairs, 10
    // vertices and 8 triangles. An odd count has no middle pair, so no vertex is shared between
    // the bones.
    Model model;
    model.name = "arm";
    Material material;
    material.id = "skin";
    material.diffuse = {0.5f, 0.75f, 1.0f, 1.0f};
    model.materials.push_back(material);
    Mesh mesh;
    mesh.id = "armMesh";
    mesh.material = "skin";
    Bone upper{"upper", math::Matrix4(), {}};
    // Undoes the rest position of the "lower" node, which sits at +length / 2: with length 4, -2
    // and +2 cancel, so the unbent mesh stays where it was built.
    Bone lower{"lower", math::Matrix4::translation(-length / 2, 0, 0), {}};
    for (int i = 0; i <= segments; ++i)
    {
        const float x = length * float(i) / float(segments);
        for (int side = 0; side < 2; ++side)
        {
            // Taken before the push, so it is the new vertex's own index, 2 * i + side.
            const int index = int(mesh.vertices.size());
            mesh.vertices.push_back({x, side ? 0.5f : -0.5f, 0, 0, 0, 1, float(i) / float(segments), float(side)});
            // Doubling i keeps the comparison in whole numbers. With 4 segments, i = 0 and 1 go to
            // upper, 2 to both, 3 and 4 to lower.
            if (2 * i < segments)
                upper.weights.push_back({index, 1.0f});
            else if (2 * i > segments)
                lower.weights.push_back({index, 1.0f});
            else
            {
                upper.weights.push_back({index, 0.5f});
                lower.weights.push_back({index, 0.5f});
            }
        }
        // A quad needs the previous pair as well, so the first pair adds no faces.
        if (i > 0)
        {
            // a and a + 1 are the bottom and top of the previous pair, a + 2 and a + 3 those of
            // the current one. Both triangles run counter-clockwise seen from +z, in agreement
            // with the normal (0, 0, 1). For i = 1 they are (0, 2, 1) and (1, 2, 3).
            const int a = 2 * (i - 1);
            mesh.faces.push_back({a, a + 2, a + 1});
            mesh.faces.push_back({a + 1, a + 2, a + 3});
        }
    }
    // The bones are copied, so this has to wait until the loop has filled in their weights.
    mesh.bones = {upper, lower};
    model.meshes.push_back(mesh);

    // Nodes hold their children by value, so the tree is built from the innermost node outwards; a
    // later change to lowerNode would not reach root.
    Node lowerNode{"lower", math::Matrix4::translation(length / 2, 0, 0), {}, {}};
    Node upperNode{"upper", math::Matrix4(), {}, {lowerNode}};
    Node skin{"skin", math::Matrix4(), {"armMesh"}, {}};
    Node root{"root", math::Matrix4(), {}, {upperNode, skin}};
    model.nodes.push_back(root);

    Animation bend;
    bend.name = "bend";
    // 20 ticks at 10 per second last two seconds. The last rotation key, at tick 10, falls
    // halfway.
    bend.duration = 20;
    bend.ticksPerSecond = 10;
    Channel channel;
    channel.node = "lower";
    // A quaternion holds the sine and cosine of half the angle, here 22.5 degrees.
    const float quarter = 0.38268343f, cosQuarter = 0.92387953f;   // 45 degrees about z
    channel.rotations = {{0, math::Quaternion()}, {10, math::Quaternion(0, 0, quarter, cosQuarter)}};
    // Repeats the rest translation of the "lower" node, so the joint stays at length / 2 when the
    // channel's keys replace the node's matrix.
    channel.positions = {{0, math::Vector3(length / 2, 0, 0)}};
    bend.channels.push_back(channel);
    model.animations.push_back(bend);
    return model;
}

} // namespace modeltest
