#pragma once
// A skinned mesh blended by the render device's skinning program: up to four bones per vertex
// (format 2, 52-byte vertices), the bones sent as three rows each. The readers make one only when
// the device says it can (Render::RenderDeviceInterface::SupportsGpuSkinning: at most 83 bones).
#include "SceneGraph/SkinnedMesh.h"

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

    const std::vector<float>& getBoneArray() const { return boneArray; }
    int getBoneCount() const { return boneCount; }

private:
    std::vector<float> boneArray;   // 12 floats a bone: the first three columns of its matrix
    int boneCount = 0;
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
