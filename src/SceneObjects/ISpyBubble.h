#pragma once
// A balloon on a cord (type "Bubble"): it rolls along its track like "Roll", hangs "dy" ÷ 20 (default
// 15) units of 20 below its rest point when the level starts and rises to it, bouncing; moving the
// mouse down over it pulls it down and it springs back (motion::BalloonDrop). It swings about
// "center_x", "center_y" ("rotate_angle", "rotate_time_scale"), more while the mouse is over it.
// Its cord is a soft brown line of 20 segments from "base_x", "base_y" to "cord_x", "cord_y",
// sagging as it hangs, with the picture "cord_tex" hung at the cord point. Once found it ignores
// the mouse, its cord fades ("ShadowDisapp") and shrinks into it while it flies.
#include "SceneObjects/ISpyRoll.h"
#include "SceneObjects/RollingLaws.h"

class ISpyBubble : public ISpyRoll
{
public:
    static constexpr int kCordSegments = 20;

    ISpyBubble(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    bool HitTest(const IPoint& p) override;
    IPoint GetStartPosition() const override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    void AcceptMessage(const Message& message) override;
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;
    IPoint GetPosition() const override;
    void DrawFlyingPicture() override;

    float getDrop() const { return hang.drop; }
    float getDropSpeed() const { return hang.dropSpeed; }
    float getCordFade() const { return cordFade; }
    float getCordFraction() const { return cordFraction; }
    float getSwingAngle() const { return swing.angle; }
    // The ends of the cord's segments (kCordSegments + 1 points), in the object's frame.
    std::vector<FPoint> cordPoints() const;

private:
    // The hanging offset (0, −20 × drop).
    FPoint hanging() const { return FPoint(0.0f, -20.0f * hang.drop); }
    IPoint wholeHanging() const;
    // What is left of the roll and hang offsets while the cord is taken back in flight.
    float keptShare() const { return cordFraction > 0.0f ? 1.0f - cordFraction : 1.0f; }
    void drawCord() const;
    void drawCordPicture() const;

    float bubbleScale = 1.0f;
    motion::BalloonDrop hang;
    bool cordHover = false;
    FPoint cordMouseNow;
    FPoint cordMousePrev;
    float cordFade = 1.0f;
    motion::BalloonSwing swing;
    float rotateTimeScale = 1.0f;
    float rotateAngle = 30.0f;
    float cordFraction = 0.0f;
    Render::Texture* cordTexture = nullptr;
    math::Vector3 cordPoint;
    math::Vector3 swingCenter;
    float maxDrop = 15.0f;
    FPoint cordBase;
};
