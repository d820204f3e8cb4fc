#pragma once
// The random integers the characters and the rest of the game draw, by their short names.
#include "math/Random.h"

using math::randomInt;
using math::randomRange;
