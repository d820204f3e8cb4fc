#include "math/SplinePath.h"

#include "math/FPoint.h"
#include "math/Vector3.h"

// The kinds the program uses, compiled once here.
template class SplinePath<float>;
template class SplinePath<math::Vector3>;
template class SplinePath<FPoint>;
