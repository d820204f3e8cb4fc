#pragma once
// Reads one model file into a finished model. A provider is made for one load and dropped after.
#include "SceneGraph/ModelNode.h"

#include <map>
#include <memory>
#include <string>

namespace SceneGraph {

class BoneContent;
class Mesh;

class ContentProvider
{
public:
    virtual ~ContentProvider() = default;
    // Null when the file cannot be read or is not a model (logged).
    virtual std::shared_ptr<ModelNode> load(const std::string& path) = 0;

protected:
    using PendingBones = std::multimap<std::string, std::shared_ptr<BoneContent>>;
    // Bones are read before the node tree is complete: each is bound to its node by name once
    // the index exists. An unknown name leaves the bone without node.
    static void bindPendingBones(const ModelNode& model, const PendingBones& pending);
    // A plain mesh, or for bones a GPU or software skinned one as the device allows.
    static std::shared_ptr<Mesh> makeMesh(int vertexCount, int faceCount, int boneCount);
    // Largest vertex and face counts a model file may ask for; above them the load fails
    // (16-bit indices reach 65536 vertices; the limits leave room and stop absurd allocations).
    static constexpr int MAX_VERTICES = 1 << 20;
    static constexpr int MAX_FACES = 1 << 20;
    // Deepest node nesting a file may have (every pass over a model recurses through it).
    static constexpr int MAX_DEPTH = 256;
};

} // namespace SceneGraph
