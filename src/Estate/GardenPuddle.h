#pragma once
// A puddle of the garden: it fills while it rains (after a short random wait, growing from 40 % of
// its size as it fades in), shows rings and bubbles under the drops once it is well filled, dries
// slowly after the rain and glints now and then while it is still half full. A click on its water
// makes a ring; the dog asks it where to stand beside it. The garden makes one per "Puddle" element
// of "Puddles.xml" and empties them all with "ClearPuddle".
#include <set>
#include <string>
#include <vector>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"

class GardenPuddle : public GardenObject
{
public:
    explicit GardenPuddle(std::string name);

    // The picture by id; without one the puddle is inert (nothing drawn, no click).
    void SetTexture(const std::string& id);
    // The ring spots: the "x", "y" of each "Ring" child, offsets from the puddle's position.
    void LoadRings(const rapidxml::xml_node<char>& element);
    // A new look and pace for the next rain; a puddle that is (nearly) dry also waits a moment
    // before it starts to fill.
    void Refill();

    void Draw() override;
    void DrawAppearing() override {}
    void DrawHighlighted(float) override {}
    void DrawOverlay() override {}
    void DrawBlinking() override { Draw(); }
    void Update(float dt) override;
    void UpdateAppearing(float) override {}
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint&) override {}
    IRect GetRect() override;
    // "Reset" empties the puddle at once.
    void AcceptMessage(const Message& message) override;
    // "GetAlpha" and "GetPos"; anything else gets an empty answer.
    Message QueryState(const Message& query) override;
    void Reset(bool, float) override {}
    void WriteXml(TiXmlElement*) override {}

    // Where the dog at dogPos stands beside the puddle ("pos") and the side it comes from ("arrow").
    Message PlaceForDog(const IPoint& dogPos);

    float fill = 0.0f;
    float growRate = 0.1f;
    float mirrorX = 1.0f;
    float scaleY = 1.0f;
    float tilt = 0.0f;
    float ringTimer = 1.0f;
    float starTimer = 1.0f;
    std::vector<IPoint> rings;
    bool wasRaining = false;
    EffectsContainer effects;
    // The effect started last, held by `effects` while it lives.
    ParticleEffect* lastEffect = nullptr;

private:
    void startEffect(const char* effectName, const FPoint& position);
    void ringUnderTheRain(float dt, float intensity);
    void glintAfterTheRain(float dt);
    int width() const;
    int height() const;

    std::set<std::string> unknownEffects;
};
