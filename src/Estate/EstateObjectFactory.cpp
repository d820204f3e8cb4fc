/*
 * Holds two unowned factory pointers and picks the one that makes children. The lent pointer works
 * as a stack: each scope saves its predecessor and restores it on destruction, so scopes must end
 * in reverse order.
 */
#include "Estate/EstateObjectFactory.h"

namespace {

// Scene objects are made on the main thread only.
EstateObjectFactory* hallFactory = nullptr;
EstateObjectFactory* lentFactory = nullptr;

} // namespace

void setHallObjectFactory(EstateObjectFactory* factory) { hallFactory = factory; }

EstateObjectFactory* hallObjectFactory() { return hallFactory; }

OwnerFactoryScope::OwnerFactoryScope(EstateObjectFactory& ownerFactory) : previous(lentFactory)
{
    lentFactory = &ownerFactory;
}

OwnerFactoryScope::~OwnerFactoryScope() { lentFactory = previous; }

EstateObjectFactory* childObjectFactory() { return hallFactory ? hallFactory : lentFactory; }
