// The render device's scene-graph operations: mesh buffers, their draws (in vertex order or through
// indices), materials and the bones of device skinning. The work is MeshRenderer's; this file hands
// it the device's state. While a content program is bound, meshes draw through it, with its
// constants as the scene graph set them.
#include "Render/GL/RenderDeviceImpl.h"

#include "Render/GL/FixedFunctionProgram.h"   // unpackColour
#include "Render/ShaderProgramGLSL.h"
#include "Render/Texture.h"
#include "SceneGraph/Material.h"

#include <GL/gl.h>
#include <GL/glext.h>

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

void RenderDeviceImpl::DrawMeshBuffer(int primitive, std::shared_ptr<SceneGraph::MeshVertexBuffer> vertices)
{
    drawMesh(primitive, vertices.get(), nullptr);
}

void RenderDeviceImpl::DrawMeshBufferIndexed(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                             SceneGraph::MeshIndexBuffer* indices)
{
    if (indices)
        drawMesh(primitive, vertices, indices);
}

void RenderDeviceImpl::drawMesh(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                SceneGraph::MeshIndexBuffer* indices)
{
    if (!context || !OnMainThread() || !vertices)
        return;
    FlushBatch();
    prepareNewDraw();
    if (frameCapture)
        ++frameCapture->uncaptured;
    if (currentShader)
    {
        drawMeshWithContentProgram(primitive, vertices, indices);
        return;
    }
    MeshDrawState state;
    state.world = transforms.world;
    state.view = transforms.view;
    state.viewProjection = transforms.view * transforms.projection;
    state.fog = draw.fog;
    state.perspective = transforms.projection(2, 3) != 0.0f;
    state.colour = currentColour;
    const StageState& stage = draw.stages[0];
    state.textured = stage.texture != 0 && stage.textureKind == STAGE_TEXTURE_2D;
    state.lighting = lightingEnabled;
    state.alphaReference = alphaTestReference;
    state.vertexBlending = draw.vertexBlending;
    state.palette = &worldMatrices;
    meshRenderer->draw(primitive, vertices, indices, state, dropsDraw());
    // The device's own programs and vertex arrays are bound again by its next draw.
    usedProgram = meshRenderer->lastProgram();
    ++drawCalls;
}

void RenderDeviceImpl::drawMeshWithContentProgram(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                                  SceneGraph::MeshIndexBuffer* indices)
{
    if (!meshRenderer->bindGeometry(vertices, indices, true) || !useContentProgram())
        return;
    // The mesh has no vertex colour: the current colour stands in for it.
    glVertexAttrib4fv(1, unpackColour(currentColour).data());
    if (dropsDraw())
        return;
    meshRenderer->drawPrimitives(primitive, vertices, indices);
    ++drawCalls;
}

void RenderDeviceImpl::SetMaterial(const SceneGraph::Material& material)
{
    meshRenderer->setMaterial(material);
    // With neither texture the binding is left as it was. A content program names the stage its
    // pixel shader samples the material's texture from.
    Texture* texture = material.textureToBind();
    if (!texture)
        return;
    int stage = 0;
    if (currentShader && currentShader->HasPixelConstant("diffuseTexture"))
        stage = currentShader->GetPixelRegister("diffuseTexture");
    BindTexture(texture, stage, BIND_DEFAULT);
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
