/*
 * Helpers shared by the moving scene objects: they read and check attributes and textures, track
 * mouse steps and draw turned or shifted pictures. The require functions log the reason and return
 * false, which leaves the caller to go on without motion. The drawing helpers work on the matrix
 * stack of Render::device, which must exist by then.
 */
#include "SceneObjects/MotionSupport.h"

#include "Core/Util/Log.h"
#include "Levels/ISpyField.h"
#include "Render/DistortionGrid.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "Xml/Attributes.h"
#include "math/Vector3.h"

#include <algorithm>

namespace motion {

int truncated(float value)
{
    constexpr float kLargest = 1000000.0f;
    // NaN is the one value unequal to itself; neither it nor a number beyond int's range may reach
    // the cast.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -kLargest, kLargest));
}

void reportStill(const std::string& objectId, const std::string& type, const std::string& why)
{
    logError("Scene object", "'" + objectId + "' of type " + type + ": " + why + "; it is drawn without motion");
}

bool requireAttributes(const Node* attributes, std::initializer_list<const char*> names, const std::string& objectId,
                       const std::string& type)
{
    // Stops at the first missing name, so one call logs one attribute at most.
    for (const char* name : names)
        if (!sceneattr::has(attributes, name))
        {
            reportStill(objectId, type, std::string("the attribute \"") + name + "\" is missing");
            return false;
        }
    return true;
}

bool requireTexture(const Render::Texture* texture, const char* what, const std::string& objectId,
                    const std::string& type)
{
    if (texture)
        return true;
    reportStill(objectId, type, std::string("no texture for ") + what);
    return false;
}

Render::Texture* partTexture(ISpyField* field, const Node* node)
{
    // A textureId of "fan" looks up "fan_part"; without a field or an id there is no lookup.
    const std::string id = Xml::getStringAttribute(node, "textureId");
    return field && !id.empty() ? field->getTexture(id + "_part") : nullptr;
}

IRect pushRect(const Node* attributes, const IRect& fallback)
{
    // One missing attribute drops all four, so the rectangle never mixes given numbers with the
    // fallback's.
    for (const char* name : {"rect_x", "rect_y", "rect_w", "rect_h"})
        if (!sceneattr::has(attributes, name))
            return fallback;
    return IRect(truncated(sceneattr::number(attributes, "rect_x")), truncated(sceneattr::number(attributes, "rect_y")),
                 truncated(sceneattr::number(attributes, "rect_w")), truncated(sceneattr::number(attributes, "rect_h")));
}

FPoint pointPair(const Node* attributes, const char* nameX, const char* nameY)
{
    // Half a pair is ignored: with only one of the names present the point is (0, 0).
    if (!sceneattr::has(attributes, nameX) || !sceneattr::has(attributes, nameY))
        return FPoint(0.0f, 0.0f);
    return FPoint(sceneattr::number(attributes, nameX), sceneattr::number(attributes, nameY));
}

void MouseSteps::follow(const IPoint& p, bool contact, int axis)
{
    const bool unusable = axis == 0 ? (previous.x <= 0 || current.x <= 0) : (previous.y <= 0 || current.y <= 0);
    // A contact without a usable earlier position begins with a step of 0. From (0, 0) to (300,
    // 200) the mouse would otherwise seem to have moved 300 at once.
    if (contact && unusable)
        previous = current = p;
    previous = current;
    current = p;
}

// Leaves its matrix on the stack: the caller draws and then calls PopMatrix once, or later drawing
// is turned too.
void pushTurnAbout(const FPoint& pivot, float degrees)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // The calls act on a vertex in reverse: it is moved so that the pivot lies at the origin,
    // turned, then moved back, which keeps the pivot in place.
    device.Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees);
    device.Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
}

void layGridOver(Render::DistortionGrid& grid, Render::Texture* texture)
{
    if (!texture)
        return;
    FRect xy;
    // Begins as the whole texture, 0 to 1 both ways, for scaleUVRect to adjust; xy only fills the
    // other parameter.
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    texture->scaleUVRect(xy, uv);
    grid.setRectF(texture->getBitmapRect(), uv);
}

void drawAt(Render::Texture* texture, float x, float y)
{
    if (!texture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // The translation carries the fractions of x and y, which an IPoint would lose.
    device.Translate(math::Vector3(x, y, 0.0f));
    texture->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

} // namespace motion
