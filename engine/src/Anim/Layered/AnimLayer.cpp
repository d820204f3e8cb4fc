/*
 * Applies a layer's state to the objects it owns: resources are taken or given back only when
 * visibility and the uploaded flag disagree, and drawing wraps each object in the layer's offset
 * and scale.
 */
#include "Anim/Layered/AnimLayer.h"

#include "Render/RenderDeviceInterface.h"

void AnimLayer::SyncResources()
{
    if (isVisible && !uploaded) {
        uploaded = true;
        for (const auto& object : objects)
            object->Upload();
    } else if (!isVisible && uploaded) {
        uploaded = false;
        for (const auto& object : objects)
            object->Release();
    }
}

void AnimLayer::Draw()
{
    if (!isVisible)
        return;
    for (const auto& object : objects) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        Render::device->ScaleUniform(scale);
        // The object's own flag is tested between push and pop, so the matrix stack stays balanced
        // for hidden objects too.
        if (object->isVisible)
            object->Draw();
        Render::device->PopMatrix();
    }
}

void AnimLayer::Update(float dt)
{
    for (const auto& object : objects)
        object->Update(dt);
}

LayerObject* AnimLayer::getObject(const std::string& objectName) const
{
    for (const auto& object : objects)
        if (object->name == objectName)
            return object.get();
    return nullptr;
}
