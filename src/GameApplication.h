#pragma once
// The game's application: the engine's application with the game's own settings.
#include "Core/Application.h"

class GameApplication : public Core::Application
{
public:
    GameApplication();

protected:
    void LoadResources() override;
};
