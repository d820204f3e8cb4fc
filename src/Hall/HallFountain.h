#pragma once
// The hall's indoor fountain: a basin picture ("texBack") with an optional water picture
// ("texWater") over it. Bought, the basin rises from the floor over the first three quarters of its
// appearance and the water fades in and settles by 3 units over the last. Its idle effect plays the
// plain effect while its story trigger is pending and the effect's "_light" variant once "trigger2"
// has released it. A click on the water (four probes around the pointer, 5 units away, all opaque)
// splashes: the sample "ClickOnWater".
//
// The element must have "AddParameters" with "texBack" and the children "posWater" and "posBack";
// without its water pictures the fountain is an inert object (reported).
#include <set>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"

class ParticleEffect;

class HallFountain : public GardenObject
{
public:
    HallFountain(const rapidxml::xml_node<char>& node, std::string name);
    ~HallFountain() override;

    // Basin and water; then the effects, also while appearing.
    void Draw() override;
    // The rising basin, then the water sliding in.
    void DrawAppearing() override;
    // Additive glow of basin and water, and the aura.
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // Time, the build effect while appearing, else the idle effect. No children.
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // A click on the water splashes (handled); nothing while appearing or not under the mouse.
    bool MouseDown(const IPoint& pos) override;
    // Hover from the aura's opaque pixels.
    void MouseMove(const IPoint& pos) override;
    // At (x, y) with the basin's size.
    IRect GetRect() override;
    // "trigger2" lights the fountain once its history has been shown; the rest goes to the base.
    void AcceptMessage(const Message& message) override;
    void WriteXml(TiXmlElement* element) override;

    // The idle effect: the plain one while the trigger is pending, else its "_light" variant.
    void StartIdleEffect();

    // The vertical offset from which the water settles into place.
    static constexpr float kWaterDrop = -3.0f;

    // --- Own fields, in their fixed order ------------------------------------------------------------
    std::string texBack;
    Render::Texture* back = nullptr;    // the resource manager's
    std::string texWater;
    Render::Texture* water = nullptr;   // the resource manager's
    IPoint posBack;
    IPoint posWater;
    std::string effect;
    IPoint posEffect;
    std::string buildEffect;
    IPoint posBEffect;
    EffectsContainer effects;
    ParticleEffect* idleEffectRunning = nullptr;    // held by `effects`
    ParticleEffect* buildEffectRunning = nullptr;   // held by `effects`
    float time = 0.0f;

private:
    ParticleEffect* startFountainEffect(const std::string& effectName, const IPoint& offset);
    void drawPictures(float waterLift);
    // Names the effect library refused: asked for once.
    std::set<std::string> unknownEffects;
};
