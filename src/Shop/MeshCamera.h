#pragma once
// Stand-in for the envelope's camera until the key-framed model arrives.
#include "math/Vector3.h"
class MeshCamera
{
public:
    void SetPerspective(float, float, float, float) {}
    void Begin() {}
    void End() {}
    math::Vector3 scale{1, 1, 1}, rotation{0, 0, 0}, position{0, 0, 0};
};
