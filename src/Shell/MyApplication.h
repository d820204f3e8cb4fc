#pragma once
// The game's application: the engine's application with the game's own settings and hooks.
#include "Core/App/Application.h"
#include "Demo/TestHooks.h"

#include <string>

class MyApplication : public Core::Application
{
public:
    explicit MyApplication(bool fullScreen = false);

    // How many splash pictures the splash phase shows ("numOfSplashes"; 0 as a screensaver).
    int splashCount = 0;

protected:
    void RegisterLuaApi() override;
    // The game's widget and controller types, then the engine's (see Shell/GameTypes.h).
    void RegisterWidgetTypes() override { RegisterTypes(); }
    void RegisterTypes();
    void LoadResources() override;
    void Update(float dt) override;
    void PostDraw() override;

private:
    Demo::TestHooks testHooks;
};
