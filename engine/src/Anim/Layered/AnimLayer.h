#pragma once
// One layer of a layered animation: its objects in drawing order (first at the back), an offset
// and a uniform scale that apply to all of them, and a visibility that also decides whether the
// objects' resources are held.
#include "Anim/Layered/LayerObject.h"

#include <memory>
#include <string>
#include <vector>

class AnimLayer : public Lua::WeakLinked
{
public:
    // Objects' resources follow the layer's visibility: a visible layer not yet uploaded uploads
    // every object, an invisible uploaded one releases them. Called for every layer every frame.
    void SyncResources();
    // The objects at the layer's offset and scale; nothing while the layer is invisible.
    void Draw();
    // Every object, visible or not.
    void Update(float dt);
    // The first object of that name, or null.
    LayerObject* getObject(const std::string& objectName) const;

    bool isVisible = true;
    bool uploaded = false;
    std::string name;
    std::vector<std::unique_ptr<LayerObject>> objects;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};
