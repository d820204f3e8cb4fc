#pragma once
// The OpenGL side of 3-D meshes: their buffers (filled in memory on any thread, sent to the card
// at their first draw after a change, on the main thread), one vertex array object per mesh vertex
// format, and two GLSL programs that stand in for the fixed-function lighting and vertex blending:
// a plain one (world × view × projection) and a skinning one, "SkinningDefault", that blends up to
// four of at most 83 bones per vertex from three rows per bone. Lights and the material are lit per
// pixel the way the fixed-function pipeline lit per vertex: emissive + Σ (ambient + diffuse × N·L)
// with point, spot and directional lights and their attenuation; specular highlights are not lit.
#include "SceneGraph/DeviceBuffer.h"
#include "SceneGraph/Light.h"
#include "SceneGraph/Material.h"
#include "math/Matrix4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Render {

// What a mesh draw takes from the device's state.
struct MeshDrawState
{
    math::Matrix4 world;
    math::Matrix4 viewProjection;
    uint32_t colour = 0xFFFFFFFFu;   // the current colour, 0xAARRGGBB
    bool textured = false;           // a 2-D texture is bound at stage 0 (unit 0)
    bool lighting = false;
    int alphaReference = 0;          // 0: no alpha test
    bool vertexBlending = false;     // format 1 draws blend with the world-matrix palette
    const std::vector<math::Matrix4>* palette = nullptr;
};

// GL names of buffers whose objects are gone, kept until the main thread can delete them.
struct MeshBufferGraveyard
{
    std::mutex lock;
    std::vector<unsigned> names;
    bool open = true;   // false once the context is gone: names are then simply dropped
};

class GLMeshVertexBuffer : public SceneGraph::MeshVertexBuffer
{
public:
    GLMeshVertexBuffer(int format, int vertexSize, int count, std::shared_ptr<MeshBufferGraveyard> graveyard);
    ~GLMeshVertexBuffer() override;
    unsigned getNativeHandle() const override { return name; }

    std::shared_ptr<MeshBufferGraveyard> graveyard;
    unsigned name = 0;
    unsigned sentVersion = ~0u;
};

class GLMeshIndexBuffer : public SceneGraph::MeshIndexBuffer
{
public:
    GLMeshIndexBuffer(bool wide, int count, std::shared_ptr<MeshBufferGraveyard> graveyard);
    ~GLMeshIndexBuffer() override;
    unsigned getNativeHandle() const override { return name; }

    std::shared_ptr<MeshBufferGraveyard> graveyard;
    unsigned name = 0;
    unsigned sentVersion = ~0u;
    unsigned largestIndex = 0;   // of the contents last sent
    bool refusalLogged = false;
};

class MeshRenderer
{
public:
    MeshRenderer();
    ~MeshRenderer();
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    // Buffers can be made without a context (on a loading thread, or before the device exists).
    std::shared_ptr<SceneGraph::MeshVertexBuffer> createVertexBuffer(int format, int vertexSize, int count);
    std::shared_ptr<SceneGraph::MeshIndexBuffer> createIndexBuffer(bool wide, int count);

    // Main thread, context current. Programs are made at the first draw; false when the driver
    // refused them (logged once).
    void draw(int primitive, SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices,
              const MeshDrawState& state);
    // The GL program the last draw used, so the device knows its own is no longer in use.
    unsigned lastProgram() const { return usedProgram; }

    void setMaterial(const SceneGraph::Material& material) { this->material = material; }
    void setBoneRows(const float* rows, int boneCount);
    // False when all eight lights are taken (the light is then ignored).
    bool addLight(const SceneGraph::Light& light);
    void clearLights() { lightCount = 0; }
    int lightsInUse() const { return lightCount; }

    // The context is going: every GL object is deleted, buffers forget their names.
    void releaseObjects();

    static constexpr int MAX_LIGHTS = 8;

private:
    struct Program
    {
        unsigned name = 0;
        int world = -1, viewProj = -1, bones = -1, blendMode = -1, colour = -1, textured = -1, texture = -1;
        int lighting = -1, alphaRef = -1, lightCount = -1;
        int matDiffuse = -1, matAmbient = -1, matEmissive = -1;
        int lightType = -1, lightPosition = -1, lightDirection = -1, lightDiffuse = -1, lightAmbient = -1;
        int lightAttenuation = -1, lightSpot = -1;
    };
    bool ensurePrograms();
    bool buildProgram(Program& program, bool skinned);
    void sendBuffers(SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices);
    void describeVertices(int format, int stride);
    void setUniforms(const Program& program, const MeshDrawState& state, int format);
    void buryOwnGraveyard();

    std::shared_ptr<MeshBufferGraveyard> graveyard;
    Program plain, skinned;
    bool programsTried = false;
    bool programsOk = false;
    unsigned vertexArrays[3] = {0, 0, 0};
    unsigned usedProgram = 0;

    SceneGraph::Material material;
    std::vector<float> boneRows;
    int boneCount = 0;

    int lightCount = 0;
    std::array<int, MAX_LIGHTS> lightType{};
    std::array<float, MAX_LIGHTS * 3> lightPosition{}, lightDirection{};
    std::array<float, MAX_LIGHTS * 4> lightDiffuse{}, lightAmbient{}, lightAttenuation{}, lightSpot{};
};

} // namespace Render
