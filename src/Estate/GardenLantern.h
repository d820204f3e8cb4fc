#pragma once
// A lantern on its post (type "lantern"): the body hangs from a hook and swings like a small
// pendulum when the pointer brushes past the hook, and swings out when its appearance ends. A click
// on the post switches its light ("LanternLight" swinging with the body, "LanternRays" below the
// hook). Pictures: "#Lantern1Down" (the post), "#Lantern1Up" (the body), and from "texAuraID" the
// aura and its "Lamp" glow, which are also the hover targets. Read: "texAuraID" with "posAura",
// "buyPause". The light is not saved.
#include "Estate/HangingLamp.h"

class GardenLantern : public HangingLamp
{
public:
    GardenLantern(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenLantern() override;

    void Draw() override;
    // The post rises from its foot, then the body is revealed from the top.
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // At 0.75 a second; when it ends the lantern swings out.
    void UpdateAppearing(float dt) override;
    void MouseMove(const IPoint& pos) override;
    // Shows the active cursor while hovered; always false.
    bool IsActiveUnderMouse() override;
    // The post's rectangle: a click in it switches the light.
    IRect GetRect() override;
    void WriteXml(TiXmlElement* element) override;

    // The hook in scene units.
    IPoint Hook() const;

    static constexpr float kSwingAfterAppearing = 9.0f;
    static constexpr float kStrokeSoftness = 3.0f;

    // --- Own fields (the aura, the lamp's swing and light: the bases') ----------------------------
    Render::Texture* postTexture = nullptr;   // the resource manager's
    Render::Texture* bodyTexture = nullptr;   // the resource manager's
    Render::Texture* lampTexture = nullptr;   // the resource manager's

private:
    void placeRays();
};
