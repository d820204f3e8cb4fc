/*
 * Draws a bought object as its staged layers while it appears and as one plain picture afterwards.
 * Update runs the base's step first and then, while appearing, the appear clock; Draw and
 * DrawHighlighted both stop early while the trigger is pending.
 */
#include "Hall/Furniture.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/SceneTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

Furniture::Furniture(const rapidxml::xml_node<char>& node, std::string objectName)
    : TarnelAppearObject(node, &ownEffects, std::move(objectName))
{
    // The object's name stands in for a missing "texID".
    texID = Xml::getStringAttribute(&node, "texID", name);
    texture = texID.empty() ? nullptr : getSceneTexture(texID);
}

void Furniture::Draw()
{
    if (triggerState == kTriggerPending)
        return;
    pushPlace();
    if (appearing)
        DrawAppearing();
    else if (texture)
        texture->DrawAtPoint(IPoint());
    // Drawn inside the object's place, over either the layers or the picture.
    ownEffects.Draw();
    popPlace();
}

void Furniture::DrawAppearing() { DrawAppearingAfterPause(); }

void Furniture::DrawHighlighted(float sceneTime)
{
    if (triggerState == kTriggerPending)
        return;
    drawAura(sceneTime, 1.0f);
}

void Furniture::Update(float dt)
{
    TarnelAppearObject::Update(dt);
    if (appearing)
        UpdateAppearing(dt);
}

void Furniture::UpdateAppearing(float dt) { StepAppearClock(dt); }

void Furniture::WriteXml(TiXmlElement* element)
{
    TarnelAppearObject::WriteXml(element);
    element->SetAttribute("texID", texID);
}
