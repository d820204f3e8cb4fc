#pragma once
// The bird cage: a hanging cage that swings on a damped spring. It sways when its appearance ends,
// when the pointer brushes sideways just below its hanging point, and when a bird lands in it or
// leaves it; birds inside are drawn turning with it (PerchHost). It is drawn in three layers: the
// fixed hook ("#" + name + "Up"), a shadow that swings a quarter as much and breathes a little in
// size ("#" + name + "Shade"), and the body (the picture "texID") turning about its hanging point.
// The bars in front of the birds are a separate object, GardenCageFront, sorted on its own.
//
// Anchor points come from the element's "AddParameters" ("PosCenter", "PosCenterShade", "PosCage",
// "PosShade", "PosAura"). The hall's cage is built without them (all anchors stay at 0).
#include "Estate/GardenStaticTexture.h"
#include "Estate/PerchHost.h"

class GardenCage : public GardenStaticTexture, public PerchHost
{
public:
    // The garden's cage: the anchors from "AddParameters" (a missing one reads (0, 0), logged).
    GardenCage(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    // The hook revealed from its top-left corner; the shadow and the body wait.
    void DrawAppearing() override;
    // Only for a time of 0 or less (the front passes the scene's time negated): the top picture
    // and the swinging aura, additively.
    void DrawHighlighted(float time) override;
    // The hook and the body at half alpha (the blinking phase never moves).
    void DrawBlinking() override;
    // The spring step; a frame counts 0.3 s at most. No idle or build effect, no children.
    void Update(float dt) override;
    // Delay, then growth at 0.75 per second; when it ends the cage starts swinging.
    void UpdateAppearing(float dt) override;
    // Never handles a press.
    bool MouseDown(const IPoint& pos) override;
    // A sideways stroke below the hanging point pushes the cage; hover from the top picture or the
    // aura (never without "texAuraID").
    void MouseMove(const IPoint& pos) override;
    // At (x, y) with the body picture's size.
    IRect GetRect() override;
    // The picture's attributes, then "AddParameters" with the five anchors.
    void WriteXml(TiXmlElement* element) override;

    // A push from `point`: left of the hanging point one way, right of it the other.
    void Swing(const IPoint& point);
    // The body's origin in scene units; the hanging point is GetPivot() + posCenter.
    IPoint GetPivot() const;

    // --- PerchHost ---------------------------------------------------------------------------------
    void PushByBird(const FPoint& at, float strength) override;
    FPoint GetSwayPivot() override;
    float GetSwayAngle() override { return swingAngle; }

    static constexpr float kLongestStep = 0.3f;
    static constexpr float kGrowthSpeed = 0.75f;
    // The push the cage gets as its appearance ends.
    static constexpr float kSwingAfterAppearing = 3.0f;
    // How far the front sorts in front of its cage.
    static constexpr float kFrontDepthOffset = 150.0f;

    // --- Own fields, in their fixed order ------------------------------------------------------------
    Render::Texture* up = nullptr;      // the resource manager's
    Render::Texture* shade = nullptr;   // the resource manager's
    Render::Texture* top = nullptr;     // the resource manager's; only with "texAuraID"
    IPoint topPos;
    IPoint lastMouse {-1, -1};
    IPoint posShade;
    IPoint posCage;
    IPoint posCenter;
    IPoint posCenterShade;
    float swingAngle = 0.0f;
    float swingVelocity = 0.0f;
    // The blinking's phase: never advanced, so the cage blinks at a constant half alpha.
    float blinkTime = 0.0f;

protected:
    // The hall's cage: the picture's attributes only, no hook, shadow or top pictures.
    struct PictureOnly
    {
    };
    GardenCage(const rapidxml::xml_node<char>& node, std::string name, PictureOnly);

    // The body's width, 0 without a picture.
    int bodyWidth() const;

private:
    void readAnchors(const rapidxml::xml_node<char>& node);
    void strokeByPointer(const IPoint& pos);
    bool hoverAt(const IPoint& pos) const;
    void drawBodyTurned(Render::Texture* picture);
};
