/*
 * Shows one picture at the object's place and keeps a state that three messages set; the picture
 * is hidden while that state is occupied or the object is still appearing. Update runs the pause
 * of the appearance, and the hit test works on the same picture and position as the drawing.
 */
#include "Hall/RockingChair.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

namespace {

constexpr int kChairRectSize = 100;

} // namespace

RockingChair::RockingChair(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(node, std::move(objectName))
{
    // Without a "texID" the object's name serves as the picture id. An empty id leaves the picture
    // null, which drawing and hit testing both check for.
    pictureId = Xml::getStringAttribute(&node, "texID", name);
    picture = pictureId.empty() ? nullptr : getSceneTexture(pictureId);
    activeObject = Xml::getStringAttribute(&node, "activeObject") == "true";
}

void RockingChair::drawPicture()
{
    if (!picture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    picture->DrawAtPoint(IPoint());
    Render::device->PopMatrix();
}

void RockingChair::Draw()
{
    if (chairState == kOccupied || appearing)
        return;
    drawPicture();
}

void RockingChair::DrawBlinking() { drawPicture(); }

void RockingChair::Update(float dt)
{
    if (appearing)
        UpdateAppearing(dt);
}

void RockingChair::UpdateAppearing(float dt)
{
    // The update that uses up the pause only subtracts: with 0.1 left and dt 0.25 the delay
    // becomes -0.15, and the following update clears the flag.
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        return;
    }
    appearDelay = 0.0f;
    appearing = false;
}

void RockingChair::MouseMove(const IPoint& pos)
{
    if (!picture)
        return;
    // Subtracting in 64 bits keeps extreme coordinates from overflowing. The strict comparisons
    // leave out relative column 0 and row 0.
    const long long relX = static_cast<long long>(pos.x) - truncatedCoordinate(x);
    const long long relY = static_cast<long long>(pos.y) - truncatedCoordinate(y);
    const IRect size = picture->getBitmapRect();
    underMouse = 0 < relX && relX < size.width && 0 < relY && relY < size.height &&
                 picture->hitTest(static_cast<int>(relX), static_cast<int>(relY));
    if (activeObject)
        activeUnderMouse = underMouse;
}

IRect RockingChair::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), kChairRectSize, kChairRectSize);
}

void RockingChair::AcceptMessage(const Message& message)
{
    if (message.is("GetChair"))
        chairState = kBeingTaken;
    else if (message.is("SitChair"))
        chairState = kOccupied;
    else if (message.is("StandChair"))
        chairState = kFree;
}

void RockingChair::Reset(bool appear, float pause)
{
    GardenObject::Reset(appear, pause);
    alpha = 0.0f;
}

void RockingChair::WriteXml(TiXmlElement* element)
{
    // The real place must be put back after the base class has written the element, or saving
    // would move the chair.
    const float placedX = x;
    const float placedY = y;
    x = kHomeX;
    y = kHomeY;
    GardenObject::WriteXml(element);
    x = placedX;
    y = placedY;
    element->SetAttribute("texID", pictureId);
}
