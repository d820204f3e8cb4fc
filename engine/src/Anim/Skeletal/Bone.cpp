/*
 * Builds a tree of named bones from XML and moves, updates and draws it. Read works recursively,
 * each bone owning its children and holding a plain pointer back to its parent. Messages and
 * lookups walk down the tree by name, so a caller needs to know only the root. DrawNamed draws a
 * single bone under the transforms of those above it, which lets the caller choose the drawing
 * order instead of following the tree.
 */
#include "Anim/Skeletal/Bone.h"

#include "Anim/Skeletal/BoneTexture.h"
#include "Anim/Skeletal/SkeletonInput.h"
#include "Core/App/Message.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"

#include <boost/variant/get.hpp>
#include <rapidxml.hpp>

#include <algorithm>
#include <cstdint>

namespace {

// A pivot moved by messages stays a coordinate, however often it is moved.
int shifted(int value, int shift)
{
    // The sum is formed in 64 bits, since two ints could overflow before the clamp gets to see
    // them.
    const std::int64_t sum = std::int64_t(value) + shift;
    return int(std::clamp<std::int64_t>(sum, -Core::kLargestCoordinate, Core::kLargestCoordinate));
}

} // namespace

Bone::Bone(const std::string& name) : name(name) {}

Bone::~Bone() = default;

// The budget is shared by reference through the whole recursion and counts the bones still
// allowed. With 3, a root and two children use it up and a third child is refused. Depth, by
// contrast, is passed by value and counts along one branch.
std::unique_ptr<Bone> Bone::Read(const Xml::RapidNode* element, Bone* parent, int depth, int& budget,
                                 const std::string& owner)
{
    --budget;
    auto bone = std::make_unique<Bone>(Xml::getStringAttribute(element, "name"));
    bone->parent = parent;
    const std::string what = owner + ", bone \"" + bone->name + "\"";
    if (const Xml::RapidNode* position = element->first_node("position"))
        bone->position = IPoint(SkeletonInput::readCoordinate(position, "x", what + " position x"),
                                SkeletonInput::readCoordinate(position, "y", what + " position y"));
    if (const Xml::RapidNode* attributes = element->first_node("attributes"))
    {
        bone->globalAngle = SkeletonInput::readFloat(attributes, "globalAngle", -SkeletonInput::kLargestAngle,
                                                     SkeletonInput::kLargestAngle, 0.0f, what + " globalAngle");
        bone->pivot = IPoint(SkeletonInput::readCoordinate(attributes, "x", what + " pivot x"),
                             SkeletonInput::readCoordinate(attributes, "y", what + " pivot y"));
        bone->firstTexture = Xml::getStringAttribute(attributes, "textureFirst");
    }
    bone->readTextures(element->first_node("TextureChanger"), what);

    const Xml::RapidNode* childs = element->first_node("Childs");
    for (const Xml::RapidNode* child = childs ? childs->first_node("Bone") : nullptr; child;
         child = child->next_sibling("Bone"))
    {
        // Checked before the recursive call, so neither limit is overstepped. The break drops the
        // remaining children of this bone only: after a depth stop, bones higher up go on reading
        // theirs, while a spent budget stops them as well.
        if (depth + 1 >= SkeletonInput::kDeepestBone || budget <= 0)
        {
            logError("Skeleton", what + ": bones nested deeper than " + std::to_string(SkeletonInput::kDeepestBone)
                                     + " or more than " + std::to_string(SkeletonInput::kMostBones)
                                     + " bones; the rest ignored");
            break;
        }
        bone->addChild(Read(child, bone.get(), depth + 1, budget, owner));
    }
    return bone;
}

void Bone::readTextures(const Xml::RapidNode* changer, const std::string& what)
{
    for (const Xml::RapidNode* item = changer ? changer->first_node() : nullptr; item; item = item->next_sibling())
    {
        // Built with the explicit size because RapidXML names need not end in a zero. Nodes of
        // another kind are passed over without a message.
        const std::string kind(item->name(), item->name_size());
        if (kind != "texture" && kind != "particle")
            continue;
        // Counts the items already added, so those skipped for an empty source or a repeated name
        // take no place.
        if (int(textures.size()) >= SkeletonInput::kMostItemsPerBone)
        {
            logError("Skeleton", what + ": more than " + std::to_string(SkeletonInput::kMostItemsPerBone)
                                     + " texture items; the rest ignored");
            break;
        }
        const std::string itemName = Xml::getStringAttribute(item, "name");
        const std::string source = Xml::getStringAttribute(item, kind == "texture" ? "textureId" : "particleId");
        if (source.empty())
        {
            logError("Skeleton", what + ": the " + kind + " item \"" + itemName + "\" names no "
                                     + (kind == "texture" ? "texture" : "effect") + "; ignored");
            continue;
        }
        auto made = kind == "texture" ? BoneTexture::makeTexture(source) : BoneTexture::makeParticle(source);
        if (!textures.addItem(itemName, made))
            logError("Skeleton", what + ": a second texture item \"" + itemName + "\"; the first one stays");
    }
    // A bone without pictures is a pivot that carries its children (a neck under a head): a normal
    // build, noted but no error.
    if (textures.empty())
        logMessage("Skeleton: " + what + " has no texture; it draws nothing");
    else if (!textures.findItem(firstTexture))
        logError("Skeleton", what + ": its first texture \"" + firstTexture
                                 + "\" is none of its items; it draws nothing until an animation picks one");
    // The first item shows at once, without a fade.
    textures.ChangeTexture(firstTexture, 0.0f);
}

