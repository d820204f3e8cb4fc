// The render device's link to the application's window and to the display's modes.
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/App/Window.h"
#include "Platform/NativeWindow.h"

#include <algorithm>

namespace Render {

void RenderDeviceImpl::Init(Core::Window* appWindow, int width, int height)
{
    if (!appWindow)
        return;
    if (InitOnNativeWindow(appWindow->native(), appWindow->isWindowed(), width, height))
        window = appWindow;
}

void RenderDeviceImpl::buildDisplayModes()
{
    // Asked once, on first use: the display is not known during static initialisation.
    displayModesBuilt = true;
    const Platform::DisplayMode desktop = Platform::desktopDisplayMode();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    displayModes.clear();
    for (const Platform::DisplayMode& mode : Platform::listDisplayModes())
        displayModes.push_back(IRect(0, 0, mode.width, mode.height));
}

IRect RenderDeviceImpl::GetBestDisplayMode(int width, int height)
{
    if (!displayModesBuilt)
        buildDisplayModes();
    return chooseDisplayMode(displayModes, desktopWidth, desktopHeight, ignoreDesktopAspect(), width,
                             height);
}

} // namespace Render
