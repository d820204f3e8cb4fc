/*
 * Builds a model from a binary stream in one forward pass, each section relying on those before
 * it: meshes look up materials by id, nodes look up meshes, and bones and animation channels need
 * the finished node tree. Both entry points fill the reader and hand over to build. Damage is
 * recorded in the shared failed flag, which the loops and nested readers test so that the load
 * unwinds to a null model. Bones name nodes that do not exist yet, so they wait in pendingBones
 * until the tree is complete.
 */
#include "SceneGraph/BinaryContentProvider.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Texture.h"
#include "SceneGraph/BoneContent.h"
#include "SceneGraph/KeyFramedAnimation.h"
#include "SceneGraph/KeyFramedAnimationChannel.h"
#include "SceneGraph/Material.h"
#include "SceneGraph/Mesh.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/SkinnedMesh.h"

namespace SceneGraph {

namespace {

// Smallest size of each record, to refuse counts the data cannot hold before anything is made.
constexpr std::size_t MATERIAL_BYTES = 4 + 4 + 11 * 4;
// A string counts here as just its 4-byte length, since an empty one takes no more; these sizes
// are therefore lower bounds for records that hold strings. They must follow the read functions
// whenever the format changes.
constexpr std::size_t MESH_BYTES = 4 + 4 + 3 * 4;
constexpr std::size_t VERTEX_BYTES = 8 * 4;
constexpr std::size_t FACE_BYTES = 3 * 4;
constexpr std::size_t BONE_BYTES = 4 + 16 * 4 + 4;
constexpr std::size_t WEIGHT_BYTES = 2 * 4;
// Name length, matrix, mesh count and child count: 4 + 64 + 4 + 4 = 76 bytes for an unnamed node
// without meshes or children.
constexpr std::size_t NODE_BYTES = 4 + 16 * 4 + 4 + 4;
constexpr std::size_t MESH_ENTRY_BYTES = 4;
constexpr std::size_t ANIMATION_BYTES = 4 + 3 * 4;
constexpr std::size_t CHANNEL_BYTES = 4 + 4 * 4;
constexpr std::size_t VECTOR_KEY_BYTES = 4 * 4;
constexpr std::size_t ROTATION_KEY_BYTES = 5 * 4;
constexpr std::size_t TRANSFORM_KEY_BYTES = 17 * 4;

} // namespace

std::shared_ptr<ModelNode> BinaryContentProvider::load(const std::string& path)
{
    fileName = path;
    if (!reader.LoadFile(path))
    {
        logError("Model", "Cannot read the model file " + path);
        return nullptr;
    }
    return build();
}

std::shared_ptr<ModelNode> BinaryContentProvider::loadBytes(std::vector<uint8_t> bytes, const std::string& name)
{
    fileName = name;
    reader.setData(std::move(bytes));
    return build();
}

// Only the first failure is logged, so callers further up may call this again while unwinding
// without hiding the original cause. The flag stays set for the life of the provider. It returns
// false so that bool readers can return its result directly.
bool BinaryContentProvider::fail(const std::string& what)
{
    if (!failed)
        logError("Model", "The model file " + fileName + " is damaged (" + what + "); the model is not loaded");
    failed = true;
    return false;
}

// A zero or negative length gives an empty string and consumes only the length itself. An empty
// result can therefore also mean failure, which callers tell apart by the failed flag.
std::string BinaryContentProvider::readString()
{
    const int32_t length = reader.readInt32();
    if (length <= 0)
        return std::string();
    const std::size_t position = reader.getPosition();
    const auto& bytes = reader.getData();
    // Comparing with the bytes left, rather than adding length to position, avoids overflow; the
    // first test keeps the subtraction from wrapping.
    if (position > bytes.size() || std::size_t(length) > bytes.size() - position)
    {
        fail("a string runs past the end");
        reader.setPosition(uint32_t(bytes.size()));
        return std::string();
    }
    reader.setPosition(uint32_t(position + std::size_t(length)));
    const char* begin = reinterpret_cast<const char*>(bytes.data() + position);
    return std::string(begin, std::size_t(length));
}

bool BinaryContentProvider::readCount(int& count, std::size_t recordSize, const char* what)
{
    count = reader.readInt32();
    if (!reader.isOk())
        return fail(std::string("cut short before the ") + what + " count");
    if (count < 0)
        count = 0;
    // The min keeps the unsigned subtraction at zero or above if the position is past the end.
    const std::size_t left = reader.size() - std::min<std::size_t>(reader.getPosition(), reader.size());
    // Dividing avoids the overflow that count × recordSize could cause. With 100 bytes left and
    // 32-byte vertices, 100 / 32 = 3, so a count of 4 is refused.
    if (std::size_t(count) > left / recordSize)
        return fail(std::string("more ") + what + " than the file holds");
    return true;
}

// Reads 16 floats in the storage order of the matrix. It reports nothing itself; a cut-short read
// is noticed by the caller's next readCount or isOk test.
math::Matrix4 BinaryContentProvider::readMatrix()
{
    math::Matrix4 matrix;
    for (float& element : matrix.m)
        element = reader.readFloat();
    return matrix;
}

std::shared_ptr<ModelNode> BinaryContentProvider::build()
{
    // A wrong version is logged here rather than through fail, because the file need not be
    // damaged.
    if (reader.readInt32() != 1)
    {
        logError("Model", "The model file " + fileName + " is not a version 1 binary model");
        return nullptr;
    }
    auto model = std::make_shared<ModelNode>(readString());
    int count = 0;
    if (!readCount(count, MATERIAL_BYTES, "materials"))
        return nullptr;
    for (int i = 0; i < count && !failed; ++i)
        readMaterial();
    if (failed || !readCount(count, MESH_BYTES, "meshes"))
        return nullptr;
    for (int i = 0; i < count && !failed; ++i)
        readMesh();
    if (failed || !readCount(count, NODE_BYTES, "nodes"))
        return nullptr;
    for (int i = 0; i < count && !failed; ++i)
    {
        // The model itself is the parent of the root nodes, which start at depth 1.
        auto node = readNode(model, 1);
        if (node)
        {
            model->addRootNode(node);
            model->registerMeshNodes(node);
        }
    }
    if (failed)
        return nullptr;
    // The index is rebuilt once all root nodes are attached and before animations look up their
    // targets by name.
    model->rebuildIndex();
    bindPendingBones(*model, pendingBones);
    if (!readCount(count, ANIMATION_BYTES, "animations"))
        return nullptr;
    for (int i = 0; i < count && !failed; ++i)
        readAnimation(*model);
    // Catches a short read that no later count check would notice. If a reader has already failed,
    // this call to fail logs nothing more.
    if (failed || !reader.isOk())
    {
        fail("cut short");
        return nullptr;
    }
    return model;
}

bool BinaryContentProvider::readMaterial()
{
    const std::string id = readString();
    const std::string texture = readString();
    auto material = std::make_shared<Material>();
    // Separate declarators are evaluated from left to right, so the floats come in file order. As
    // arguments of a single call their order would be unspecified.
    const float r = reader.readFloat(), g = reader.readFloat(), b = reader.readFloat(), a = reader.readFloat();
    material->setDiffuse(r, g, b, a);
    // The file holds one colour for both diffuse and ambient, and no alpha for specular and
    // emissive, which get 1.
    material->setAmbient(r, g, b, a);
    const float sr = reader.readFloat(), sg = reader.readFloat(), sb = reader.readFloat();
    material->setSpecular(sr, sg, sb, 1.0f);
    material->setPower(reader.readFloat());
    const float er = reader.readFloat(), eg = reader.readFloat(), eb = reader.readFloat();
    material->setEmissive(er, eg, eb, 1.0f);
    if (!reader.isOk() || failed)
        return fail("cut short in a material");
    if (!texture.empty())
        if (Render::Texture* found = Core::ResourceManagerImpl::instance().getTexture(texture, true))
        {
            found->setAddressMode(0);
            // The null deleter makes this shared_ptr non-owning, so dropping the material does not
            // delete the texture obtained from the resource manager.
            material->setSharedTexture(std::shared_ptr<Render::Texture>(found, null_deleter()));
        }
    // A repeated id replaces the earlier material for the meshes read afterwards.
    materials[id] = material;
    return true;
}

// Reads one mesh, either from the mesh section or inline within a node. The three counts come
// first, then vertices, indices and bones.
std::shared_ptr<Mesh> BinaryContentProvider::readMesh()
{
    const std::string id = readString();
    const std::string materialId = readString();
    int vertexCount = 0, faceCount = 0, boneCount = 0;
    if (failed || !readCount(vertexCount, VERTEX_BYTES, "vertices") || !readCount(faceCount, FACE_BYTES, "faces"))
        return nullptr;
    // Checked before 3 × faceCount is computed and storage is requested.
    if (vertexCount > MAX_VERTICES || faceCount > MAX_FACES)
    {
        fail("a mesh too large");
        return nullptr;
    }
    auto data = std::make_shared<MeshData>(vertexCount, 3 * faceCount);
    boneCount = reader.readInt32();
    for (int v = 0; v < vertexCount; ++v)
    {
        float f[8];
        for (float& value : f)
            value = reader.readFloat();
        data->addVertex(math::Vector3(f[0], f[1], f[2]), math::Vector3(f[3], f[4], f[5]), f[6], f[7]);
    }
    for (int i = 0; i < 3 * faceCount; ++i)
        data->addIndex(reader.readInt32());
    // The bone count is checked against what is left once the vertices and faces are read.
    const std::size_t left = reader.size() - std::min<std::size_t>(reader.getPosition(), reader.size());
    // The vertex and face counts were each checked alone against the bytes left, so together they
    // can still exceed them; isOk catches that. A zero or negative bone count means a mesh without
    // bones.
    if (!reader.isOk() || (boneCount > 0 && std::size_t(boneCount) > left / BONE_BYTES))
    {
        fail("a mesh cut short");
        return nullptr;
    }
    std::shared_ptr<Mesh> mesh = makeMesh(vertexCount, faceCount, boneCount);
    if (boneCount > 0)
    {
        // The cast relies on makeMesh returning a SkinnedMesh whenever boneCount is positive.
        auto* skinned = static_cast<SkinnedMesh*>(mesh.get());
        for (int i = 0; i < boneCount && !failed; ++i)
        {
            const std::string nodeName = readString();
            // The bone starts with an empty node reference; its node name is kept beside it in
            // pendingBones for build to resolve.
            auto bone = std::make_shared<BoneContent>(std::weak_ptr<SceneNode>(), readMatrix());
            int weights = 0;
            if (!readCount(weights, WEIGHT_BYTES, "bone weights"))
                return nullptr;
            for (int w = 0; w < weights; ++w)
            {
                // The index is read in its own statement so that it surely comes before the
                // weight.
                const int vertex = reader.readInt32();
                bone->addWeight(vertex, reader.readFloat());
            }
            skinned->addBone(bone);
            pendingBones.emplace(nodeName, bone);
        }
    }
    if (failed || !reader.isOk())
    {
        fail("a mesh cut short");
        return nullptr;
    }
    mesh->setMeshData(data);
    mesh->upload();
    auto material = materials.find(materialId);
    // An unknown material id is no error: the mesh gets a null material.
    mesh->setMaterial(material == materials.end() ? nullptr : material->second);
    // Inline meshes are registered too, so later nodes can refer to them by id.
    meshes[id] = mesh;
    return mesh;
}

// Reads a node and, recursively, its subtree. A null result always comes with failed set, and the
// depth limit bounds the recursion on deeply nested data.
std::shared_ptr<SceneNode> BinaryContentProvider::readNode(const std::shared_ptr<SceneNode>& parent, int depth)
{
    if (depth > MAX_DEPTH)
    {
        fail("nodes nested too deeply");
        return nullptr;
    }
    const std::string name = readString();
    const math::Matrix4 matrix = readMatrix();
    int meshCount = 0;
    if (failed || !readCount(meshCount, MESH_ENTRY_BYTES, "node meshes"))
        return nullptr;
    std::shared_ptr<SceneNode> node;
    if (meshCount > 0)
    {
        auto meshNode = std::make_shared<MeshNode>(name, parent);
        for (int i = 0; i < meshCount && !failed; ++i)
        {
            const std::string id = readString();
            // An empty id means that a full mesh record follows right here. A non-empty id that
            // matches no mesh is skipped.
            if (id.empty())
                meshNode->addMesh(readMesh());
            else if (auto found = meshes.find(id); found != meshes.end())
                meshNode->addMesh(found->second);
        }
        node = meshNode;
    }
    else
        node = std::make_shared<SceneNode>(name, parent);
    node->setBaseTransform(matrix);
    node->setLocalTransform(matrix);
    int childCount = 0;
    if (failed || !readCount(childCount, NODE_BYTES, "child nodes"))
        return nullptr;
    for (int i = 0; i < childCount && !failed; ++i)
        if (auto child = readNode(node, depth + 1))
            node->addChild(child);
    return failed ? nullptr : node;
}

// Reads one animation with its channels; each channel has four key lists in fixed order: position,
// rotation, scaling and transform. The animation joins the model only if nothing failed.
bool BinaryContentProvider::readAnimation(ModelNode& model)
{
    const std::string name = readString();
    const double duration = reader.readFloat();
    const double ticksPerSecond = reader.readFloat();
    auto animation = std::make_shared<KeyFramedAnimation>(name, duration, ticksPerSecond);
    int channels = 0;
    if (failed || !readCount(channels, CHANNEL_BYTES, "channels"))
        return false;
    for (int c = 0; c < channels && !failed; ++c)
    {
        auto target = model.getNode(readString());
        // Keys of a channel whose node is unknown are read and dropped.
        auto channel = std::make_shared<KeyFramedAnimationChannel>(target ? target->getName() : std::string(), animation);
        int keys = 0;
        if (!readCount(keys, VECTOR_KEY_BYTES, "position keys"))
            return false;
        // Keys have a fixed size, so a count that passed readCount guarantees that this loop stays
        // within the data; the other key loops rely on the same.
        for (int k = 0; k < keys; ++k)
        {
            const double time = reader.readFloat();
            const float x = reader.readFloat(), y = reader.readFloat(), z = reader.readFloat();
            channel->addPositionKey(time, math::Vector3(x, y, z));
        }
        if (!readCount(keys, ROTATION_KEY_BYTES, "rotation keys"))
            return false;
        for (int k = 0; k < keys; ++k)
        {
            const double time = reader.readFloat();
            const float x = reader.readFloat(), y = reader.readFloat(), z = reader.readFloat(), w = reader.readFloat();
            channel->addRotationKey(time, math::Quaternion(x, y, z, w));
        }
        if (!readCount(keys, VECTOR_KEY_BYTES, "scaling keys"))
            return false;
        for (int k = 0; k < keys; ++k)
        {
            const double time = reader.readFloat();
            const float x = reader.readFloat(), y = reader.readFloat(), z = reader.readFloat();
            channel->addScalingKey(time, math::Vector3(x, y, z));
        }
        if (!readCount(keys, TRANSFORM_KEY_BYTES, "transform keys"))
            return false;
        for (int k = 0; k < keys; ++k)
        {
            const double time = reader.readFloat();
            channel->addTransformKey(time, readMatrix());
        }
        if (target)
        {
            // Keys are added in file order, which need not be time order, so they are sorted once
            // all four lists are in.
            channel->sortKeys();
            animation->addChannel(target, channel);
        }
    }
    if (!failed)
        model.addAnimation(animation);
    return !failed;
}

} // namespace SceneGraph