void Bone::addChild(std::unique_ptr<Bone> child)
{
    // The back pointer does not own anything; the child lives as long as its entry in children.
    child->parent = this;
    children.push_back(std::move(child));
}

// The two programmable messages act on the bone that receives them and are not passed on. The
// others travel down until the name in their data matches; a matching bone handles the message and
// does not hand it to its children, but a sibling of the same name gets it too.
void Bone::AcceptMessage(Message& message)
{
    if (message.is("Start Programmable Animation"))
    {
        programmable = true;
        return;
    }
    if (message.is("End Programmable Animation"))
    {
        programmable = false;
        return;
    }
    const bool rotation = message.is("Change Rotation Point");
    const bool change = message.is("Change Bone's Texture");
    const bool programChange = message.is("Program Change Bone's Texture");
    if (!rotation && !change && !programChange)
        return;
    if (message.getData() != name)
    {
        for (const auto& child : children)
            child->AcceptMessage(message);
        return;
    }
    try
    {
        if (rotation)
        {
            // The shift is read before the pivot is assigned, so a value of the wrong kind throws
            // while the bone is still unchanged.
            const IPoint shift = message.getVariables().getPoint("shift");
            pivot = IPoint(shifted(pivot.x, shift.x), shifted(pivot.y, shift.y));
        }
        else if (programChange || !programmable)
        {
            changeTextureFrom(message);
        }
    }
    catch (const boost::bad_get&)
    {
        logError("Skeleton", "bone \"" + name + "\": the message \"" + message.getPublisher()
                                 + "\" carries a value of the wrong kind; ignored");
    }
}

void Bone::changeTextureFrom(Message& message)
{
    // Changes at run time fade over 0.25, unlike the immediate first texture at load.
    textures.ChangeTexture(message.getVariables().getString("textureName"), 0.25f);
}

void Bone::Update(float dt)
{
    textures.Update(dt);
    for (const auto& child : children)
        child->Update(dt);
}

// Draws this bone's own pictures under whatever matrix is current; placing them is up to
// DrawNamed.
void Bone::Draw()
{
    textures.Draw();
}

void Bone::DrawNamed(const std::string& boneName)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(float(position.x) + offsetX, float(position.y) + offsetY, 0.0f));
    device->PushMatrix();
    // Moving to the pivot, turning and moving back makes the bone rotate about its pivot: a pivot
    // at (10, 0) stays where it is at any angle, and everything else swings round it.
    device->Translate(math::Vector3(float(pivot.x), float(pivot.y), 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle + globalAngle);
    device->Translate(math::Vector3(-float(pivot.x), -float(pivot.y), 0.0f));
    // The children are visited inside the pushed matrices, so a child inherits the position and
    // rotation of its ancestors. The search does not go below a match, and a name that is not
    // found draws nothing.
    if (name == boneName)
        Draw();
    else
        for (const auto& child : children)
            child->DrawNamed(boneName);
    // Two pops for the two pushes above; leaving one out would shift whatever is drawn next.
    device->PopMatrix();
    device->PopMatrix();
}

Bone* Bone::find(const std::string& boneName)
{
    // Goes depth first, a bone before its children, so with repeated names the first in that order
    // wins. Returns null if none matches.
    if (name == boneName)
        return this;
    for (const auto& child : children)
        if (Bone* found = child->find(boneName))
            return found;
    return nullptr;
}

void Bone::forEach(const std::function<void(Bone&)>& f)
{
    // Parents come before their children. The callback must not change the child list of a bone
    // above the one it is given, because that list is being walked at that moment.
    f(*this);
    for (const auto& child : children)
        child->forEach(f);
}
