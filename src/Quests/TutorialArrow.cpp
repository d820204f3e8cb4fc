#include "Quests/TutorialArrow.h"

#include "Quests/TutorialSettings.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

#include <cmath>

namespace {

constexpr float kArrowPi = 3.14159265f;
// Where the arrow picture lies around the tip before its scale.
const IRect kArrowRect(-32, 0, 60, 110);
// The picture's first rows are empty: the arrow's tip starts above them.
constexpr float kArrowTopV = 0.065625f;

// One half of the picture, bobbing: lift moves it along its direction, bounce squashes it.
void drawArrowHalf(Render::Texture& picture, float x, float y, float angle, float lift, float bounce, float size,
                   float u1, float u2)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Translate(math::Vector3(0.0f, lift, 0.0f));
    Render::device->Scale(1.1f + bounce, 1.0f - 0.9f * bounce, 1.0f);
    Render::device->Translate(math::Vector3(0.0f, -15.0f, 0.0f));
    Render::device->ScaleUniform(size);
    // The coordinates are the picture's own: map them onto a padded device texture.
    picture.DrawRectUV(kArrowRect, u1 * picture.uScale, u2 * picture.uScale, kArrowTopV * picture.vScale,
                       picture.vScale);
    Render::device->PopMatrix();
}

} // namespace

void TutorialArrow::Draw(float t) const
{
    Render::Texture* picture = TutorialSettings::get().arrow;
    if (delay > t || !picture || !Render::device)
        return;
    const float a = 4.5f * (t - delay);
    const float bounce = std::fabs(0.15f * std::sin(a + kArrowPi / 4.0f));
    const float lift = std::fabs(15.0f * std::sin(a));
    const float x = static_cast<float>(pos.x);
    const float y = static_cast<float>(pos.y);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    drawArrowHalf(*picture, x + 4.0f, y - 4.0f, angle, lift, bounce, size, 0.5f, 1.0f);
    drawArrowHalf(*picture, x, y, angle, lift, bounce, size, 0.0f, 0.5f);
}
