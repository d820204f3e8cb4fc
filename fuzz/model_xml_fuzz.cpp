// XML model files: read, then one frame (animations, world matrices, software skinning) and a clone.
#include "FuzzSupport.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"
#include "SceneGraph/XmlContentProvider.h"

#include <string>

namespace {

void exercise(SceneGraph::ModelNode& model)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto model = SceneGraph::XmlContentProvider().loadText(text, "model.xml"))
    {
        exercise(*model);
        if (auto copy = std::static_pointer_cast<SceneGraph::ModelNode>(model->clone()))
            exercise(*copy);
    }
    return 0;
}
