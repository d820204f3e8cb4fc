// The render device's scene-graph operations: mesh buffers, their draws, materials and the bones
// of device skinning. The work is MeshRenderer's; this file hands it the device's state.
#include "Render/GL/RenderDeviceImpl.h"

#include "Render/Texture.h"
#include "SceneGraph/Material.h"

namespace Render {

std::shared_ptr<SceneGraph::MeshVertexBuffer> RenderDeviceImpl::CreateMeshVertexBuffer(int format, int vertexSize,
                                                                                       int count)
{
    return meshRenderer->createVertexBuffer(format, vertexSize, count);
}

std::shared_ptr<SceneGraph::MeshIndexBuffer> RenderDeviceImpl::CreateMeshIndexBuffer(bool wide, int count)
{
    return meshRenderer->createIndexBuffer(wide, count);
}

void RenderDeviceImpl::DrawMeshBufferIndexed(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                             SceneGraph::MeshIndexBuffer* indices)
{
    if (!context || !OnMainThread() || !vertices || !indices)
        return;
    FlushBatch();
    MeshDrawState state;
    state.world = transforms.world;
    state.viewProjection = transforms.view * transforms.projection;
    state.colour = currentColour;
    const StageState& stage = draw.stages[0];
    state.textured = stage.texture != 0 && stage.textureKind == STAGE_TEXTURE_2D;
    state.lighting = lightingEnabled;
    state.alphaReference = alphaTestReference;
    state.vertexBlending = draw.vertexBlending;
    state.palette = &worldMatrices;
    meshRenderer->draw(primitive, vertices, indices, state);
    // The device's own programs and vertex arrays are bound again by its next draw.
    usedProgram = meshRenderer->lastProgram();
    ++drawCalls;
}

void RenderDeviceImpl::SetMaterial(const SceneGraph::Material& material)
{
    meshRenderer->setMaterial(material);
    // With neither texture the binding is left as it was.
    if (Texture* texture = material.textureToBind())
        BindTexture(texture, 0, BIND_DEFAULT);
}

void RenderDeviceImpl::SetBoneRows(const float* rows, int boneCount)
{
    if (rows)
        meshRenderer->setBoneRows(rows, boneCount);
}

bool RenderDeviceImpl::SupportsGpuSkinning(int boneCount)
{
    // Every OpenGL 3.3 device runs the skinning program; its bone rows cap the count.
    return context != nullptr && gpuSkinningAllowed && boneCount <= MAX_GPU_BONES;
}

} // namespace Render
