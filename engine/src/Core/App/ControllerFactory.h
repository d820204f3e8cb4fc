#pragma once
// The process-wide controller factory ("controlFactory" to scripts): the game registers its
// controller types by name; the engine registers none. Main thread only.
#include "Core/App/IController.h"
#include "Core/App/VarlistObjectFactory.h"

#include <string>

namespace Core {

using ControllerFactory = VarlistObjectFactory<IController, std::string>;

ControllerFactory& controllerFactory();

} // namespace Core
