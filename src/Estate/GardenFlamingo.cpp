/*
 * Shows a static picture falling into place and starts an effect at its foot once the fall is
 * over.
 */
#include "Estate/GardenFlamingo.h"

#include "Estate/DecorationXml.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

constexpr float kFlamingoDrop = 600.0f;

} // namespace

GardenFlamingo::GardenFlamingo(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

void GardenFlamingo::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    const float e = ease(appearProgress, 1.0f, 0.0f);
    // The outer cases pin the drop to exactly 600 and 0 at the ends; in between, e = 0.25 leaves
    // 450 units to fall.
    const float drop = e <= 0.0f ? kFlamingoDrop : e >= 1.0f ? 0.0f : kFlamingoDrop - kFlamingoDrop * e;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y + drop, 0.0f));
    if (texture)
        drawPicture(texture, IPoint());
    Render::device->PopMatrix();
}

void GardenFlamingo::UpdateAppearing(float dt)
{
    StepAppearance(dt, 1.0f);
    if (!appearing) {
        // The splash belongs at the middle of the picture's lower edge; without a picture it
        // starts at the object's own origin.
        const int halfWidth = texture ? texture->getBitmapRect().width / 2 : 0;
        appearEffect = startEffect("Flamingo", IPoint(halfWidth, 0));
    }
}

void GardenFlamingo::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    // Only the pointer is dropped here; the container still holds the effect.
    appearEffect = nullptr;
}

void GardenFlamingo::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Flamingo"); }
