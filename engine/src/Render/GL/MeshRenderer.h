#pragma once
// The OpenGL side of 3-D meshes: their buffers (filled in memory on any thread, sent to the card
// at their first draw after a change, on the main thread), one vertex array object per mesh vertex
// format, and two GLSL programs that stand in for the fixed-function lighting, fog and vertex
// blending: a plain one (world × view × projection) and a skinning one, "SkinningDefault", that
// blends up to four of at most 83 bones per vertex from three rows per bone. Lighting is computed
// per vertex, as the fixed-function pipeline did, and interpolated: diffuse = emissive +
// Σ attenuation × spot × (ambient + diffuse × N·L), specular = Σ attenuation × spot × specular ×
// (N·H)^power with H halfway between the light and the viewer (the view's origin); the highlight is
// added after texturing and the current colour, then fog mixes towards its colour with the factor of
// the device's fog mode, per vertex from the view-axis distance or per pixel from the depth.
//
// A content program bound on the device draws a mesh in place of these (bindGeometry with the
// content layout): its inputs aPosition (0), aTex0 (2, the mesh's u, v as stored), aNormal,
// aWeights and aBoneIndices (the locations below), and aColour (1) holding the current colour.
#include "Render/GL/DrawState.h"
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

// Where a content program's mesh inputs live (bound by name when the device links the program).
constexpr unsigned CONTENT_NORMAL = 5, CONTENT_WEIGHTS = 6, CONTENT_BONE_INDICES = 7;

// What a mesh draw takes from the device's state.
struct MeshDrawState
{
    math::Matrix4 world;
    math::Matrix4 view;
    math::Matrix4 viewProjection;
    FogState fog;
    bool perspective = false;        // per-pixel fog then reads eye depth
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

    // Main thread, context current. Programs are made at the first draw (nothing is drawn when the
    // driver refused them, logged once). Without indices the vertices are drawn in their order.
    // With dropDraw everything is bound and set but the draw call itself is left out.
    void draw(int primitive, SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices,
              const MeshDrawState& state, bool dropDraw = false);
    // Binds the mesh's vertex array and buffers (indices may be null) with the inputs of the
    // device's programs or of a content program; false when the mesh cannot be drawn.
    // drawPrimitives then draws it with whatever program is in use.
    bool bindGeometry(SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices, bool content);
    void drawPrimitives(int primitive, SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices);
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
        int world = -1, view = -1, eye = -1, viewProj = -1, bones = -1, blendMode = -1;
        int colour = -1, textured = -1, texture = -1;
        int lighting = -1, alphaRef = -1, lightCount = -1;
        int matDiffuse = -1, matAmbient = -1, matEmissive = -1, matSpecular = -1, matPower = -1;
        int fogMode = -1, fogPerVertex = -1, fog = -1, fogColour = -1;
        int lightType = -1, lightPosition = -1, lightDirection = -1, lightDiffuse = -1, lightAmbient = -1;
        int lightAttenuation = -1, lightSpot = -1, lightSpecular = -1;
    };
    bool ensurePrograms();
    bool buildProgram(Program& program, bool skinned);
    void sendBuffers(SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices);
    void describeVertices(int format, int stride, bool content);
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
    std::array<float, MAX_LIGHTS * 4> lightDiffuse{}, lightAmbient{}, lightSpecular{}, lightAttenuation{}, lightSpot{};
};

} // namespace Render
