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
