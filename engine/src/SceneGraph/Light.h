#pragma once
// A light as the render device reads it (Render::RenderDeviceInterface::AddLight). Nothing in the
// engine's data makes lights; code that wants lit meshes fills one in and adds it each frame.
#include "math/Vector3.h"

#include <array>

namespace SceneGraph {

class Light
{
public:
    enum Type { POINT = 0, SPOT = 1, DIRECTIONAL = 2 };
    using Colour = std::array<float, 4>;

    explicit Light(int type = DIRECTIONAL) : type(type) {}
    virtual ~Light() = default;
    virtual int getType() const { return type; }

    const math::Vector3& getPosition() const { return position; }
    const math::Vector3& getDirection() const { return direction; }
    const Colour& getAmbient() const { return ambient; }
    const Colour& getDiffuse() const { return diffuse; }
    const Colour& getSpecular() const { return specular; }
    bool isEnabled() const { return enabled; }
    float getRange() const { return range; }
    float getAttenuation0() const { return attenuation0; }
    float getAttenuation1() const { return attenuation1; }
    float getAttenuation2() const { return attenuation2; }
    float getTheta() const { return theta; }
    float getPhi() const { return phi; }
    float getFalloff() const { return falloff; }

    int type;
    math::Vector3 position;
    math::Vector3 direction{0.0f, 0.0f, 1.0f};
    Colour ambient{0.0f, 0.0f, 0.0f, 0.0f};
    Colour diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 0.0f};
    bool enabled = true;
    float range = 1000.0f;
    float attenuation0 = 1.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;     // inner cone angle, radians
    float phi = 0.0f;       // outer cone angle, radians
    float falloff = 1.0f;
};

} // namespace SceneGraph
