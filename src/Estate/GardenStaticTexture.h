#pragma once
// The scene object that shows one picture: most decorations of the garden and the hall and the
// objects of the credits screen derive from it. On top of the base it has the picture, an aura
// picture that is both the hover glow and the pixel-exact mouse target, an idle particle effect that
// runs while the object stands still, a build effect that runs while it appears, the standard
// appearance step and four ways of drawing (normal, appearing, highlighted, blinking). The factory
// kind "staticTexture" makes a plain one.
//
// The kinds that share one of the appearance variants call the helpers at the end.
#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"
#include <set>

class ParticleEffect;

class GardenStaticTexture : public GardenObject
{
public:
    GardenStaticTexture(const rapidxml::xml_node<char>& node, std::string name);
    // A copy (a creature kept by value) starts with no effects of its own; it shares none.
    GardenStaticTexture(const GardenStaticTexture& other);

    ~GardenStaticTexture() override;
    void Draw() override;
    // The picture at `alpha` (which Reset sets to 0).
    void DrawAppearing() override;
    // An additive glow of 0..0.1 of the picture and the aura at 0..0.8 of alphaAura, period 2π/7 s.
    void DrawHighlighted(float time) override;
    // The picture at 0.5 + 0.5·sin(5·time), alone (the editor's selection).
    void DrawBlinking() override;
    // Children, own time, then the idle or build effect and the appearance step.
    void Update(float dt) override;
    // The standard step at buyTimeScale.
    void UpdateAppearing(float dt) override;
    // Hover from the aura's opaque pixels; see GardenStaticTexture.cpp.
    void MouseMove(const IPoint& pos) override;
    // At (x, y) with the picture's drawn size; 150 × 150 without a picture.
    IRect GetRect() override;
    // "SetTexture" (data: a texture id) swaps the picture; everything goes on to the base.
    void AcceptMessage(const Message& message) override;
    // Effects killed and forgotten, then the base reset, then alpha 0.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // --- Shared variants of the appearance -------------------------------------------------------
    // Nothing while the delay runs; then the picture revealed from its bottom edge up to the
    // progress, with a soft edge of 10 units.
    void DrawGrowingUp();
    // The highlight's additive glow of the picture and its aura at the given alphas, in the
    // current transform.
    void DrawGlowAndAura(float glowAlpha, float auraAlpha);
    // The highlight of DrawHighlighted in the current transform, without the trigger test.
    void DrawStandardGlow(float time);
    // The blinking picture of DrawBlinking in the current transform.
    void DrawBlinkingPicture();

    // --- Own fields, in their fixed order -------------------------------------------------------
    bool useAlpha = false;
    float alphaAura = 1.0f;
    float time = 0.0f;
    EffectsContainer effects;
    std::string effect;
    std::string buildEffect;
    IPoint posEffect;
    IPoint posBEffect;
    ParticleEffect* idleEffectRunning = nullptr;    // held by `effects`
    ParticleEffect* buildEffectRunning = nullptr;   // held by `effects`

protected:
    // Starts a named effect of `effects` at (x, y) + offset.
    ParticleEffect* startEffect(const std::string& effectName, const IPoint& offset);
    // The same at a scene position.
    ParticleEffect* startEffectAt(const std::string& effectName, const FPoint& position);
    // Names the effect library refused: an unknown effect starts nothing and is not asked for again.
    std::set<std::string> unknownEffects;
    // World matrix pushed and moved to (x, y).
    void pushPlace();
    void popPlace();
    void drawPicture(Render::Texture* picture, const IPoint& at);
};

// The hover of a picture kind: the children first, then `underMouse` where the aura picture (at the
// object's place + posAura) is opaque, and `activeUnderMouse` as the object's own hover when it is
// an active object, else whether any child is active under the mouse. Nothing without an aura.
void HoverByAura(GardenObject& object, const IPoint& pos);
