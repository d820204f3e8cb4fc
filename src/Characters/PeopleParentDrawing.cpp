// The character as a scene object on screen: the frame of its two draw passes (alpha, place,
// effects), its rectangle and its save. What the body, the bubble and the cloud look like is drawn
// by the operations these call.
#include "Characters/PeopleParent.h"

#include <tinyxml.h>

#include "Characters/Coordinates.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Vector3.h"

namespace {

// Below full opacity the whole pass is drawn through the alpha.
class AlphaScope
{
public:
    explicit AlphaScope(float alpha) : active(alpha < 1.0f)
    {
        if (active)
            Render::BeginAlpha(alpha);
    }
    ~AlphaScope()
    {
        if (active)
            Render::EndAlpha();
    }
    AlphaScope(const AlphaScope&) = delete;
    AlphaScope& operator=(const AlphaScope&) = delete;

private:
    bool active;
};

// The body is drawn from this corner relative to the position; nothing of it at y 700 or above.
const math::Vector3 kBodyCorner(-76.0f, -55.0f, 0.0f);
constexpr float kBodyLimitY = 700.0f;

} // namespace

void PeopleParent::Draw()
{
    const AlphaScope fade(alpha);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    backEffects.Draw();
    Render::device->Translate(kBodyCorner);
    if (y < kBodyLimitY) {
        // During a walk-kind action that is not walking (yet) no body is drawn.
        if (walking)
            DrawWalking();
        else if (moveMode == 0 || moveMode == 1)
            DrawStayAnimation();
        frontEffects.Draw();
    }
    Render::device->PopMatrix();
}

void PeopleParent::DrawOverlay()
{
    const AlphaScope fade(alpha);
    overlayEffects.Draw();
    DrawBubble();
    DrawDreamCloud();
}

IRect PeopleParent::GetRect() { return IRect(truncatedCoordinate(x), truncatedCoordinate(y), 100, 100); }

bool PeopleParent::HitTest(const IPoint& pos) { return GetRect().Contains(pos); }

void PeopleParent::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "littlePeople");
}
