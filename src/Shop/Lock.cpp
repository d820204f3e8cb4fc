/*
 * Swings a hanging picture about a fixed point by keeping one angle and one speed. Init must run
 * before the first Draw, as it fetches the pictures and sets the pivot; after that Push changes
 * the speed, Update turns speed into angle and pulls it back to rest, and Draw only reads the
 * angle.
 */
#include "Shop/Lock.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLongestStep = 0.2f;
constexpr float kPushLimit = 4.0f;
constexpr float kTopSpeed = 7.0f;

Render::Texture* lockPicture(const char* id)
{
    Render::Texture* texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
    if (texture) {
        texture->setFilter(true);
        texture->setAddressMode(1);
    }
    return texture;
}

} // namespace

void Lock::Init()
{
    body = lockPicture("#DesignLock");
    ring = lockPicture("#DesignLock2");
    bodyOffset = IPoint(22, 43);
    pivot = IPoint(17, 13);
    angle = 0.0f;
    speed = 0.0f;
}

void Lock::Update(float dt)
{
    // A long frame counts as 0.2 s, so at speed 7 one step turns the lock by at most 7 * 0.2 * 40
    // = 56.
    const float d = std::min(dt, kLongestStep);
    angle += speed * d * 40.0f;
    if (speed > 0.01f)
        speed -= 10.0f * d;
    if (speed < -0.01f)
        speed += 10.0f * d;
    speed -= 3.0f * angle * d;
    // Both must be small: in mid-swing the angle passes zero at high speed.
    if (std::fabs(angle) < 1.0f && std::fabs(speed) < 0.1f) {
        angle = 0.0f;
        speed = 0.0f;
    }
}

void Lock::Push(float impulse)
{
    if (std::fabs(speed) >= kPushLimit)
        return;
    speed += impulse;
    if (std::fabs(speed) > kTopSpeed)
        speed = std::copysign(kTopSpeed, speed);
}

void Lock::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    device->Translate(math::Vector3(float(pivot.x), float(pivot.y), 0.0f));
    device->PushMatrix();
    device->Translate(math::Vector3(0.0f, -2.0f, 0.0f));
    device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), 0.44f * angle);
    device->Rotate(math::Vector3(0.0f, 1.0f, 0.0f), 0.33f * angle);
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    if (body)
        body->Draw(-bodyOffset.x, -bodyOffset.y);
    // Dropping the swing here keeps the ring still at the pivot.
    device->PopMatrix();
    if (ring)
        ring->Draw(-6, -7);
    device->PopMatrix();
}
