/*
 * Reads a hanging sign's pictures, push rectangle and pivot once, in the constructor, and
 * afterwards only steps and draws it. Update feeds the last stored mouse point to the swing law,
 * and Draw and TransformChildPoint both take the resulting angle through turn(), so children
 * follow the sign as it is drawn. A sign without "AddV" or without a pivot never steps the law,
 * and then its pictures stay at the starting angle.
 */
#include "SceneObjects/Moving.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/FPoint.h"
#include "math/MathUtils.h"

#include <cmath>

namespace {

// The screen the push is measured on, whatever the window's size.
constexpr int kMouseWidth = 1024;
constexpr int kMouseHeight = 768;

// An empty id ends here as null without asking the field, so only pictures that the settings name
// are looked up.
Render::Texture* optionalTexture(ISpyField* field, const sceneattr::Node* attributes, const char* name)
{
    const std::string id = sceneattr::text(attributes, name);
    return field && !id.empty() ? field->getTexture(id) : nullptr;
}

} // namespace

Moving::Moving(rapidxml::xml_node<char>* node, ISpyField* owner, Render::Texture* picture, const IPoint& objectCentre,
               const std::string& objectId)
    : field(owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    thing = optionalTexture(field, attributes, "ThingResource");
    if (!thing)
        thing = picture;
    still = optionalTexture(field, attributes, "ThingResource1");
    shadow = optionalTexture(field, attributes, "ten");
    // Has to come after thing is chosen, because the picture's bitmap supplies the push
    // rectangle's size when the settings give none.
    readPushArea(attributes, objectCentre, objectId);
    addVGiven = sceneattr::has(attributes, "AddV");
    addV = sceneattr::number(attributes, "AddV", 1.0f);
    if (sceneattr::has(attributes, "xx") && sceneattr::has(attributes, "yy"))
    {
        xx = sceneattr::number(attributes, "xx");
        yy = sceneattr::number(attributes, "yy");
    }
    scale = sceneattr::number(attributes, "Scale", 1.0f);
    reverse = sceneattr::flag(attributes, "rev");
}

void Moving::readPushArea(const rapidxml::xml_node<char>* attributes, const IPoint& objectCentre,
                          const std::string& objectId)
{
    const bool allSix = sceneattr::has(attributes, "CenterX") && sceneattr::has(attributes, "CenterY")
                        && sceneattr::has(attributes, "RectHeight") && sceneattr::has(attributes, "RectWidth")
                        && sceneattr::has(attributes, "TranslationPointX")
                        && sceneattr::has(attributes, "TranslationPointY");
    if (allSix)
    {
        centerX = motion::truncated(sceneattr::number(attributes, "CenterX"));
        centerY = motion::truncated(sceneattr::number(attributes, "CenterY"));
        rectHeight = sceneattr::number(attributes, "RectHeight");
        rectWidth = sceneattr::number(attributes, "RectWidth");
        translationPoint = IPoint(motion::truncated(sceneattr::number(attributes, "TranslationPointX")),
                                  motion::truncated(sceneattr::number(attributes, "TranslationPointY")));
    }
    // Unless all six settings were read, centre and size still hold their initial 0, so these
    // tests cover both a missing push area and one with unusable values.
    if (centerX < 1)
        centerX = objectCentre.x;
    if (centerY < 1)
        centerY = objectCentre.y;
    // One side that is too small replaces both: a width of 200 with a height of 0 becomes the
    // picture's width and height, not 200 by the picture's height. When all six settings were
    // present the pivot is simply read again to the same value.
    if (rectHeight < 1.0f || rectWidth < 1.0f)
    {
        rectHeight = thing ? static_cast<float>(thing->getBitmapRect().height) : 0.0f;
        rectWidth = thing ? static_cast<float>(thing->getBitmapRect().width) : 0.0f;
        hasPivot = motion::requireAttributes(attributes, {"TranslationPointX", "TranslationPointY"}, objectId, "Moving");
        if (hasPivot)
            translationPoint = IPoint(motion::truncated(sceneattr::number(attributes, "TranslationPointX")),
                                      motion::truncated(sceneattr::number(attributes, "TranslationPointY")));
    }
}

// The edges are excluded: a width of 100 about a centre of 300 takes x from 251 to 349. A size of
// 0, as for an object without a picture, contains no point at all.
bool Moving::IsInside(int x, int y) const
{
    return std::fabs(static_cast<float>(centerX - x)) < rectWidth / 2.0f
           && std::fabs(static_cast<float>(centerY - y)) < rectHeight / 2.0f;
}

void Moving::Update(float dt)
{
    if (!swings())
        return;
    // Off the screen the mouse only loses its contact. The law is stepped all the same, so a sign
    // already swinging goes on moving after the pointer has left.
    const bool onScreen = mouse.x >= 0 && mouse.x <= kMouseWidth && mouse.y >= 0 && mouse.y <= kMouseHeight;
    law.step(mouse, onScreen && IsInside(mouse.x, mouse.y), addV, dt);
}

// Drawing at minus translationPoint puts the picture's pivot on the origin of the turned frame,
// and the two translations carry it to (pivotX + xx, pivotY + yy). Passing another pivot therefore
// shifts the picture without changing the point it turns about: with a pivot of (40, 100) the
// shadow turns about (37, 98).
void Moving::drawTurned(Render::Texture* texture, float pivotX, float pivotY) const
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(xx, yy, 0.0f));
    device.Translate(math::Vector3(pivotX, pivotY, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), turn());
    texture->DrawAtPoint(IPoint(-translationPoint.x, -translationPoint.y));
    device.PopMatrix();
}

void Moving::Draw()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // Applies to everything up to the last PopMatrix, including the offset (xx, yy): an xx of 10
    // at a scale of 0.5 moves the sign by 5. The calls below run from back to front: still
    // picture, shadow, sign.
    device.ScaleUniform(scale);
    if (still)
        still->DrawAtPoint(IPoint(0, 0));
    const auto px = static_cast<float>(translationPoint.x);
    const auto py = static_cast<float>(translationPoint.y);
    if (shadow)
        drawTurned(shadow, px - 3.0f, py - 2.0f);
    if (thing)
        drawTurned(thing, px, py);
    device.PopMatrix();
}

math::Vector3 Moving::TransformChildPoint(float x, float y, bool rotate) const
{
    const float a = turn();
    const FPoint pivot(static_cast<float>(translationPoint.x), static_cast<float>(translationPoint.y));
    // With rotate the caller gets the way from the child to the pivot and the angle, to do the
    // turning itself.
    if (rotate)
        return math::Vector3(pivot.x - x, pivot.y - y, a);
    // Without rotate only the shift is wanted, so the unturned arm is taken off again: an arm of
    // (10, 0) turned by 180 degrees becomes (-10, 0) and gives (-20, 0). At angle 0 the shift is
    // 0.
    const FPoint r(x - pivot.x, y - pivot.y);
    const FPoint turned = r.Rotated(a * math::PI / 180.0f);
    return math::Vector3(turned.x - r.x, turned.y - r.y, a);
}
