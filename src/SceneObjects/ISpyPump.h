#pragma once
// A pump (type "Pump"): its piston, the picture "<textureId>_part" resting at ("posX", "posY"), is
// lifted by upward mouse strokes in its push rectangle ("rect_x", "rect_y", "rect_w", "rect_h",
// else the piston's own rectangle; it rides up with the piston) and falls back; "AddV" is the
// push's strength, "maxHeight" the top (motion::PumpLift). A resting mouse keeps pushing with its
// last step. A pump without its piston or rest position is logged and shows its body only.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"
#include "SceneObjects/MotionSupport.h"

class ISpyPump : public ISpyPurchase
{
public:
    ISpyPump(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    bool HitTest(const IPoint& p) override;

    const motion::PumpLift& getLift() const { return lift; }
    const IRect& getPushRect() const { return rect; }
    bool hasPiston() const { return part != nullptr; }

private:
    // The push rectangle, carried up with the piston, holds p.
    bool inLiftedRect(const IPoint& p) const;

    Render::Texture* part = nullptr;
    FPoint partPosition;
    float maxHeight = 0.0f;
    motion::PumpLift lift;
    float addV = 1.0f;
    bool over = false;
    motion::MouseSteps mouse;
    IRect rect;
};
