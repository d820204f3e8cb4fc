#pragma once
// The house front ("Front"): when bought, its building-stage picture (texID + "Build") grows from
// the ground with a building effect ("effName") rising along it, then the finished front grows over
// it with a white effect ("FrontBuildWhite"); five seconds in all after the pause. A front without
// "effName" never appears. The scene's "SetOn" lights it (texID + "Light", cross-faded in a second
// later) and "SetOff" puts the plain front back at once.
#include "Estate/GardenStaticTexture.h"
#include "GUI/Buttons/SmoothTexture.h"

class GardenFront : public GardenStaticTexture
{
public:
    GardenFront(const rapidxml::xml_node<char>& node, std::string name);

    // The appearance, or the (cross-fading) picture; then the effects. Children are not drawn.
    void Draw() override;
    void DrawAppearing() override;
    // The light's timer, the appearance and the cross-fade; children are not updated and no idle
    // effect starts.
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // "SetOn" and "SetOff"; nothing else, and nothing reaches the base.
    void AcceptMessage(const Message& message) override;
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    Render::Texture* buildTexture = nullptr;      // the resource manager's
    ParticleEffect* whiteEffectRunning = nullptr; // held by `effects` (the build effect is the base's)
    std::string effName;
    IPoint effPos;
    Render::Texture* lightTexture = nullptr;      // the resource manager's
    GUI::SmoothTexture picture;
    float lightTimer = 0.0f;
    bool lightOn = true;

private:
    // Moves a running effect to the height y + lerp(effPos.y, H + 50, t).
    void raiseEffect(ParticleEffect* effect, float t);
};
