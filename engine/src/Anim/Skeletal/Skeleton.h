#pragma once
// A 2-D cut-out figure: a tree of bones drawn in a listed order, and named animations that move
// them with eased key frames and switch their pictures at set times. Its owner builds it from a
// description, then calls Play or PlayOnce, and Update and Draw every frame.
//
// Description (an element of the owner's choosing) with the children "Skeleton" (its first
// "Bone" is the root), "DrawOrder" ("Bone" children with "nameBone" and "draw": drawn unless the
// text is other than "true") and "SkeletalAnimations" ("SkeletalAnimation" children, see
// SkeletalAnimation.h; a later one replaces an earlier one of the same name).
//
// A damaged description is logged and gives what could be read: without a root bone the
// skeleton is empty and draws nothing, but still takes every call.
#include "Anim/Skeletal/DrawOrderEntry.h"
#include "Xml/Attributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Bone;
class SkeletalAnimation;

class Skeleton
{
public:
    // id labels the skeleton in log lines only.
    Skeleton(const Xml::RapidNode* element, int id);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Reads the description file (its root element); null when the file is missing or is not
    // XML (logged).
    static std::unique_ptr<Skeleton> LoadFile(const std::string& path, int id);

    // Nothing until the first Play or PlayOnce. Then: a finished blend makes the animation it
    // led to current, from its start; the current animation advances and poses the bones; the
    // bones' texture fades advance.
    void Update(float dt);
    // Each drawn entry of the drawing order, in order, in the current transform.
    void Draw();
    // Blends for 0.3 s from the current pose to the animation's first pose, then plays it once
    // and holds its last pose. An unknown name is reported and changes nothing else.
    void Play(const std::string& name);
    // Switches at once to the animation, from its start; every bone goes back to its first
    // texture when the animation is another one. An unknown name is ignored.
    void PlayOnce(const std::string& name);

    // True once Play or PlayOnce was called.
    bool IsPlaying() const { return started; }
    bool IsAnimationFinished() const;
    std::string GetAnimationName() const;

    bool isEmpty() const { return !root; }
    Bone* getRoot() const { return root.get(); }
    Bone* findBone(const std::string& name) const;
    SkeletalAnimation* findAnimation(const std::string& name) const;
    SkeletalAnimation* getCurrent() const { return current; }
    const std::vector<DrawOrderEntry>& getDrawOrder() const { return drawOrder; }
    const std::map<std::string, std::unique_ptr<SkeletalAnimation>>& getAnimations() const { return animations; }

private:
    void readDrawOrder(const Xml::RapidNode* element);
    void readAnimations(const Xml::RapidNode* element);
    void checkTextureEvents() const;
    void poseBones();

    std::string label;
    std::unique_ptr<Bone> root;
    std::vector<DrawOrderEntry> drawOrder;
    std::map<std::string, std::unique_ptr<SkeletalAnimation>> animations;
    SkeletalAnimation* current = nullptr;
    std::string nextName;
    bool started = false;
};
