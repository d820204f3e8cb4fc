#pragma once
// The garden swing (type "Swing"): a seat on a circular arc below a pivot and two rope pictures,
// behind and in front, turning about their own pivots by the swing's angle. It is a damped
// pendulum: the pointer passing sideways just below the pivot pushes it, it swings out when its
// appearance ends, and a script can drive its angle along a curve ("SetAngle" with "time" in 0..1)
// and let it go again ("Swing").
//
// Pictures: "#" + texID (the seat), + "Up" (front ropes), + "BackUp" (back ropes). Read from the
// element: "texID", "texAuraID" with "posAura", "buyPause", and "AddParameters" ("Radius",
// "PosCenter", "PosCenterBack", "PosUp", "PosBackUp", and "SplineKey" elements with "Key"). Without
// "AddParameters" or without any key the swing is inert: it draws its pictures at rest and takes no
// input or message (logged). A negative "Radius" is taken by its size (logged).
#include "Estate/GardenObject.h"
#include "math/SplinePath.h"

class GardenSwing : public GardenObject
{
public:
    GardenSwing(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenSwing() override;

    void Draw() override;
    // The ropes come down from the top during the first half, the seat from the left after.
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    // The seat alone, blinking (the design preview).
    void DrawBlinking() override;
    // The pendulum's step of at most 0.3 s, the seat's place on the arc and the appearance.
    void Update(float dt) override;
    // At its end the swing starts swinging by itself.
    void UpdateAppearing(float dt) override;
    // Never handled.
    bool MouseDown(const IPoint& pos) override;
    // A sideways stroke just below the pivot pushes a gently swinging swing; hover from the aura.
    void MouseMove(const IPoint& pos) override;
    IRect GetRect() override;
    // "SetAngle" and "Swing"; nothing goes on to the base.
    void AcceptMessage(const Message& message) override;
    // Takes a pause (-1000: the configured buyPause).
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // The pivot of the front ropes in scene units: posUp − posCenter.
    IPoint Pivot() const;

    static constexpr float kLongestStep = 0.3f;
    // The push "Swing" lets the swing go with, and the one it starts with after appearing.
    static constexpr float kReleaseVelocity = -2.0f;
    static constexpr float kVelocityAfterAppearing = 3.0f;

    // --- Own fields, in their fixed order (texID, the seat as texture, aura: the base's) ---------
    Render::Texture* upTexture = nullptr;       // the resource manager's
    Render::Texture* backUpTexture = nullptr;   // the resource manager's
    IPoint lastMouse;
    IPoint posUp;
    IPoint posBackUp;
    IPoint posCenter;
    IPoint posCenterBack;
    SplinePath<float> angleCurve;
    float angle = 0.0f;
    float velocity = 0.0f;
    float radius = 0.0f;
    float seatOffsetX = 0.0f;
    float seatOffsetY = 0.0f;
    bool driven = false;
    float time = 0.0f;
    bool inert = false;

private:
    void readParameters(const rapidxml::xml_node<char>& parameters);
    void strokeByPointer(const IPoint& pos);
    void drawRopes(Render::Texture* ropes, const IPoint& pos, const IPoint& center, float turn);
};
