#pragma once
// The garden gnome (type "Gnome"): a gnome with a shadow and a lamp that swings on its hook like the
// lanterns' bodies. When bought it drops from 600 units above its place and the "Flamingo" splash
// plays where it lands; then the lamp swings out. A click on the lamp switches its light.
// Pictures: "#" + texID (the body), + "Shade", + "Lamp", and from "texAuraID" the aura and its
// "Lamp" glow. Read: "texID", "texAuraID" with "posAura", "buyPause". The light is not saved.
#include "Estate/HangingLamp.h"

class GardenGnome : public HangingLamp
{
public:
    GardenGnome(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenGnome() override;

    void Draw() override;
    // The gnome and its lamp falling, still and without the shadow.
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // When it ends: the landing splash and the lamp swinging out.
    void UpdateAppearing(float dt) override;
    void MouseMove(const IPoint& pos) override;
    // Never: the gnome does not change the cursor while hovered.
    bool IsActiveUnderMouse() override;
    // The lamp's rectangle: a click in it switches the light.
    IRect GetRect() override;
    void WriteXml(TiXmlElement* element) override;

    IPoint Hook() const;

    static constexpr float kSwingAfterAppearing = 7.0f;
    static constexpr float kStrokeSoftness = 7.0f;
    static constexpr float kDropHeight = 600.0f;

    // --- Own fields (texID, the body as texture, aura, the lamp's swing and light: the bases') ------
    Render::Texture* shadeTexture = nullptr;       // the resource manager's
    Render::Texture* lampTexture = nullptr;        // the resource manager's
    Render::Texture* auraLampTexture = nullptr;    // the resource manager's
    EffectsContainer landingEffects;
    ParticleEffect* landing = nullptr;   // held by landingEffects
};
