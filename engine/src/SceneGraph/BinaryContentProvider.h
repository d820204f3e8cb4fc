#pragma once
// Models stored in the binary form (little-endian int32, float32 and length-prefixed strings):
// version 1, the model name, then materials, meshes, the node tree and animations. Every read is
// checked against the data: a count or string longer than what is left, or a file cut short,
// fails the load with a log line.
#include "SceneGraph/ContentProvider.h"

#include "Core/Files/BinaryReader.h"

#include <cstdint>
#include <vector>

namespace SceneGraph {

class Material;

class BinaryContentProvider : public ContentProvider
{
public:
    std::shared_ptr<ModelNode> load(const std::string& path) override;
    // The same from bytes in memory; name labels the log lines.
    std::shared_ptr<ModelNode> loadBytes(std::vector<uint8_t> bytes, const std::string& name);

private:
    std::shared_ptr<ModelNode> build();
    bool readMaterial();
    std::shared_ptr<Mesh> readMesh();
    std::shared_ptr<SceneNode> readNode(const std::shared_ptr<SceneNode>& parent, int depth);
    bool readAnimation(ModelNode& model);
    math::Matrix4 readMatrix();
    std::string readString();
    // A count of records of at least recordSize bytes each (a negative one reads as 0); fails the
    // load when the data is cut short or cannot hold that many records.
    bool readCount(int& count, std::size_t recordSize, const char* what);
    bool fail(const std::string& what);

    BinaryReader reader;
    std::string fileName;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    PendingBones pendingBones;
    bool failed = false;
};

} // namespace SceneGraph
