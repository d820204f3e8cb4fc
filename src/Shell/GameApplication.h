#pragma once
// The game's application: the engine's application with the game's own settings and hooks.
#include "Core/App/Application.h"
#include "Demo/TestHooks.h"

#include <string>

class GameApplication : public Core::Application
{
public:
    explicit GameApplication(bool fullScreen = false);

    // How many splash pictures the splash phase shows ("numOfSplashes"; 0 as a screensaver).
    int splashCount = 0;

protected:
    void RegisterLuaApi() override;
    void RegisterWidgetTypes() override;
    void LoadResources() override;
    void Update(float dt) override;
    void PostDraw() override;

private:
    Demo::TestHooks testHooks;
};
