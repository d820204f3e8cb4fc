/*
 * Builds a figure from its description and drives it frame by frame. Loading goes from bones to
 * drawing order to animations, each step relying on the one before. Play and PlayOnce choose what
 * runs: Play has the current animation blend towards the target and leaves the switch to a later
 * Update, while PlayOnce switches at once. Update moves the clock of the current animation, copies
 * the resulting poses into the bones and then lets the bones advance; Draw walks the drawing order
 * over the same bones.
 */
#include "Anim/Skeletal/Skeleton.h"

#include "Anim/Skeletal/Bone.h"
#include "Anim/Skeletal/SkeletalAnimation.h"
#include "Anim/Skeletal/SkeletonInput.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

#include <set>

Skeleton::Skeleton(const Xml::RapidNode* element, int id) : label("Skeleton " + std::to_string(id))
{
    const Xml::RapidNode* bones = element ? element->first_node("Skeleton") : nullptr;
    const Xml::RapidNode* rootElement = bones ? bones->first_node("Bone") : nullptr;
    if (rootElement)
    {
        int budget = SkeletonInput::kMostBones;
        root = Bone::Read(rootElement, nullptr, 0, budget, label);
    }
    else
    {
        logError("Skeleton", label + ": the description has no \"Skeleton\" with a \"Bone\"; nothing is drawn");
    }
    // The order matters: the drawing order is checked against the bones, the animations make their
    // tracks from the drawing order, and the event check needs both bones and tracks.
    readDrawOrder(element ? element->first_node("DrawOrder") : nullptr);
    readAnimations(element ? element->first_node("SkeletalAnimations") : nullptr);
    // The map is sorted by name, so the starting animation is the first by name, not the first in
    // the description. From here on current is null only when there are no animations.
    if (!animations.empty())
        current = animations.begin()->second.get();
    checkTextureEvents();
}

// Defined here, where Bone and SkeletalAnimation are complete types, as the header only declares
// them and unique_ptr must be able to delete them.
Skeleton::~Skeleton() = default;

std::unique_ptr<Skeleton> Skeleton::LoadFile(const std::string& path, int id)
{
    Xml::ReadOnlyDocument document;
    if (!document.load(path) || !document.root())
    {
        logError("Skeleton", "Cannot read the skeleton description \"" + path + "\"");
        return nullptr;
    }
    return std::make_unique<Skeleton>(document.root(), id);
}

void Skeleton::readDrawOrder(const Xml::RapidNode* element)
{
    if (!element)
    {
        // Without a root the constructor has already logged that nothing is drawn.
        if (root)
            logError("Skeleton", label + ": the description has no \"DrawOrder\"; nothing is drawn");
        return;
    }
    for (const Xml::RapidNode* entry = element->first_node("Bone"); entry; entry = entry->next_sibling("Bone"))
    {
        if (int(drawOrder.size()) >= SkeletonInput::kMostDrawOrderEntries)
        {
            logError("Skeleton", label + ": the drawing order is longer than "
                                     + std::to_string(SkeletonInput::kMostDrawOrderEntries) + "; the rest ignored");
            break;
        }
        DrawOrderEntry read;
        read.boneName = Xml::getStringAttribute(entry, "nameBone");
        // A missing attribute counts as "true"; other spellings such as "True" or "1" hide the
        // entry.
        read.draw = Xml::getStringAttribute(entry, "draw", "true") == "true";
        // The entry is kept even so, and the animations will still make a track under that name.
        if (!findBone(read.boneName))
            logError("Skeleton", label + ": the drawing order names \"" + read.boneName + "\", which is no bone");
        drawOrder.push_back(read);
    }
}

void Skeleton::readAnimations(const Xml::RapidNode* element)
{
    int count = 0;
    for (const Xml::RapidNode* animation = element ? element->first_node("SkeletalAnimation") : nullptr; animation;
         animation = animation->next_sibling("SkeletalAnimation"))
    {
        // Elements are counted, not stored names, so a repeated name uses up the allowance as
        // well.
        if (++count > SkeletonInput::kMostAnimations)
        {
            logError("Skeleton", label + ": more than " + std::to_string(SkeletonInput::kMostAnimations)
                                     + " animations; the rest ignored");
            break;
        }
        auto read = std::make_unique<SkeletalAnimation>(animation, drawOrder, this);
        const std::string name = read->getName();
        animations[name] = std::move(read);
    }
}

