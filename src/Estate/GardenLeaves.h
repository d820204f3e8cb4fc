#pragma once
// Foliage that sways about a pivot (type "Leaves"), with an optional still picture behind it. A
// click on it, or a bird landing on it or leaving it, makes it shake once for a second; birds sitting
// on it sway with it (PerchHost). A negative "scale" mirrors it about its centre line in place.
// While the scene draws it highlighted the sway winds back to rest.
//
// Read from the element: "texID", "texAuraID" with "posAura", "buyPause", and "AddParameters"
// ("texID2", "scale", "texBack" with "PosBack", "amp", "timeScale", "Dx", "Dy", "PosCenter").
// Without "AddParameters" the leaves are inert: they draw their picture and take no input (logged).
#include "Estate/GardenObject.h"
#include "Estate/PerchHost.h"

class GardenLeaves : public GardenObject, public PerchHost
{
public:
    GardenLeaves(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenLeaves() override;

    void Draw() override;
    // The leaves grow out of their pivot while the back picture fades in over the first third.
    void DrawAppearing() override;
    // Winds the sway back at the next update; the aura glows additively.
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // The shake's clock, the phase (forward, or back while highlighted) and the appearance.
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // Strictly inside the picture: a shake, handled.
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    IRect GetRect() override;
    void WriteXml(TiXmlElement* element) override;

    // A push at `at` of that strength: left of the pivot one way, right of it the other.
    void Shake(const FPoint& at, float strength);

    // --- PerchHost -------------------------------------------------------------------------------
    void PushByBird(const FPoint& at, float strength) override { Shake(at, strength); }
    FPoint GetSwayPivot() override;
    float GetSwayAngle() override { return swayAngle; }

    // The shake angle's limit in degrees, and a shake's length in seconds.
    static constexpr float kShakeAngleLimit = 5.0f;
    static constexpr float kShakeLength = 1.0f;

    // --- Own fields, in their fixed order (texID, texture, aura: the base's) ---------------------
    Render::Texture* backTexture = nullptr;   // the resource manager's
    float scale = 1.0f;
    std::string backTexId;
    IPoint posBack;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float amp = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    bool windBack = false;
    IPoint posCenter;
    float swayX = 0.0f;
    float swayY = 0.0f;
    float swayAngle = 0.0f;
    float shakeX = 0.0f;
    float shakeY = 0.0f;
    float shakeAngle = 0.0f;
    float shakeTime = 0.0f;
    bool shaking = false;
    // No "AddParameters": the picture only, no input.
    bool inert = false;

private:
    void readParameters(const rapidxml::xml_node<char>& parameters);
    // The sway of the phase, with the running shake when withShake.
    void computeSway(bool withShake);
    // Translate to the place, mirrored by scale about the centre line.
    void applyPlacement();
    void drawLeavesPicture();
};
