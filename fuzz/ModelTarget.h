#pragma once
// Model files, whatever their format: a model read is played for one frame (animations, world
// matrices, software skinning), then cloned and the clone played the same way.
#include "FuzzSupport.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/ModelNode.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"

#include <memory>

namespace fuzz {

inline void playOneFrame(SceneGraph::ModelNode& model)
{
    for (const auto& entry : model.getAnimations())
        entry.second->play();
    model.update(0.25f);
    for (const auto& entry : model.getMeshNodes())
        if (auto* node = dynamic_cast<SceneGraph::MeshNode*>(entry.second.get()))
            for (const auto& mesh : node->getMeshes())
                if (auto* skinned = dynamic_cast<SceneGraph::SoftwareSkinnedMesh*>(mesh.get()))
                    skinned->skin();
}

template <class Model>
void playModelAndClone(const Model& model)
{
    if (!model)
        return;
    playOneFrame(*model);
    if (auto copy = std::static_pointer_cast<SceneGraph::ModelNode>(model->clone()))
        playOneFrame(*copy);
}

} // namespace fuzz
