#pragma once
// The garden's object kinds as a registration table (see Estate/SceneObjectKinds.h). The garden
// fills the kinds it has today; each garden kind that arrives later registers its maker here.
#include "Estate/SceneObjectKinds.h"

SceneObjectKinds& gardenObjectKinds();
