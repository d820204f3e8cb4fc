// Options, developer switches, the command-line mode, the load-progress key and the exit link.
#include "Shell/GameState/GameInfo.h"

#include "Core/App/Application.h"
#include "Core/App/Window.h"
#include "Platform/OpenLink.h"
#include "math/CheckedMath.h"

namespace {

// The frame timer stands still while the window changes mode, so the switch costs no frame time.
void switchWindowMode(bool windowed)
{
    Core::Application* app = Core::application;
    // Without an application or a window there is nothing to switch; setFullScreen has stored the
    // choice by then.
    if (!app || !app->getWindow())
        return;
    app->getTimer().pause();
    app->getWindow()->setWindowed(windowed ? 1 : 0);
    app->getTimer().resume();
}

} // namespace

void GameInfo::setFullScreen(bool on)
{
    setGlobalBool("FullScreen", on);
    switchWindowMode(!on);
}

bool GameInfo::isCustomCursor() const
{
    return activeRecord->variables.hasKey("CustomCursor") && getLocalBool("CustomCursor", false);
}

void GameInfo::setCustomCursor(bool on)
{
    setLocalBool("CustomCursor", on);
    // Reads the variable back through isCustomCursor, so the new value must be stored first.
    applyCustomCursor();
}

void GameInfo::applyCustomCursor() const
{
    if (Core::application)
        Core::application->customCursorEnabled = isCustomCursor();
}

bool GameInfo::isRelaxMode() const
{
    return activeRecord->variables.hasKey("RelaxMode") && getLocalBool("RelaxMode", false);
}

void GameInfo::ToggleSoundsScreen()
{
    setGlobalBool("NeedDrawActiveSound", !getGlobalBool("NeedDrawActiveSound", false));
}

void GameInfo::ShowDebagScreen()
{
    setGlobalBool("NeedDrawDebag", !getGlobalBool("NeedDrawDebag", false));
}

void GameInfo::ChangeResolution()
{
    // 1024 becomes 800 and every other width becomes 1024: from 1280 the first call gives 1024,
    // the second 800. The height is not touched here.
    if (Core::application)
        Core::application->screenWidth = Core::application->screenWidth == 1024 ? 800 : 1024;
}

void GameInfo::SetModeFromArgument(const std::string& commandLine)
{
    static const std::string prefix = "--mode=";
    // A text shorter than the prefix compares unequal, so substr never starts past the end.
    // "--mode=demo" gives "demo", "--mode=" an empty mode, and a text without the prefix leaves
    // the mode as it was.
    if (commandLine.compare(0, prefix.size(), prefix) == 0)
        mode = commandLine.substr(prefix.size());
}

std::string GameInfo::GetLoadScreenKey() const
{
    std::string key = "loadScreen";
    // With load_atlas on, a normal run gives "loadScreen_normal_atlas"; with it off, a screensaver
    // run in mode "a" gives "loadScreen_a".
    key += screenSaver ? "_" + getGlobalString("ScreensaverMode", "") : std::string("_normal");
    if (getGlobalBool("load_atlas", false))
        key += "_atlas";
    return key;
}

void GameInfo::InitLoadProgress()
{
    // The key is kept for CountLoadStep, so one load counts under one key even if a setting
    // changes midway.
    loadScreenKey = GetLoadScreenKey();
    expectedLoadSteps = getGlobalInt(loadScreenKey, 0);
}

void GameInfo::CountLoadStep()
{
    // Needs the key InitLoadProgress has set. At the largest int the count stays there instead of
    // overflowing.
    setGlobalInt(loadScreenKey, math::saturatingAdd(getGlobalInt(loadScreenKey, 0), 1));
}

void GameInfo::GoToSite()
{
    if (screenSaver || !getGlobalBool("GoToSite", false))
        return;
    const std::string site = getGlobalString("SitePath", "");
    if (!site.empty()) // no site configured: nothing to open
        Platform::openLink(site);
}
