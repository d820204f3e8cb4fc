#pragma once
// The swing "Moving2" and "MovingWithLight" share: a pendulum about a pivot (motion::Pendulum),
// pushed by horizontal mouse steps while the mouse is on the object, and the enlarged push
// rectangle that counts for hovering and finding.
//
// Settings of the "attributes" element: "TranslationPointX", "TranslationPointY" (the pivot, both
// or neither), "AddV", "ves", "trenie", "reaction" (1 each), "angle_max" (0: no swing) and the push
// rectangle "rect_x", "rect_y", "rect_w", "rect_h" (all four, else the caller's fallback).
#include "SceneObjects/MotionLaws.h"
#include "SceneObjects/MotionSupport.h"
#include "math/FPoint.h"
#include "math/IRect.h"
#include "math/Vector3.h"

class PendulumSwing
{
public:
    PendulumSwing(const motion::Node* attributes, const IRect& fallbackRect, bool damped);

    // The law's step with the mouse's last step.
    void Update(float dt) { law.step(over, mouse.stepX(), settings, dt); }
    // (x offset, y offset, angle) for a child at r from the object's position.
    math::Vector3 childTransform(FPoint r, bool rotate) const;
    bool inRect(const IPoint& p) const { return rect.Contains(p); }

    motion::Pendulum law;
    motion::Pendulum::Settings settings;
    motion::MouseSteps mouse;
    bool over = false;
    IRect rect;
    FPoint pivot;
};
