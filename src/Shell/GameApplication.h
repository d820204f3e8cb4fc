#pragma once
// The game's application: the engine's application with the game's own settings and hooks.
#include "Core/App/Application.h"
#include "Demo/TestHooks.h"

#include <string>

class GameApplication : public Core::Application
{
public:
    explicit GameApplication(bool fullScreen = false);

    // Kept for the parts of the start-up that arrive later: the window class the single-instance
    // guard would look for, the full-screen display-mode choice and the splash count.
    std::string windowClassName;
    bool forceNativeResolution = false;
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
