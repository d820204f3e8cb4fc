/*
 * Draws a stand with a textured sphere over it that the mouse can spin. The constructor loads the
 * map and builds the sphere's points once; after that MouseMove only stores the mouse position,
 * Update passes it to the spin, and DrawPicture applies the resulting angle through the matrix. A
 * null map is the sign for "no sphere" throughout, so any failure while loading leaves just the
 * stand.
 */
#include "SceneObjects/ISpyGlobus.h"

#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"

#include <cmath>

ISpyGlobus::ISpyGlobus(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    if (!motion::requireAttributes(attributes, {"mapTexture", "angleX", "angleZ", "shift_x", "shift_y", "scale"},
                                   objectId, "Globus"))
        return;
    const std::string maskId = sceneattr::text(attributes, "maska");
    if (field && !maskId.empty())
        mask = field->getTexture(maskId);
    map = field ? field->getTexture(sceneattr::text(attributes, "mapTexture")) : nullptr;
    if (!motion::requireTexture(map, "\"mapTexture\"", objectId, "Globus"))
        return;
    shift = FPoint(sceneattr::number(attributes, "shift_x"), sceneattr::number(attributes, "shift_y"));
    scale = sceneattr::number(attributes, "scale", 1.0f);
    angleX = sceneattr::number(attributes, "angleX");
    angleY = sceneattr::number(attributes, "angleY");
    angleZ = sceneattr::number(attributes, "angleZ");
    colourGiven = sceneattr::has(attributes, "color");
    colour = Color(colourGiven ? sceneattr::text(attributes, "color") : std::string("#FFFFFF"));
    buildSphere();
}

void ISpyGlobus::buildSphere()
{
    // A scale of 0 would give an endless radius; such a globe keeps its stand only.
    radius = scale != 0.0f ? static_cast<float>(map->getBitmapRect().height / 2) / scale : 0.0f;
    // A negative scale gives a negative radius and ends here as well. For a good one, a map 256
    // high at scale 2 gives 128 / 2 = 64.
    if (!std::isfinite(radius) || radius <= 0.0f)
    {
        motion::reportStill(objectId, "Globus", "its radius is not positive");
        map = nullptr;
        return;
    }
    // One more ring and column than there are quads: both poles need a ring, and the last column
    // repeats the first so that the map can run to its right edge at the seam.
    sphere.resize((kRings + 1) * (kColumns + 1));
    for (int j = 0; j <= kRings; ++j)
    {
        const float theta = static_cast<float>(j) * math::PI / static_cast<float>(kRings);
        const float y = radius * std::cos(theta);
        // At the south pole the rounded sine can fall just below zero; the absolute value keeps
        // the ring's radius from turning negative.
        const float rho = std::fabs(radius * std::sin(theta));
        for (int i = 0; i <= kColumns; ++i)
        {
            // 32 is half of kColumns, so 64 steps make exactly one full turn; the two have to
            // change together.
            const float phi = static_cast<float>(i) * math::PI / 32.0f;
            sphere[static_cast<std::size_t>(j * (kColumns + 1) + i)] =
                math::Vector3(rho * std::sin(phi), y, rho * std::cos(phi));
        }
    }
}

bool ISpyGlobus::isOverGlobe(const IPoint& p) const
{
    // The point is taken relative to the sphere's centre and compared by squares, which spares a
    // root. With position 100 and shift 50, a mouse x of 200 gives 50.
    const float qx = static_cast<float>(p.x - position.x) - shift.x;
    const float qy = static_cast<float>(p.y - position.y) - shift.y;
    return qx * qx + qy * qy <= radius * radius;
}

void ISpyGlobus::Update(float dt)
{
    ISpyPurchase::Update(dt);
    // The spin is stepped once a frame with the latest position, so several mouse moves within one
    // frame count as a single stroke.
    if (map)
        spin.step(mouse, isOverGlobe(mouse), dt);
}

void ISpyGlobus::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    mouse = p;
}

void ISpyGlobus::DrawPicture()
{
    ISpyItem::DrawPicture();
    if (!map)
        return;
    if (colourGiven)
        Render::BeginColor(colour);
    // The tint is on the colour stack only around the sphere: the stand before it and the mask
    // after it keep their own colours.
    drawSphere();
    if (colourGiven)
        Render::EndColor();
    if (mask)
        mask->DrawAtPoint(IPoint(0, 0));
}

void ISpyGlobus::drawSphere()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(shift.x, shift.y, 0.0f));
    // Read from the last turn back: the sphere spins about its own axis first, then gets its
    // tilts, and the half turn about x finally flips it top to bottom. Spinning last in code keeps
    // the axis itself still.
    device.Rotate(math::Vector3(1.0f, 0.0f, 0.0f), 180.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angleZ);
    device.Rotate(math::Vector3(1.0f, 0.0f, 0.0f), angleX);
    device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), spin.angle);
    device.EnableDepth(true);
    map->Bind();
    // The used part of a padded map.
    FRect xy;
    FRect used(0.0f, 1.0f, 0.0f, 1.0f);
    map->scaleUVRect(xy, used);
    // Steps cover only the used part: if the map fills 0.75 of its texture's width, each column
    // takes 0.75 / 64.
    const float du = used.xEnd / static_cast<float>(kColumns);
    const float dv = used.yEnd / static_cast<float>(kRings);
    for (int j = 0; j < kRings; ++j)
        for (int i = 0; i < kColumns; ++i)
        {
            const auto u = static_cast<float>(i);
            const auto v = static_cast<float>(j);
            Render::DrawQuad(vertex(j, i), vertex(j, i + 1), vertex(j + 1, i), vertex(j + 1, i + 1), u * du,
                             (u + 1.0f) * du, v * dv, (v + 1.0f) * dv);
        }
    // Depth testing is on for the sphere alone, and has to be off again before the flat mask is
    // drawn.
    device.EnableDepth(false);
    device.PopMatrix();
}
