#pragma once
// A mesh whose vertices follow bones. Each frame a bone's matrix is its offset times its node's
// world matrix. This base blends through the device's vertex blending (three weights, the fourth
// derived, four bone indices); GPUSkinnedMesh blends four weights in the device's skinning
// program, SoftwareSkinnedMesh blends any number on the CPU. The model readers make only those two.
#include "SceneGraph/BoneContent.h"
#include "SceneGraph/Mesh.h"

#include <vector>

namespace SceneGraph {

class SkinnedMesh : public Mesh
{
public:
    // One (bone index, weight) list per vertex.
    using Influences = std::vector<std::vector<std::pair<int, float>>>;

    SkinnedMesh(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> clone() const override;
    void upload() override;
    void draw() override;

    // Takes effect at the next upload.
    void addBone(const std::shared_ptr<BoneContent>& bone) { bones.push_back(bone); }
    const std::vector<std::shared_ptr<BoneContent>>& getBones() const { return bones; }
    // Recomputes every bone matrix and counts the ones that moved (by more than 0.00001 in some
    // element) since the last call.
    void updateBoneMatrices();
    const std::vector<math::Matrix4>& getBoneMatrices() const { return boneMatrices; }
    int getChangedCount() const { return changedCount; }

    // Per vertex of the mesh data, its influences in bone order (within a bone, in the order of
    // its weights). A weight naming a vertex outside the mesh is ignored.
    Influences buildInfluences() const;

protected:
    SkinnedMesh(int format, int vertexSize, int vertexCount, int faceCount);
    void resizeBoneMatrices();
    // What every skinned clone copies: shared data, material copy, cloned bones, bone matrices.
    void copySkinInto(SkinnedMesh& copy) const;

    std::vector<std::shared_ptr<BoneContent>> bones;
    std::vector<math::Matrix4> boneMatrices;
    std::vector<math::Matrix4> previousBoneMatrices;
    int changedCount = 0;
};

} // namespace SceneGraph
