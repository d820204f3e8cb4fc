#pragma once
// A rain drop of the garden: a streak that falls from above and a little to the right onto one of
// the garden's rain points, splashes there a little before it lands, and falls again at another
// point once its splash has ended. Where the point lies in "RainPoints.xml" decides the splash: the
// last points lie on ground that turns to water or stone as the garden's purchases 2 and 14 are
// bought. The garden makes fifty and shows as many as the rain's intensity asks for.
#include <set>
#include <string>
#include <vector>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"

class GardenRainDrop : public GardenObject
{
public:
    // points: the garden's, shared; it must not be empty while the drop lives.
    GardenRainDrop(std::string name, const std::vector<IPoint>& points);

    void Draw() override;
    void DrawAppearing() override {}
    void DrawHighlighted(float) override {}
    void DrawOverlay() override {}
    void DrawBlinking() override {}
    void Update(float dt) override;
    void UpdateAppearing(float) override {}
    void MouseMove(const IPoint&) override {}
    IRect GetRect() override { return IRect(); }
    void Reset(bool, float) override {}
    void WriteXml(TiXmlElement*) override {}

    // A new fall onto a random point, at a speed that grows with the rain's intensity.
    void Launch();
    // 1 to 4 by the point's place in a list of `count` points (the last 11 are kind 4, the 28
    // before them kind 3, the 8 before those kind 2).
    static int SplashKindOf(int index, int count);
    // The splash of the kind on the garden's current ground.
    static const char* SplashEffectOf(int kind);

    const std::vector<IPoint>& rainPoints;
    FPoint target;
    FPoint start;
    float fallProgress = 0.0f;
    float fallSpeed = 1.0f;
    float streakThickness = 0.1f;
    int splashKind = 1;
    bool landed = false;
    bool splashed = false;
    EffectsContainer effects;
    // The splash of this fall, held by `effects`.
    ParticleEffect* splash = nullptr;

private:
    std::set<std::string> unknownEffects;
};
