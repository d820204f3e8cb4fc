#pragma once
// The game's logo group on the main-menu screen: a panel, the logo with its shadow, an addon
// picture and a flower. The group zooms and fades in, then lives: a bright band sweeps across the
// logo and the addon now and then, a sparkle bursts at a fixed point, and the flower sways about a
// pivot while its picture ripples on a small grid. Read from the "MenuLogo" element of the shop's
// settings; the shop draws it translated to that element's position.
#include "GUI/EffectsContainer.h"
#include "Render/DistortionGrid.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class ParticleEffect;
class TiXmlElement;
namespace Render {
class Texture;
}

class ShopLogo
{
public:
    enum State {
        Running = 0,
        Appearing = 1,
        FadingOut = 2,
        Hidden = 3,
    };

    ShopLogo();

    // A null element leaves the group without pictures (nothing drawn but the sparkle).
    void LoadSettings(const TiXmlElement* menuLogo);
    void Show();
    // Fades out from full at once, whatever the fade had reached.
    void Hide();
    void HideNow();
    bool IsHidden() const { return state == Hidden; }
    void Update(float dt);
    void Draw();

    int GetState() const { return state; }
    float GetShine() const { return shine; }
    bool IsSparkleShown() const { return starShown; }
    // The sparkle started last (the container's handle; null before the first or when the effect
    // is unknown).
    ParticleEffect* GetLastSparkle() const { return lastSparkle; }
    const EffectsContainer& GetEffects() const { return effects; }
    const Render::DistortionGrid& GetFlowerGrid() const { return flowerGrid; }
    float GetFade() const { return state == Running ? 1.0f : time; }

private:
    void ripple();
    void updateShine(float dt);
    void startSparkle();
    void drawRunning();
    void drawFading();
    // Both passes of the flower (shadow, then picture and ripple); withPop adds the zoom of the
    // appearing phase.
    void drawFlower(bool withPop);
    void drawFlowerPicture(bool withPop);

    Render::Texture* panelTexture = nullptr;
    Render::Texture* logoTexture = nullptr;
    Render::Texture* addonTexture = nullptr;
    Render::Texture* shadowTexture = nullptr;
    Render::Texture* flowerTexture = nullptr;
    IPoint logoPos;
    IPoint addonPos;
    IPoint shadowPos;
    IPoint flowerPos;
    IPoint pivot;
    Render::DistortionGrid flowerGrid;

    int state = Hidden;
    float time = 0.0f;
    float phase = 0.0f;
    float flowerAngle = 0.0f;
    float shine = 1.0f;
    float pause = 0.0f;
    bool starShown = false;
    // Without "BlicEffect" the logo shines but never sparkles.
    bool sparkles = false;
    IPoint starPos;
    SplinePath<float> popCurve;
    EffectsContainer effects;
    ParticleEffect* lastSparkle = nullptr;
};