// Events that name no item of their bone do nothing when they fire; said once here.
void Skeleton::checkTextureEvents() const
{
    for (const auto& animation : animations)
        for (const auto& entry : animation.second->getTracks())
        {
            const Bone* bone = findBone(entry.first);
            std::set<std::string> reported;
            // The set is new for each track, so a missing item used by several events of one track
            // is logged once for that track.
            for (const TextureEvent& event : entry.second.events)
                if (bone && !bone->getTextures().findItem(event.itemName) && reported.insert(event.itemName).second)
                    logError("Skeleton", label + ", animation \"" + animation.first + "\": bone \"" + entry.first
                                             + "\" has no texture item \"" + event.itemName + "\"");
        }
}

Bone* Skeleton::findBone(const std::string& name) const
{
    return root ? root->find(name) : nullptr;
}

SkeletalAnimation* Skeleton::findAnimation(const std::string& name) const
{
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second.get();
}

bool Skeleton::IsAnimationFinished() const
{
    return !current || current->IsFinished();
}

std::string Skeleton::GetAnimationName() const
{
    return current ? current->getName() : std::string();
}

void Skeleton::Update(float dt)
{
    if (!started)
        return;
    // Tested before the clock advances, so the blend's last pose, set by the previous Update, is
    // shown before the next animation starts. Reset rewinds the animation and clears its blend;
    // were the target gone, the current one would simply restart.
    if (current && current->IsTransitionDone())
    {
        if (SkeletalAnimation* next = findAnimation(nextName))
            current = next;
        current->Reset();
    }
    if (!current)
        return;
    current->Update(dt);
    // The poses are copied after the clock has moved, so that Draw shows this frame's time.
    // Texture events have fired by then too, ahead of the bones' own Update.
    poseBones();
    if (root)
        root->Update(dt);
}

void Skeleton::poseBones()
{
    if (!root)
        return;
    root->forEach([this](Bone& bone) {
        // Bones are matched by name; one without a track keeps the values it had. The caller makes
        // sure that current is set.
        if (const BoneTrack* track = current->findTrack(bone.name))
        {
            const BoneValue value = track->getValue();
            bone.angle = value.angle;
            bone.offsetX = value.x;
            bone.offsetY = value.y;
            bone.yBound = value.yBound;
        }
    });
}

void Skeleton::Play(const std::string& name)
{
    started = true;
    SkeletalAnimation* target = findAnimation(name);
    if (!target)
    {
        ReportAssertionFailure("Assertion failed", "Call to undefined skeletal animation: " + name, __FILE__, __LINE__);
        return;
    }
    nextName = name;
    // A target was found, so there is at least one animation and current is not null. The name is
    // kept rather than the pointer, and Update looks it up when the blend is done.
    current->StartTransitionTo(*target);
}

void Skeleton::PlayOnce(const std::string& name)
{
    started = true;
    SkeletalAnimation* target = findAnimation(name);
    if (!target)
        return;
    // The comparison must come before current changes. Replaying the same animation leaves the
    // pictures as they are.
    if (root && name != current->getName())
        root->forEach([](Bone& bone) { bone.getTextures().ChangeTexture(bone.firstTexture, 0.25f); });
    current = target;
    // Reset also ends a blend that this animation may have been left in, so no pending switch from
    // an earlier Play takes effect.
    current->Reset();
}

void Skeleton::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!root || !device)
        return;
    // The caller's matrix mode is remembered and put back after drawing, as the bones are drawn
    // with the world matrix selected.
    const int mode = device->GetMatrixMode();
    device->SetMatrixMode(Render::MATRIX_WORLD);
    for (const DrawOrderEntry& entry : drawOrder)
        if (entry.draw)
            root->DrawNamed(entry.boneName);
    if (mode != Render::MATRIX_WORLD)
        device->SetMatrixMode(mode);
}
