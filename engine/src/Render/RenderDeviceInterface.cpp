/*
 * Supplies what backends share: default bodies for mesh buffers and target deletion, the primitive
 * count of a mesh draw, and the screen settings. The settings are plain unsynchronised variables,
 * reached through the setters and getters at the end.
 */
#include "Render/RenderDeviceInterface.h"

#include "Render/Target.h"
#include "SceneGraph/DeviceBuffer.h"

namespace Render {

namespace {

// Written at start-up before other threads exist, read afterwards.
int screenWidth = 1024;
int screenHeight = 768;
bool ignoreAspect = false;

} // namespace

RenderDeviceInterface::~RenderDeviceInterface() = default;

// Takes the pointer by reference to null the caller's own variable, so a repeated call deletes
// null, which does nothing. Other copies of the pointer are left dangling.
void RenderDeviceInterface::DestroyTarget(Target*& target)
{
    delete target;
    target = nullptr;
}

std::shared_ptr<SceneGraph::MeshVertexBuffer> RenderDeviceInterface::CreateMeshVertexBuffer(int format, int vertexSize,
                                                                                            int count)
{
    return std::make_shared<SceneGraph::MeshVertexBuffer>(format, vertexSize, count);
}

std::shared_ptr<SceneGraph::MeshIndexBuffer> RenderDeviceInterface::CreateMeshIndexBuffer(bool wide, int count)
{
    return std::make_shared<SceneGraph::MeshIndexBuffer>(wide, count);
}

int meshPrimitiveCount(int primitive, int count)
{
    int primitives = 0;
    switch (primitive)
    {
    case 0: primitives = count; break;
    case 1: primitives = count / 2; break;
    case 2: primitives = count - 1; break;
    case 3: primitives = count / 3; break;
    case 4: primitives = count - 2; break;
    default: break;
    }
    // Too few vertices give zero or a negative number: a strip of 1 yields -1, returned as 0.
    // Leftovers are cut by the integer division, so 7 vertices make 2 triangles.
    return primitives > 0 ? primitives : 0;
}

void setLogicalScreenSize(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
}

int logicalScreenWidth() { return screenWidth; }
int logicalScreenHeight() { return screenHeight; }

void setIgnoreDesktopAspect(bool ignore) { ignoreAspect = ignore; }
bool ignoreDesktopAspect() { return ignoreAspect; }

} // namespace Render
