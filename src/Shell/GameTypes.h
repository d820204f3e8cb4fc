#pragma once
// The game's widget and controller types, by the names that layer files and scripts use.
//
// The game registers before the engine, and the first registration of a name wins: where the game
// and the engine share a name ("Slider", "SolidRect", "MoviePlayerWidget"), layer files get the
// game's class, while names the game does not take ("ListBox", "CheckBox") keep the engine's.
//
// Adding a type: put its row into the table in GameTypes.cpp, at its place in the order (the
// comments there hold the places of the types still to come).
#include "Core/App/ControllerFactory.h"
#include "GUI/WidgetFactory.h"

#include <string>
#include <vector>

struct GameWidgetType
{
    std::string name;
    GUI::WidgetFactory::Creator create;
};

struct GameControllerType
{
    std::string name;
    Core::ControllerFactory::Creator create;
};

// The usual controller creator: T constructed from the parameter set.
template <class T>
Core::ControllerFactory::Creator controllerCreatorOf()
{
    return [](VariableSet& parameters) -> IController* { return new T(parameters); };
}

// The tables, in registration order.
const std::vector<GameControllerType>& gameControllerTypes();
const std::vector<GameWidgetType>& gameWidgetTypes();

// The game's controllers, then the game's widgets, then the engine's widget types. Called once at
// start-up, before Lua opens and before the first layer file is read.
void RegisterGameTypes();
