/*
 * Builds a ModelNode tree from an XML document. load and loadText parse into a local document and
 * hand its root to build, which reads the nodes recursively, with their meshes and materials, and
 * then binds bones and reads animations, since both refer to nodes by name. The readers share
 * modelElement for lookups by id, pendingBones for bones still without a node, and failed, which
 * ends the node and mesh loops and turns the whole result into null. Missing elements and
 * attributes mostly read as defaults instead of errors.
 */
#include "SceneGraph/XmlContentProvider.h"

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
#include "Xml/ReadOnlyDocument.h"

#include <charconv>
#include <cstring>

namespace SceneGraph {

namespace {

using Node = rapidxml::xml_node<char>;

// A null element or an absent attribute gives "", so the number readers can scan the result
// without a null check. The pointer leads into the document's memory and is good only while the
// document lives.
const char* attributeText(const Node* element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element ? element->first_attribute(name) : nullptr;
    return attribute ? attribute->value() : "";
}

// std::from_chars accepts neither leading white space nor a "+", so both are passed over here: "
// +1.5" is parsed from "1.5".
const char* skipToNumber(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '+')
        ++text;
    return text;
}

// The leading number of the text, whatever the locale; 0 when there is none or the attribute is missing.
double readDouble(const Node* element, const char* name)
{
    const char* text = skipToNumber(attributeText(element, name));
    // from_chars leaves value untouched when it finds no number or one out of range, so this 0 is
    // then the result. Text after the number is ignored: "2.5cm" gives 2.5.
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

float readFloat(const Node* element, const char* name) { return float(readDouble(element, name)); }

// Parsing stops at the first character that is not a digit, so "3.7" gives 3. A number too large
// for an int gives 0, not the largest int.
int readInt(const Node* element, const char* name)
{
    const char* text = skipToNumber(attributeText(element, name));
    int value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

std::string readString(const Node* element, const char* name) { return attributeText(element, name); }

// "_11" … "_44", row by row; identity when the element is missing.
math::Matrix4 readMatrix(const Node* element)
{
    math::Matrix4 matrix;
    if (!element)
        return matrix;
    // Three characters and the terminator; the loops overwrite the two digits in place. Row 0,
    // column 3 gives "_14". Once the element exists, an attribute it lacks sets its cell to 0, not
    // to the identity's value.
    char name[4] = "_11";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            name[1] = char('1' + row);
            name[2] = char('1' + column);
            matrix(row, column) = readFloat(element, name);
        }
    return matrix;
}

// The first child of that name whose "id" equals id.
Node* findById(Node* parent, const char* childName, const std::string& id)
{
    // A null parent finds nothing, so callers can pass the result of first_node unchecked. The
    // search is linear and runs anew for each reference.
    for (Node* child = parent ? parent->first_node(childName) : nullptr; child; child = child->next_sibling(childName))
        if (readString(child, "id") == id)
            return child;
    return nullptr;
}

// Reads the number the list element declares, without looking at its children; 0 when the list is
// missing. countChildren counts what is really there.
int countOf(Node* element, const char* childName)
{
    Node* child = element->first_node(childName);
    return child ? readInt(child, "count") : 0;
}

// The number of children of that name (the elements there, whatever a "count" says).
int countChildren(Node* element, const char* childName)
{
    int count = 0;
    for (Node* child = element->first_node(childName); child; child = child->next_sibling(childName))
        ++count;
    return count;
}

} // namespace

std::shared_ptr<ModelNode> XmlContentProvider::load(const std::string& path)
{
    // Owns every element that build and the readers walk, so build has to finish before this goes
    // out of scope. What the model keeps must not point into it.
    Xml::ReadOnlyDocument document;
    // Set before build runs, because the error messages of build, readNode and readMesh name the
    // file through it.
    fileName = path;
    if (!document.load(path))
    {
        logError("Model", "Cannot read the model file " + path);
        return nullptr;
    }
    return build(document.root("model"));
}

std::shared_ptr<ModelNode> XmlContentProvider::loadText(const std::string& text, const std::string& name)
{
    Xml::ReadOnlyDocument document;
    fileName = name;
    if (!document.parse(text, name))
        return nullptr;
    return build(document.root("model"));
}

std::shared_ptr<ModelNode> XmlContentProvider::build(Node* root)
{
    if (!root)
    {
        logError("Model", "No \"model\" element in " + fileName);
        return nullptr;
    }
    modelElement = root;
    auto model = std::make_shared<ModelNode>(readString(root, "name"));
    // The model itself is passed as the parent of each top-level node. The loop ends as soon as a
    // reader deeper down sets failed.
    for (Node* element = root->first_node("node"); element && !failed; element = element->next_sibling("node"))
    {
        auto node = readNode(element, model);
        model->addRootNode(node);
        model->registerMeshNodes(node);
    }
    // One node or mesh over its limit discards the whole model; no partly read tree is returned.
    if (failed)
        return nullptr;
    model->rebuildIndex();
    // A bone may name a node that comes later in the file than its mesh, so binding waits until
    // the whole tree has been read.
    bindPendingBones(*model, pendingBones);
    // Read last: readAnimation looks up each channel's target in the finished model.
    if (Node* animations = root->first_node("animations"))
        for (Node* element = animations->first_node("animation"); element; element = element->next_sibling("animation"))
            model->addAnimation(readAnimation(element, *model));
    return model;
}

std::shared_ptr<SceneNode> XmlContentProvider::readNode(Node* element, const std::shared_ptr<SceneNode>& parent)
{
    // Counts the nodes open on the current path, not all nodes: siblings each enter at the same
    // depth because the decrement below undoes this one. It bounds the recursion, and so the stack
    // used.
    if (++depth > MAX_DEPTH)
    {
        logError("Model", "Nodes of " + fileName + " are nested too deeply; the model is not loaded");
        failed = true;
        return nullptr;
    }
    const std::string name = readString(element, "name");
    std::shared_ptr<SceneNode> node;
    // One "mesh" child is enough to make this a MeshNode, which takes all the "mesh" children;
    // otherwise a plain SceneNode is made.
    if (element->first_node("mesh"))
    {
        auto meshNode = std::make_shared<MeshNode>(name, parent);
        for (Node* mesh = element->first_node("mesh"); mesh && !failed; mesh = mesh->next_sibling("mesh"))
            meshNode->addMesh(readMesh(mesh));
        node = meshNode;
    }
    else
        node = std::make_shared<SceneNode>(name, parent);
    const math::Matrix4 matrix = readMatrix(element->first_node("matrix"));
    // The file has one matrix per node, used for both transforms, so the node starts out in its
    // base pose. Without a "matrix" element both are the identity.
    node->setBaseTransform(matrix);
    node->setLocalTransform(matrix);
    for (Node* child = element->first_node("node"); child && !failed; child = child->next_sibling("node"))
        node->addChild(readNode(child, node));
    --depth;
    return node;
}

std::shared_ptr<Mesh> XmlContentProvider::readMesh(Node* element)
{
    // A mesh with "ref" stands for an entry in the model's "meshes" list. From here on element is
    // that entry, so the counts, bones and material all come from it and other attributes of the
    // referring element are ignored. Each reference builds a Mesh of its own.
    if (element->first_attribute("ref"))
    {
        element = findById(modelElement->first_node("meshes"), "mesh", readString(element, "ref"));
        if (!element)
            return nullptr;
    }
    const int vertexCount = countOf(element, "vertices");
    const int faceCount = countOf(element, "faces");
    // Checked before anything is sized from the counts, and before faceCount is multiplied by 3.
    if (vertexCount < 0 || faceCount < 0 || vertexCount > MAX_VERTICES || faceCount > MAX_FACES)
    {
        logError("Model", "A mesh of " + fileName + " asks for " + std::to_string(vertexCount) + " vertices and " +
                              std::to_string(faceCount) + " faces; the model is not loaded");
        failed = true;
        return nullptr;
    }
    // Three indices per face: 10 faces make room for 30.
    auto data = std::make_shared<MeshData>(vertexCount, 3 * faceCount);
    Node* bones = element->first_node("bones");
    // A "count" above 0 makes the mesh skinned, but the bones read decide how: a count that
    // understates them must not put more bones on the device than its skinning program takes.
    const int boneCount = bones && readInt(bones, "count") > 0 ? countChildren(bones, "bone") : 0;
    std::shared_ptr<Mesh> mesh = makeMesh(vertexCount, faceCount, boneCount);
    if (boneCount > 0)
    {
        // The cast is unchecked and relies on makeMesh returning a SkinnedMesh whenever boneCount
        // is above 0.
        auto* skinned = static_cast<SkinnedMesh*>(mesh.get());
        for (Node* bone = bones->first_node("bone"); bone; bone = bone->next_sibling("bone"))
        {
            // The node is left empty because it may not have been read yet. The same BoneContent
            // goes to the mesh and, with the node's name, to pendingBones, from which build binds
            // it later.
            auto content = std::make_shared<BoneContent>(std::weak_ptr<SceneNode>(), readMatrix(bone->first_node("matrix")));
            for (Node* weight = bone->first_node("weight"); weight; weight = weight->next_sibling("weight"))
                content->addWeight(readInt(weight, "vertex"), readFloat(weight, "weight"));
            skinned->addBone(content);
            pendingBones.emplace(readString(bone, "node"), content);
        }
    }
    if (Node* vertices = element->first_node("vertices"))
        for (Node* v = vertices->first_node("vertex"); v; v = v->next_sibling("vertex"))
            data->addVertex(math::Vector3(readFloat(v, "x"), readFloat(v, "y"), readFloat(v, "z")),
                            math::Vector3(readFloat(v, "nx"), readFloat(v, "ny"), readFloat(v, "nz")),
                            readFloat(v, "tu"), readFloat(v, "tv"));
    if (Node* faces = element->first_node("faces"))
        for (Node* f = faces->first_node("face"); f; f = f->next_sibling("face"))
        {
            data->addIndex(readInt(f, "a"));
            data->addIndex(readInt(f, "b"));
            data->addIndex(readInt(f, "c"));
        }
    mesh->setMeshData(data);
    // Comes after the bones and the mesh data are in place, because upload builds the mesh's
    // buffers from them; a skinned mesh also derives its influences here.
    mesh->upload();
    if (element->first_attribute("material"))
        mesh->setMaterial(readMaterial(readString(element, "material")));
    return mesh;
}

std::shared_ptr<Material> XmlContentProvider::readMaterial(const std::string& id)
{
    Node* element = findById(modelElement->first_node("materials"), "material", id);
    if (!element)
        return nullptr;
    auto material = std::make_shared<Material>();
    if (Node* diffuse = element->first_node("diffuse"))
    {
        // The diffuse color serves as the ambient color too. Its alpha comes from the file, so a
        // missing "a" gives 0, whereas specular and emissive get a fixed 1.
        const float r = readFloat(diffuse, "r"), g = readFloat(diffuse, "g"), b = readFloat(diffuse, "b"),
                    a = readFloat(diffuse, "a");
        material->setDiffuse(r, g, b, a);
        material->setAmbient(r, g, b, a);
    }
    if (Node* specular = element->first_node("specular"))
    {
        material->setSpecular(readFloat(specular, "r"), readFloat(specular, "g"), readFloat(specular, "b"), 1.0f);
        material->setPower(readFloat(specular, "power"));
    }
    if (Node* emissive = element->first_node("emissive"))
        material->setEmissive(readFloat(emissive, "r"), readFloat(emissive, "g"), readFloat(emissive, "b"), 1.0f);
    if (Node* texture = element->first_node("texture"))
        if (texture->first_attribute("name"))
        {
            Render::Texture* found = Core::ResourceManagerImpl::instance().getTexture(readString(texture, "name"), true);
            if (found)
            {
                // Set on the texture object itself, not on the material.
                found->setAddressMode(0);
                // The null_deleter makes this shared_ptr a non-owning one: releasing the material
                // does not delete the texture, which therefore has to outlive it.
                material->setSharedTexture(std::shared_ptr<Render::Texture>(found, null_deleter()));
            }
        }
    return material;
}

std::shared_ptr<KeyFramedAnimation> XmlContentProvider::readAnimation(Node* element, const ModelNode& model)
{
    auto animation = std::make_shared<KeyFramedAnimation>(readString(element, "name"), readDouble(element, "duration"),
                                                          readDouble(element, "ticksPerSec"));
    for (Node* channelElement = element->first_node("channel"); channelElement;
         channelElement = channelElement->next_sibling("channel"))
    {
        auto target = model.getNode(readString(channelElement, "node"));
        // A channel for a node the model does not have is skipped; the rest of the animation is
        // still read.
        if (!target)
            continue;
        auto channel = std::make_shared<KeyFramedAnimationChannel>(target->getName(), animation);
        // Calls add for each key element in the named list; a channel without that list simply
        // gets no keys of that kind. add runs before keys returns, so the lambdas below can
        // capture by reference.
        auto keys = [channelElement](const char* list, const char* key, auto add) {
            if (Node* parent = channelElement->first_node(list))
                for (Node* k = parent->first_node(key); k; k = k->next_sibling(key))
                    add(k);
        };
        keys("positions", "position", [&](Node* k) {
            channel->addPositionKey(readDouble(k, "time"), math::Vector3(readFloat(k, "x"), readFloat(k, "y"), readFloat(k, "z")));
        });
        keys("rotations", "rotation", [&](Node* k) {
            channel->addRotationKey(readDouble(k, "time"), math::Quaternion(readFloat(k, "x"), readFloat(k, "y"),
                                                                            readFloat(k, "z"), readFloat(k, "w")));
        });
        keys("scalings", "scaling", [&](Node* k) {
            channel->addScalingKey(readDouble(k, "time"), math::Vector3(readFloat(k, "x"), readFloat(k, "y"), readFloat(k, "z")));
        });
        // Here the "_11" to "_44" attributes sit on the key element itself, not on a "matrix"
        // child as for nodes and bones.
        keys("transforms", "transform", [&](Node* k) { channel->addTransformKey(readDouble(k, "time"), readMatrix(k)); });
        // Done once after all four lists, so keys may stand in the file in any order of time.
        channel->sortKeys();
        animation->addChannel(target, channel);
    }
    return animation;
}

} // namespace SceneGraph
