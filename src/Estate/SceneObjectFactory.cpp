/*
 * Keeps two unowned factory pointers; childObjectFactory prefers the hall's and falls back to the
 * one lent by the innermost living OwnerFactoryScope.
 */
#include "Estate/SceneObjectFactory.h"

namespace {

// Scene objects are made on the main thread only.
SceneObjectFactory* hallFactory = nullptr;
SceneObjectFactory* lentFactory = nullptr;

} // namespace

void setHallObjectFactory(SceneObjectFactory* factory) { hallFactory = factory; }

SceneObjectFactory* hallObjectFactory() { return hallFactory; }

OwnerFactoryScope::OwnerFactoryScope(SceneObjectFactory& ownerFactory) : previous(lentFactory)
{
    lentFactory = &ownerFactory;
}

// Putting back the saved pointer lets scopes nest.
OwnerFactoryScope::~OwnerFactoryScope() { lentFactory = previous; }

SceneObjectFactory* childObjectFactory() { return hallFactory ? hallFactory : lentFactory; }
