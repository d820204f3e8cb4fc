/*
 * Skins a mesh on the graphics card. upload sizes the bone rows and packs vertices with up to four
 * influences into the vertex buffer; draw then refreshes the rows from the bones' current
 * matrices, chooses the blending program and issues the draw. Because the rows are sized in
 * upload, it has to run again after bones are added. draw puts back the world matrix and the
 * program binding it found.
 */
#include "SceneGraph/GPUSkinnedMesh.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/ShaderProgram.h"

#include <algorithm>
#include <cstring>

namespace SceneGraph {

GPUSkinnedMesh::GPUSkinnedMesh(int vertexCount, int faceCount)
    : SkinnedMesh(VERTEX_BLEND4, meshVertexSize(VERTEX_BLEND4), vertexCount, faceCount)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // Without this declaration program stays null, and draw uses the bound program or the device's
    // own blending.
    if (resources.hasShader("SkinningDefault"))
        program = resources.getShader("SkinningDefault");
}

std::shared_ptr<GPUSkinnedMesh> GPUSkinnedMesh::create(int vertexCount, int faceCount)
{
    return std::make_shared<GPUSkinnedMesh>(vertexCount, faceCount);
}

std::shared_ptr<Mesh> GPUSkinnedMesh::clone() const
{
    auto copy = std::make_shared<GPUSkinnedMesh>(vertexCount, faceCount);
    copySkinInto(*copy);
    // upload reads the bones and mesh data, so it follows the skin copy. It also zeroes boneArray,
    // which is why the source's rows are copied after it.
    copy->upload();
    copy->boneArray = boneArray;
    copy->program = program;
    return copy;
}

void GPUSkinnedMesh::upload()
{
    resizeBoneMatrices();
    boneCount = int(bones.size());
    boneArray.assign(std::size_t(boneCount) * 12, 0.0f);
    if (!meshData)
        return;
    const Influences influences = buildInfluences();
    // The size test guards the cast: writing 52-byte vertices into a buffer of another stride
    // would scramble it.
    if (vertexBuffer && vertexBuffer->getElementSize() == int(sizeof(Blend4Vertex)))
        if (auto* out = static_cast<Blend4Vertex*>(vertexBuffer->lock()))
        {
            const auto& vertices = meshData->getVertices();
            const std::size_t count = std::min<std::size_t>(vertices.size(), std::size_t(vertexBuffer->getCount()));
            for (std::size_t v = 0; v < count; ++v)
            {
                Blend4Vertex& o = out[v];
                // A vertex with fewer than four influences keeps index 0 and weight 0 in its spare
                // slots, so they add nothing to the blend.
                std::memset(&o, 0, sizeof o);
                o.x = vertices[v].position.x, o.y = vertices[v].position.y, o.z = vertices[v].position.z;
                o.nx = vertices[v].normal.x, o.ny = vertices[v].normal.y, o.nz = vertices[v].normal.z;
                o.u = vertices[v].u;
                o.v = 1.0f - vertices[v].v;
                const auto& list = influences[v];
                for (std::size_t f = 0; f < std::min<std::size_t>(4, list.size()); ++f)
                {
                    // The bone index is narrowed to a byte, so it must stay below 256.
                    o.indices[f] = uint8_t(list[f].first);
                    o.weights[f] = list[f].second;
                }
            }
            vertexBuffer->unlock();
        }
    uploadIndices();
}

void GPUSkinnedMesh::draw()
{
    // Bones added since the last upload have no rows yet, and removed ones can no longer be read;
    // the smaller count covers both.
    const std::size_t usable = std::min<std::size_t>(std::size_t(boneCount), bones.size());
    for (std::size_t i = 0; i < usable; ++i)
    {
        const math::Matrix4 m = bones[i]->currentMatrix();
        float* row = &boneArray[i * 12];
        // Stored column by column, four floats each, so m(3, 1) lands in row[7]. The fourth column
        // is not sent.
        for (int column = 0; column < 3; ++column)
            for (int r = 0; r < 4; ++r)
                row[column * 4 + r] = m(r, column);
    }
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(math::Matrix4());   // the bone matrices hold the world transform already
    // A bound program that reads bones blends them itself; any other steps aside for this draw.
    Render::ShaderProgram* previous = device.GetShaderProgram();
    Render::ShaderProgram* current = previous;
    if (!current || !current->HasVertexConstant("mBonesArray"))
    {
        current = nullptr;
        if (program && program->HasVertexConstant("mBonesArray"))
        {
            program->Bind();
            // A declared program the device could not make is skipped: the device's own blends.
            if (device.GetShaderProgram() == program)
                current = program;
        }
        if (!current && previous)
            previous->Unbind();
    }
    if (current)
    {
        if (current->HasVertexConstant("mViewProj"))
        {
            const math::Matrix4 viewProj = device.GetViewProjMatrix();
            current->SetVertexConstant("mViewProj", viewProj.data(), 16);
        }
        // The size here counts floats, 240 for 20 bones, while SetBoneRows below takes the number
        // of bones.
        current->SetVertexConstant("mBonesArray", boneArray.data(), boneCount * 12);
    }
    else
        device.SetBoneRows(boneArray.data(), boneCount);
    drawBuffers();
    // When the two differ, the earlier program was unbound or replaced above, so it is bound again
    // for whatever draws next.
    if (current != previous)
    {
        if (current)
            current->Unbind();
        if (previous)
            previous->Bind();
    }
    // The mode is selected again so that the pop undoes the world push above, whatever mode the
    // draw left behind.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

} // namespace SceneGraph
