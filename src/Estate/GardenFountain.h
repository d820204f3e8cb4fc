#pragma once
// The garden fountain ("Fountain"): seven pictures (shade, back, back water, statue, water, top
// water, bottom) from its "Fountains" entry in "GardenControls.xml", chosen by its texture id, with
// an idle effect that always runs, a "ClickOnWater" splash where the water is clicked, and a
// four-second build when bought: bottom and back revealed from the left with "BuildFontanBottom"
// along them, the statue upwards with "BuildFontanStatue" climbing, the shade, the top water
// downwards as the idle effect starts, and last the water fading in and sliding into place.
//
// Without its entry (or with a picture of the entry missing) the fountain is inert: it draws and
// takes nothing, and that is logged once.
#include <set>
#include <string>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"

class ParticleEffect;

class GardenFountain : public GardenObject
{
public:
    GardenFountain(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenFountain() override;

    void Draw() override;
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // Time counts from the end of the appearance.
    void Update(float dt) override;
    // Four seconds of build after the delay, whatever the buy time scale.
    void UpdateAppearing(float dt) override;
    // A click on the water (four probes 5 units around it) or else on the back water splashes.
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    // At (x, y) with the statue's size.
    IRect GetRect() override;
    // The idle effect stops; an appearance restarts it.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // All required pictures were found: the fountain draws and takes clicks.
    bool IsReady() const { return ready; }

    // --- Own fields (texID, the aura and its offset are the base's) ---------------------------------
    Render::Texture* backTexture = nullptr;       // the resource manager's, as all pictures
    Render::Texture* waterTexture = nullptr;      // optional
    Render::Texture* backWaterTexture = nullptr;
    Render::Texture* topWaterTexture = nullptr;
    Render::Texture* statueTexture = nullptr;
    Render::Texture* bottomTexture = nullptr;
    Render::Texture* shadeTexture = nullptr;
    IPoint posTopWater;
    IPoint posStatue;
    IPoint posWater;
    IPoint posBack;
    IPoint posShade;
    float time = 0.0f;
    float waterHeight = 0.0f;
    EffectsContainer effects;
    ParticleEffect* idleEffect = nullptr;         // held by `effects`, as the others
    std::string effName;
    IPoint effPos;
    ParticleEffect* bottomBuildEffect = nullptr;
    ParticleEffect* statueBuildEffect = nullptr;
    ParticleEffect* splashEffect = nullptr;

private:
    bool readControls();
    void startIdleEffect();
    void pushPlace() const;
    // The non-shade pictures at their places, as drawn when idle.
    void drawBody();
    // A water picture fading in from `from` over `fadeSpan` of k and settling over `slideSpan`.
    void drawSettlingWater(Render::Texture* picture, float k, float from, float fadeSpan, float slideSpan);
    void drawBuildingBack(float k);
    void drawBuildingStatue(float k);
    void drawBuildingTopWater(float k);

    bool ready = false;
    std::set<std::string> unknownEffects;
};
