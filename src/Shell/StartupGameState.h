#pragma once
// What the start-up and the shut-down ask of the game state: its variables, the switches the
// settings and the command line set, loading and saving. The game state object (`gameInfo`) answers
// through this interface.
#include "Core/GameData/IGameInfo.h"

#include <string>

class StartupGameState
{
public:
    virtual ~StartupGameState() = default;

    virtual IGameInfo& variables() = 0;

    // The whole command-line text; "--mode=" at its start sets the mode the scripts read.
    virtual void setModeFromArgument(const std::string& commandLine) = 0;
    virtual std::string getMode() const = 0;

    virtual void setPremium(bool premium) = 0;
    virtual void setTextSpeed(float speed) = 0;
    virtual void setMoreGames(bool shown) = 0;
    virtual void setScreenSaverMode(bool on) = 0;

    // Loads the saved game from the user folder (ending in "/").
    virtual void load(const std::string& userFolder) = 0;
    virtual void initLoadProgress() = 0;
    virtual bool isFullScreen() = 0;

    // At exit: a history entry of the active player, the save, and the exit page.
    virtual void setShowHistory(const std::string& name) = 0;
    virtual void save() = 0;
    virtual void goToSite() = 0;
};

// The process's game state, made on first use (the first of the program's objects, before the
// engine's: see Shell/ProgramObjects.h).
StartupGameState& startupGameState();
