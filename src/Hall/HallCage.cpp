/*
 * Draws the hall's cage as one flat picture in its plain, appearing, highlighted and blinking
 * states, each placed by a pushPlace and popPlace pair.
 */
#include "Hall/HallCage.h"

#include <cmath>

#include "Estate/SceneCoordinates.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

constexpr float kHallCageRevealEdge = 10.0f;

} // namespace

HallCage::HallCage(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenCage(node, std::move(objectName), PictureOnly {})
{
}

void HallCage::Draw()
{
    if (appearing) {
        DrawAppearing();
        return;
    }
    pushPlace();
    if (texture)
        drawPicture(texture, IPoint());
    popPlace();
}

void HallCage::DrawAppearing()
{
    pushPlace();
    // From a progress of 1 on nothing is painted here; Draw shows the whole picture once appearing
    // is false.
    if (texture && appearProgress < 1.0f)
        Render::DrawTextureRevealTopToBottom(texture, FPoint(0.0f, 0.0f), appearProgress, kHallCageRevealEdge);
    popPlace();
}

void HallCage::DrawHighlighted(float sceneTime)
{
    if (sceneTime > 0.0f)
        return;
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // The alpha runs between 0 and 1 with the cosine: time 0 gives 1, and about -0.45 gives 0.
    // Additive blending is set for the aura and must be returned to alpha blending afterwards.
    Render::BeginAlpha(lerp(0.0f, 1.0f, 0.5f + 0.5f * std::cos(7.0f * -sceneTime)));
    pushPlace();
    if (auraTexture)
        drawPicture(auraTexture, posAura);
    popPlace();
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void HallCage::DrawBlinking()
{
    // A sine of 0 gives alpha 0.5, the middle of the range.
    Render::BeginAlpha(lerp(0.0f, 1.0f, 0.5f + 0.5f * std::sin(5.0f * time)));
    pushPlace();
    if (texture)
        drawPicture(texture, IPoint());
    popPlace();
    Render::EndAlpha();
}

void HallCage::MouseMove(const IPoint& pos) { HoverByAura(*this, pos); }

void HallCage::CageHook(int, int, int) {}

IPoint HallCage::GetPosition() { return IPoint(truncatedCoordinate(x), truncatedCoordinate(y)); }
