/*
 * Draws the floor through one shared transform, which each drawing method pushes before its
 * picture and pops afterwards. Draw hands over to DrawAppearing while the floor is being revealed,
 * and draws the effects last, outside the turned transform.
 */
#include "Hall/HallGround.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

HallGround::HallGround(const rapidxml::xml_node<char>& node, std::string objectName)
    : HallWall(node, std::move(objectName))
{
    if (const rapidxml::xml_node<char>* rotate = node.first_node("rotate")) {
        pivot = math::Vector3(Xml::getFloatAttribute(rotate, "x"), Xml::getFloatAttribute(rotate, "y"), 0.0f);
        angle = Xml::getFloatAttribute(rotate, "angle");
        orient = Xml::getStringAttribute(rotate, "orient", "toBottom");
    }
}

// Read from the last step back: the pivot is moved to the origin, the picture is turned there, and
// the result is moved to (x, y). With pivot (50, 20) and the floor at (300, 200), picture point
// (50, 20) lands on (300, 200) at any angle. Each caller must pop the matrix.
void HallGround::pushFloorTransform()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -angle);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}

void HallGround::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushFloorTransform();
        if (texture)
            drawPicture(texture, IPoint());
        Render::device->PopMatrix();
    }
    effects.Draw();
}

void HallGround::DrawAppearing()
{
    // Leaving before the push keeps the matrix stack balanced.
    if (appearDelay > 0.0f || !texture)
        return;
    pushFloorTransform();
    const FPoint origin(0.0f, 0.0f);
    if (orient == "toTop")
        Render::DrawTextureRevealBottomToTop(texture, origin, appearProgress, 70.0f);
    else if (orient == "toBottom")
        Render::DrawTextureRevealTopToBottom(texture, origin, appearProgress, 70.0f);
    else if (orient == "toLeft")
        Render::DrawTextureRevealRightToLeft(texture, origin, appearProgress, 70.0f);
    else
        Render::DrawTextureRevealLeftToRight(texture, origin, appearProgress, 70.0f);
    Render::device->PopMatrix();
}

void HallGround::DrawHighlighted(float sceneTime)
{
    pushFloorTransform();
    DrawStandardGlow(sceneTime);
    Render::device->PopMatrix();
}

void HallGround::DrawBlinking()
{
    pushFloorTransform();
    DrawBlinkingPicture();
    Render::device->PopMatrix();
}

void HallGround::MouseMove(const IPoint& pos) { underMouse = pos.x > 0 && pos.y > 0; }

void HallGround::WriteXml(TiXmlElement* element)
{
    HallWall::WriteXml(element);
    // Set after the base call so that this type replaces one the base may have written. The
    // "rotate" child is written even if none was read, with the values in use.
    element->SetAttribute("type", "HallGround");
    TiXmlElement rotate("rotate");
    rotate.SetAttribute("x", FloatToString(pivot.x));
    rotate.SetAttribute("y", FloatToString(pivot.y));
    rotate.SetAttribute("angle", FloatToString(angle));
    rotate.SetAttribute("orient", orient);
    element->InsertEndChild(rotate);
}
