#pragma once
// The game's application: the engine's application with the game's own settings.
#include "Core/App/Application.h"
#include "Demo/TestHooks.h"

class GameApplication : public Core::Application
{
public:
    GameApplication();

protected:
    void RegisterLuaApi() override;
    void RegisterWidgetTypes() override;
    void LoadResources() override;
    void Update(float dt) override;
    void PostDraw() override;

private:
    Demo::TestHooks testHooks;
};
