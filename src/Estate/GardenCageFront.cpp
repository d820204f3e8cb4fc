/*
 * Draws one picture in step with a GardenCage that it holds by reference. The cage's pivot, swing
 * angle and growth are read afresh on each draw, while highlighting and hover questions are passed
 * straight on to the cage. The cage must therefore outlive this object.
 */
#include "Estate/GardenCageFront.h"

#include <tinyxml.h>

#include "Estate/GardenCage.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

namespace {

// The soft edge of the front's reveal, in units.
constexpr float kFrontRevealEdge = 10.0f;

} // namespace

GardenCageFront::GardenCageFront(const std::string& frontName, GardenCage& ownCage)
    : GardenObject(frontName), cage(ownCage)
{
    texID = frontName;
    texture = getSceneTexture("#" + frontName);
    // Position and sorting bound are copies taken once at construction, unlike the pivot and
    // angle, which are read while drawing. A cage bound of 400 gives 250 here.
    x = cage.x;
    y = cage.y;
    yBound = cage.yBound - GardenCage::kFrontDepthOffset;
    activeObject = true;
}

GardenCageFront::~GardenCageFront() = default;

void GardenCageFront::Draw()
{
    if (cage.appearing) {
        DrawAppearing();
        return;
    }
    const IPoint hanging = cage.GetPivot() + cage.posCenter;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // Moving the origin to the hanging point before rotating makes that point the fixed centre of
    // the turn. Drawing at minus posCenter then brings the picture's own origin back to the pivot
    // when the angle is 0.
    Render::device->Translate(math::Vector3(static_cast<float>(hanging.x), static_cast<float>(hanging.y), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), cage.swingAngle);
    if (texture)
        texture->DrawAtPoint(-cage.posCenter);
    Render::device->PopMatrix();
}

void GardenCageFront::DrawAppearing() { drawRevealedAt(cage.GetPivot()); }

void GardenCageFront::drawRevealedAt(const IPoint& origin)
{
    if (cage.appearProgress >= 1.0f)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(origin.x), static_cast<float>(origin.y), 0.0f));
    if (texture)
        Render::DrawTextureRevealTopToBottom(texture, FPoint(0.0f, 0.0f), cage.appearProgress, kFrontRevealEdge);
    Render::device->PopMatrix();
}

void GardenCageFront::DrawHighlighted(float time) { cage.DrawHighlighted(-time); }

bool GardenCageFront::IsUnderMouse() { return cage.IsUnderMouse(); }

bool GardenCageFront::IsActiveUnderMouse() { return cage.IsActiveUnderMouse(); }

void GardenCageFront::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "CageFront");
    element->SetAttribute("texID", texID);
}
