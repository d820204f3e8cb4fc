/*
 * Keeps the single controller factory behind an accessor.
 */
#include "Core/App/ControllerFactory.h"

namespace Core {

ControllerFactory& controllerFactory()
{
    // Built on first call, so even static initialisers can use it.
    static ControllerFactory factory;
    return factory;
}

} // namespace Core
