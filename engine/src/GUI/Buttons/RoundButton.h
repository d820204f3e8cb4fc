#pragma once
// "RoundButton": a circular, animated button built from several pictures: a core ("ball") that may
// be turned, a second core filled from the bottom by a factor scripts set ("BlendFactor"), a label
// with a shadow that pulses and glows while hovered, shadows that cross-fade when pressed, an
// optional board behind it and particle effects. Only the circle reacts to the mouse: hover, "down"
// and "press" happen inside it; a press in a corner of the rectangle outside the circle is taken
// quietly.
//   <RoundButton name="..." visible="true" active="true">
//     <position x="..." y="..."/> <textOffset x="..." y="..."/> <pressOffset x="..." y="..."/>
//     <ball core="tex" core2="tex" text="tex" shadowText="tex" angle="0" magic="fx" activeMagic="fx"/>
//     <shadow normal="tex"/> <shadow pressed="tex"/>
//     <board tex="tex" x="..." y="..."/>
//   </RoundButton>
// "magic" and "activeMagic" start at construction and are drawn about the centre; the second one's
// alpha follows the hover, so it shows while the mouse is over the button (version-1 effects apply
// that alpha; version-2 systems drawn one by one ignore it).
// Commands: "Active" (integer > 0), "BlendFactor" (integer / 255).
#include "GUI/EffectsContainer.h"
#include "GUI/Widget.h"
#include "math/FPoint.h"

class ParticleEffect;

namespace GUI {

class RoundButton : public Widget
{
public:
    // How one picture is drawn: its image size and the used part of its padded texture.
    struct Quad
    {
        ::Render::Texture* texture = nullptr;
        float width = 0.0f;
        float height = 0.0f;
        float uMax = 1.0f;
        float vMax = 1.0f;
        void set(::Render::Texture* picture);
        // At (x, y); heightPart (0..1) draws the bottom part of the picture only.
        void draw(float x, float y, float heightPart = 1.0f) const;
    };

    RoundButton(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    // The point (parent space) lies in the button's circle.
    bool isInCircle(const IPoint& point) const;
    float getBlendFactor() const { return blendFactor; }
    float getHover() const { return hover; }
    float getPressPhase() const { return pressPhase; }
    FPoint getPressShift() const { return pressShift; }
    int getRadius() const { return radius; }
    // The effects of "magic" and "activeMagic" (handles; null when not given). The second one's
    // alpha follows the hover each time the button is drawn.
    ParticleEffect* getMagicEffect() const { return magicEffect; }
    ParticleEffect* getActiveMagicEffect() const { return activeMagicEffect; }
    const EffectsContainer& getEffects() const { return ownEffects; }
    bool isActive() const { return active; }

private:
    void readBall(const TiXmlElement* ball);
    // Starts the effect named by the attribute at the origin (the centre when drawn).
    ParticleEffect* startEffect(const TiXmlElement* ball, const char* attribute);
    ::Render::Texture* texture(const TiXmlElement* element, const char* attribute) const;
    float labelScale() const;

    Quad shadowNormal, shadowPressed, label, labelShadow, board, core, core2;
    IPoint boardOffset;
    int radius = 0;
    IPoint centre;
    bool active = true;
    float pressPhase = 0.0f;
    FPoint pressShift;
    int pressAlpha = 0;
    float angle = 0.0f;
    bool rotating = false;
    float wobblePhase = 0.0f;
    bool clickAnimation = false;
    EffectsContainer ownEffects;
    ParticleEffect* magicEffect = nullptr;
    ParticleEffect* activeMagicEffect = nullptr;
    float hover = 0.0f;
    float blendFactor = 0.0f;
    IPoint textOffset;
    IPoint pressOffset;
};

} // namespace GUI
