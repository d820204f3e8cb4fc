#pragma once
// The decorations of the loading screen, read from "LoadScreen_Objects.xml": plain sprites, sprites
// with a glint sweeping across them, light masks whose brightness wanders along a random curve, and
// particle effects. Each has a bound: greater bounds are drawn first and lie behind.
#include "GUI/EffectsContainer.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <memory>
#include <string>

class ParticleEffect;
class TiXmlElement;
namespace Render {
class Texture;
}

class LSObject
{
public:
    explicit LSObject(float bound) : bound(bound) {}
    virtual ~LSObject() = default;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;

    float bound;
};

class LSSprite : public LSObject
{
public:
    // "bound", "texID", "x", "y".
    explicit LSSprite(const TiXmlElement* element);
    void Update(float) override {}
    void Draw() override;

    Render::Texture* texture = nullptr;
    IPoint position;
};

class LSSpriteWithBlic : public LSSprite
{
public:
    // As a sprite, plus "cycle" and the optional "start" (the initial time).
    explicit LSSpriteWithBlic(const TiXmlElement* element);
    void Update(float dt) override;
    void Draw() override;

    float time = 0.0f;
    float cycle = 0.0f;
};

class LSLightMask : public LSSprite
{
public:
    static constexpr int kMostNodes = 1000;

    // As a sprite, plus "numNodes", "minAlpha", "maxAlpha".
    explicit LSLightMask(const TiXmlElement* element);
    void Update(float dt) override;
    void Draw() override;

    SplinePath<float> curve;
    float time = 0.0f;
    float minAlpha = 0.0f;
    float maxAlpha = 1.0f;
    int numNodes = 2;
    float fade = 0.0f;

private:
    // startValue, then numNodes − 1 random values between the limits.
    void buildCurve(float startValue);
};

class LSSimpleEffect : public LSObject
{
public:
    // "bound", "name", "x", "y".
    explicit LSSimpleEffect(const TiXmlElement* element);
    void Update(float dt) override;
    void Draw() override;

    std::unique_ptr<EffectsContainer> effects;
    std::string name;
    FPoint position;
    bool started = false;
    // The started effect, a handle only: the effect observer owns it (effects->IsAlive checks it).
    ParticleEffect* effect = nullptr;
};

// One object from an "Object" element by its "type" ("Sprite", "SpriteWB", "LightMask", "Effect");
// null, reported, for another type.
LSObject* createLoadScreenObject(const TiXmlElement* element);

// A bright vertical band across the texture (drawn at the origin, its bitmap size), additively:
// strips columns wide, band the band's width factor, phase from 0 (left) on, maxAlpha the band's.
void DrawTextureGlint(Render::Texture* texture, int strips, float band, float phase, int maxAlpha);
// The alpha of a glint edge at t (0 to 1 across the texture).
int glintEdgeAlpha(float band, float phase, float t, int maxAlpha);
