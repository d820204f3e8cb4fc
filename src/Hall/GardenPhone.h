#pragma once
// The hall's telephone: a body picture with the handset drawn over it. It rings (1 s of ringing
// and shaking with its "PhoneDzin" sound and "PhoneDialog" effect, then 1 s of silence) from half a
// second after "StartDzin" until "EndDzin" or "StartAppear"; the handset fades away when the butler
// takes it ("StartDisappear") and back when he puts it down ("StartAppear").
#include "GUI/EffectsContainer.h"
#include "Hall/TarnelAppearObject.h"

class ParticleEffect;

class GardenPhone : public TarnelAppearObject
{
public:
    GardenPhone(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    // The ring effects, in screen units.
    void DrawOverlay() override;
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // Handled exactly when the phone is under the mouse.
    bool MouseDown(const IPoint& pos) override;
    // A fixed box around the handset.
    void MouseMove(const IPoint& pos) override;
    void AcceptMessage(const Message& message) override;
    void WriteXml(TiXmlElement* element) override;

    static constexpr float kRingDelay = 0.5f;
    static constexpr float kRingLength = 1.0f;
    static constexpr float kOverlayFadeSpeed = 10.0f;

    EffectsContainer ownEffects;
    EffectsContainer ringEffects;
    Render::Texture* overlay = nullptr;   // the resource manager's
    IPoint overlayOffset {12, 53};
    float overlayAlpha = 1.0f;
    float delay = 0.0f;
    bool disappearing = false;
    bool ringing = false;
    bool ringSounded = false;
    float ringTime = 0.0f;
    ParticleEffect* ringEffect = nullptr;   // held by ringEffects

private:
    void ring(float dt);
    void fadeOverlay(float dt);
    void drawOverlayPicture();
    // Stops the ringing; the ring's state starts over.
    void stopRinging();
};
