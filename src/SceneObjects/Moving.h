#pragma once
// The swing of a hanging sign (type "Moving"): horizontal mouse steps inside its push rectangle
// push it about its pivot, friction and a spring bring it back (motion::PushSpring). It draws a
// still second picture, a shadow that turns with the sign 3 units left and 2 below it, and the sign
// itself, all scaled by "Scale". ISpyMovingPurchase owns one and forwards to it.
//
// Settings of the "attributes" element: "ThingResource" (the sign; the object's picture when absent
// or unknown), "ThingResource1" (the still picture), "ten" (the shadow), "rev" (turns the other
// way, for exactly "true"), "AddV" (push strength, 1; without it the sign never swings), "xx", "yy"
// (drawing offset, both or neither), "Scale"; the push rectangle "CenterX", "CenterY", "RectWidth",
// "RectHeight" and the pivot "TranslationPointX", "TranslationPointY" are read only when all six
// are given. A centre below 1 is the object's centre, a size below 1 the picture's size, and then
// the pivot is read on its own: a sign without it is logged and hangs still.
#include "SceneObjects/MotionLaws.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <rapidxml.hpp>

#include <string>

class ISpyField;

namespace Render {
class Texture;
}

class Moving
{
public:
    // The sign of the object objectId: its picture and centre are the fallbacks of its settings.
    Moving(rapidxml::xml_node<char>* node, ISpyField* field, Render::Texture* picture, const IPoint& objectCentre,
           const std::string& objectId);

    // Inside the push rectangle (x, y in field coordinates).
    bool IsInside(int x, int y) const;
    void Draw();
    // The swing law, for a sign that has "AddV" and its pivot.
    void Update(float dt);
    bool IsSwinging() const { return law.isSwinging(); }
    void SetMousePoint(const IPoint& p) { mouse = p; }
    // (x offset, y offset, angle) of a child at (x, y) relative to the sign's position: turned about
    // the pivot with rotate, else the point's displacement by the swing.
    math::Vector3 TransformChildPoint(float x, float y, bool rotate) const;

    bool swings() const { return addVGiven && hasPivot; }
    float getAngle() const { return law.angle; }
    float getVelocity() const { return law.velocity; }
    // The turn as drawn: negated with "rev".
    float turn() const { return reverse ? -law.angle : law.angle; }
    IPoint getCenter() const { return IPoint(centerX, centerY); }
    float getRectWidth() const { return rectWidth; }
    float getRectHeight() const { return rectHeight; }
    const IPoint& getTranslationPoint() const { return translationPoint; }
    Render::Texture* getThing() const { return thing; }
    Render::Texture* getShadow() const { return shadow; }

private:
    void readPushArea(const rapidxml::xml_node<char>* attributes, const IPoint& objectCentre,
                      const std::string& objectId);
    // The texture turned with the sign about (pivotX, pivotY) after the drawing offset, drawn at
    // minus the pivot.
    void drawTurned(Render::Texture* texture, float pivotX, float pivotY) const;

    IPoint mouse {0, 0};
    Render::Texture* thing = nullptr;
    Render::Texture* still = nullptr;
    int centerX = 0;
    int centerY = 0;
    motion::PushSpring law;
    float rectHeight = 0.0f;
    float rectWidth = 0.0f;
    IPoint translationPoint {0, 0};
    bool hasPivot = true;
    float addV = 1.0f;
    bool addVGiven = false;
    float xx = 0.0f;
    float yy = 0.0f;
    float scale = 1.0f;
    Render::Texture* shadow = nullptr;
    bool reverse = false;
    ISpyField* field = nullptr;
};
