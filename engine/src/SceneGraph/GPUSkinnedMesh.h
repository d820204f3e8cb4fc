#pragma once
// A skinned mesh blended on the card: up to four bones per vertex (format 2, 52-byte vertices), the
// bones sent as three rows each. The readers make one only when the device says it can
// (Render::RenderDeviceInterface::SupportsGpuSkinning: at most 83 bones). The program that blends,
// in order of choice: the one bound when the mesh draws, if it reads "mBonesArray"; the content
// program declared as "SkinningDefault" in the "Shaders" section, if it does; the device's own.
#include "SceneGraph/SkinnedMesh.h"

namespace Render {
class ShaderProgram;
}

namespace SceneGraph {

class GPUSkinnedMesh : public SkinnedMesh
{
public:
    GPUSkinnedMesh(int vertexCount, int faceCount);
    static std::shared_ptr<GPUSkinnedMesh> create(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> clone() const override;
    // Influences past the fourth are dropped and the rest not renormalised; v is stored flipped.
    void upload() override;
    // Sends every bone's rows at every draw (no change test: the device's program holds none).
    void draw() override;

    // The declared "SkinningDefault" (the resource manager's) at construction, or none.
    Render::ShaderProgram* getProgram() const { return program; }
    void setProgram(Render::ShaderProgram* value) { program = value; }

    const std::vector<float>& getBoneArray() const { return boneArray; }
    int getBoneCount() const { return boneCount; }

private:
    std::vector<float> boneArray;   // 12 floats a bone: the first three columns of its matrix
    int boneCount = 0;
    Render::ShaderProgram* program = nullptr;
};

// The 52-byte vertex of device skinning.
struct Blend4Vertex
{
    float x, y, z;
    float weights[4];
    uint8_t indices[4];
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Blend4Vertex) == 52, "skinned vertex layout");

} // namespace SceneGraph
