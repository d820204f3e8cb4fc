#pragma once
// The game's resource factory: resources are made, uploaded, released and reloaded as the engine's
// factory does. It is the place where the game's own resource kinds join.
#include "Core/Resources/ResourceFactory.h"

class TarnelResourceFactory : public ResourceFactory
{
};
