/*
 * Shows one still picture, optionally mirrored, that can be hidden for a while. Here appearing
 * means hidden: Reset sets it with a delay, Update counts the delay down and Draw shows nothing
 * until it is cleared. Messages swap the picture, change its project number and mirroring, or
 * start the hiding when the object lies close to a fixed point.
 */
#include "Estate/LP_StaticTexture.h"

#include <cmath>

#include <tinyxml.h>

#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

namespace {

// The shop's landing point, and how near to it a picture hides.
constexpr float kStoreX = 180.0f;
constexpr float kStoreY = 460.0f;
// The square of 80 units, compared with a squared distance to spare the root.
constexpr float kStoreRadiusSquared = 6400.0f;
constexpr float kStoreHideSeconds = 10.0f;

} // namespace

LP_StaticTexture::LP_StaticTexture(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(node, std::move(objectName))
{
    texID = Xml::getStringAttribute(&node, "texID", name);
    project = Xml::getIntAttribute(&node, "project", 1);
    // With "NoTex" the texture stays null: nothing is drawn, and "SetTexture" and "SetProject" are
    // ignored from then on.
    if (texID != "NoTex")
        texture = getSceneTexture("#" + texID);
}

void LP_StaticTexture::Draw()
{
    if (appearing || !texture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    if (mirrored) {
        // Flipping about the origin would throw the picture to the left of x. Moving by its width
        // first brings it back, so it covers the same rectangle mirrored or not.
        Render::device->Translate(math::Vector3(static_cast<float>(texture->getBitmapRect().width), 0.0f, 0.0f));
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
    }
    texture->DrawAtPoint(IPoint());
    Render::device->PopMatrix();
}

void LP_StaticTexture::Update(float dt)
{
    if (appearing)
        UpdateAppearing(dt);
}

void LP_StaticTexture::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        // The step that uses up the delay still ends here; the picture returns on the following
        // Update.
        return;
    }
    appearProgress = 0.0f;
    appearing = false;
    appearDelay = 0.0f;
}

IRect LP_StaticTexture::GetRect()
{
    // Without a picture a 100 by 100 area stands in, so the object still has a rectangle.
    const IRect size = texture ? texture->getBitmapRect() : IRect(0, 0, 100, 100);
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), size.width, size.height);
}

void LP_StaticTexture::AcceptMessage(const Message& message)
{
    if (message.is("SetTexture")) {
        if (!texture)
            return;
        project = message.getIntegerParam();
        texID = message.getData();
        texture = getSceneTexture("#" + texID);
    } else if (message.is("SetProject")) {
        if (!texture)
            return;
        VariableSet variables = message.getVariables();
        project = variables.getInt("arrow");
        mirrored = variables.getBool("mirror");
        texture = getSceneTexture("#" + texID);
    } else if (message.is("SetBuyingFromStore")) {
        const IRect rect = GetRect();
        const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.width) / 2.0f - kStoreX;
        const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.height) / 2.0f - kStoreY;
        // Measured from the rectangle's centre: 100 by 60 at (150, 400) has its centre at (200,
        // 430), 20 and 30 units off, and 1300 is below the limit, so it hides.
        if (cx * cx + cy * cy < kStoreRadiusSquared)
            Reset(true, kStoreHideSeconds);
    }
}

Message LP_StaticTexture::QueryState(const Message& message)
{
    if (message.is("GetProject"))
        return Message(project);
    return Message();
}

void LP_StaticTexture::Reset(bool appear, float pause)
{
    appearing = appear;
    // A pause of zero or less selects the configured buyPause.
    appearDelay = pause > 0.0f ? pause : buyPause;
}

void LP_StaticTexture::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "lpStaticTexture");
    element->SetAttribute("texID", texID);
    element->SetAttribute("project", project);
}
