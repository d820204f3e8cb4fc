#pragma once
// One part of a skeleton: a picture (or a particle effect) placed at its position in its
// parent's frame, turned about its pivot by its rest angle plus the animated angle, and carrying
// its children along. Bones are told things by messages addressed to a bone name; a bone that is
// not addressed passes the message on to its children.
//
// Description ("Bone" element): "name"; "position" ("x", "y"); "attributes" ("globalAngle" in
// degrees, the pivot "x", "y", "textureFirst", the item shown first); "TextureChanger" with
// "texture" ("name", "textureId") and "particle" ("name", "particleId") items; "Childs" holding
// the child "Bone" elements.
#include "Anim/Skeletal/TextureChanger.h"
#include "Xml/Attributes.h"
#include "math/IPoint.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Message;

class Bone
{
public:
    // Reads a bone and its children; budget counts the bones still allowed in the skeleton and
    // depth the nesting, both capped for damaged descriptions. owner names the skeleton in log
    // lines.
    static std::unique_ptr<Bone> Read(const Xml::RapidNode* element, Bone* parent, int depth, int& budget,
                                      const std::string& owner);

    explicit Bone(const std::string& name);
    virtual ~Bone();
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    // The messages of the bone interface: "Change Rotation Point" (pivot += "shift"), "Change
    // Bone's Texture" (ignored by a programmable bone), "Program Change Bone's Texture" (always),
    // each for the bone named in the data; "Start / End Programmable Animation" for this bone.
    virtual void AcceptMessage(Message& message);
    // Advances the texture cross-fade, then the children's.
    virtual void Update(float dt);
    // Draws this bone's texture items in the current transform.
    virtual void Draw();

    // Draws the bone of that name in this subtree, carried by the bones on the way to it.
    void DrawNamed(const std::string& boneName);
    // The first bone of that name in this subtree (depth first), or null.
    Bone* find(const std::string& boneName);
    // Calls f for this bone and then every bone below it, parents first.
    void forEach(const std::function<void(Bone&)>& f);

    void addChild(std::unique_ptr<Bone> child);
    const std::vector<std::unique_ptr<Bone>>& getChildren() const { return children; }
    Bone* getParent() const { return parent; }
    TextureChanger& getTextures() { return textures; }
    const TextureChanger& getTextures() const { return textures; }

    std::string name;
    IPoint position;
    float offsetX = 0.0f;   // the animation's move, added to position
    float offsetY = 0.0f;
    IPoint pivot;
    float globalAngle = 0.0f;
    float angle = 0.0f;
    float yBound = 0.0f;    // animated, kept for the owner; drawing ignores it
    std::string firstTexture;
    bool programmable = false;

private:
    void readTextures(const Xml::RapidNode* changer, const std::string& owner);
    void changeTextureFrom(Message& message);

    Bone* parent = nullptr;
    std::vector<std::unique_ptr<Bone>> children;
    TextureChanger textures;
};
