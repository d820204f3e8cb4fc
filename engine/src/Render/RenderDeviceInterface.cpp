#include "Render/RenderDeviceInterface.h"

#include "Render/Target.h"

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
