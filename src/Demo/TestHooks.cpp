#include "Demo/TestHooks.h"

#include "Core/Util/Log.h"
#include "Demo/Screenshot.h"
#include "Platform/Events.h"

#include <cstdio>
#include <cstdlib>

namespace Demo {

TestHooks::TestHooks()
{
    if (const char* click = std::getenv("QD_TEST_CLICK"))
    {
        int x = 0, y = 0;
        char extra = 0;
        if (std::sscanf(click, "%d,%d%c", &x, &y, &extra) == 2)
        {
            clickWanted = true;
            clickPoint = IPoint(x, y);
        }
        else
            logError("QD_TEST_CLICK", std::string("expected x,y, got: ") + click);
    }
    if (const char* path = std::getenv("QD_SCREENSHOT"))
        screenshotPath = path;
    if (const char* path = std::getenv("QD_SCREENSHOT2"))
        secondScreenshotPath = path;
}

void TestHooks::OnFrameUpdate()
{
    ++frame;
    if (clickWanted && frame == clickFrame)
    {
        Core::Log::instance().write("Test click at " + std::to_string(clickPoint.x) + "," + std::to_string(clickPoint.y));
        Platform::pushMouseButtonEvent(true, true, 1, clickPoint.x, clickPoint.y);
        Platform::pushMouseButtonEvent(true, false, 1, clickPoint.x, clickPoint.y);
    }
}

void TestHooks::OnFrameDrawn()
{
    // Once each: a window repaint may draw the same frame again.
    if (!screenshotPath.empty() && !screenshotTaken && frame >= screenshotFrame)
    {
        screenshotTaken = true;
        saveScreenshot(screenshotPath);
    }
    if (!secondScreenshotPath.empty() && !secondScreenshotTaken && frame >= secondScreenshotFrame)
    {
        secondScreenshotTaken = true;
        saveScreenshot(secondScreenshotPath);
    }
}

} // namespace Demo
