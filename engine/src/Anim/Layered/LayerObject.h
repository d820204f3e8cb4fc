#pragma once
// One object of a layered animation's layer: a picture, a particle effect, a frame animation or an
// animated symbol. Scripts move it through its public fields (centre, scales, angle, rotation-centre
// offset, visibility, tint) and command it with "Do"; the layer uploads and releases its resources
// as the layer's visibility changes. Scripts hold objects by weak link: one whose layer set has gone
// is a script error, not a crash.
#include "Lua/Binding.h"
#include "math/Color.h"

#include <string>

class TiXmlElement;

class LayerObject : public Lua::WeakLinked
{
public:
    LayerObject() = default;
    virtual ~LayerObject() = default;
    LayerObject(const LayerObject&) = delete;
    LayerObject& operator=(const LayerObject&) = delete;

    virtual void Draw() {}
    virtual void Update(float dt) {}
    virtual void Command(const std::string& command) {}
    virtual void Release() {}
    virtual void Upload() {}

    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f; // degrees
    float rotX = 0.0f;  // rotation centre's offset from the centre, unscaled
    float rotY = 0.0f;
    bool isVisible = true;
    Color color;
};

// The object an element of a layer describes ("Texture", "Effect", "Animation", "Symbol"), named
// by its "name"; null for any other element and for one without "name". The caller owns it.
LayerObject* makeLayerObject(const TiXmlElement* element);
