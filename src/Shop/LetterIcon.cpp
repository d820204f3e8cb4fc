/*
 * Places, moves and draws the small letter. Init comes first, because the standing point depends
 * on the picture's size, and appearPoint must be set before Fly. Fly, Stand and Shake only store a
 * pose, which Draw then reads; the caller keeps the time and passes a fraction of it.
 */
#include "Shop/LetterIcon.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

#include <algorithm>
#include <cmath>

void LetterIcon::Init()
{
    texture = Core::ResourceManagerImpl::instance().getTexture("SmallLetter", true);
    const IRect size = texture ? texture->getBitmapRect() : IRect();
    width = static_cast<float>(size.width);
    height = static_cast<float>(size.height);
    // Its top stands just below the menu panel (from y 538), whose help button covered it.
    standPoint = FPoint(717.0f + width / 2.0f, kStandTop - height / 2.0f);
    position = standPoint;
}

// Halfway, at t = 0.5, the letter is 50 units left of the straight line, at scale 0.6 and turned
// by 360 degrees. It is opaque from t = 0.05 on.
void LetterIcon::Fly(float t)
{
    position = appearPoint + (standPoint - appearPoint) * t;
    // A swing to the left on the way.
    position.x -= 50.0f * std::sin(3.1415925f * t);
    scale = 0.8f * t + 0.2f;
    angle = 720.0f * t;
    alpha = std::min(20.0f * t, 1.0f);
}

// Scale and alpha stay as the last Fly left them; Fly(1) makes both 1.
void LetterIcon::Stand()
{
    position = standPoint;
    angle = 0.0f;
}

void LetterIcon::Shake(float u)
{
    // Six small circles and three tilts per shake (12 pi and 6 pi).
    position = standPoint + FPoint((1.0f - std::cos(37.69911f * u)) * 1.5f, std::sin(37.69911f * u));
    angle = 1.5f * std::sin(18.849555f * u);
}

// Built on standPoint, not position, so the rectangle keeps still while the letter shakes.
IRect LetterIcon::HitRect() const
{
    return IRect(static_cast<int>(standPoint.x - width / 2.0f), static_cast<int>(standPoint.y - height / 2.0f),
                 static_cast<int>(width), static_cast<int>(height));
}

void LetterIcon::Draw() const
{
    if (!texture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(position.x, position.y, 0.0f));
    device.ScaleUniform(scale);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    // Moves the picture's centre to the origin, so that scaling and turning go round the centre.
    device.Translate(math::Vector3(-width / 2.0f, -height / 2.0f, 0.0f));
    Render::BeginAlpha(alpha);
    texture->DrawAtPoint(IPoint(0, 0));
    Render::EndAlpha();
    device.PopMatrix();
}
