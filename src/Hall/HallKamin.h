#pragma once
// The fireplace: the butler and the scripts light its fire ("StartKaminFire", for a time or until
// stopped) and put it out ("StopKaminFire" lets it die down, "KillKaminFire" ends it at once). The
// crackle "fireplace" follows the fire: faded in over 0.7 s while a fire burns, out over 0.2 s
// once none does. Bought, it grows up from the floor with its build effect.
#include "Estate/GardenStaticTexture.h"

class HallKamin : public GardenStaticTexture
{
public:
    HallKamin(const rapidxml::xml_node<char>& node, std::string name);
    // The crackle stops with the fireplace.
    ~HallKamin() override;

    // Grows up from the bottom.
    void DrawAppearing() override;
    // Children, time, the build effect while appearing, the fire's time and the crackle; the fire
    // burns only when lit.
    void Update(float dt) override;
    // The fire messages, then everything goes on to the base.
    void AcceptMessage(const Message& message) override;
    // "IsOn": "Yes" while a fire burns, else "No".
    Message QueryState(const Message& message) override;
    // The base reset (every effect killed); the fire is forgotten.
    void Reset(bool appear, float pause) override;

    bool IsBurning();

    static constexpr float kFadeIn = 0.7f;
    static constexpr float kFadeOut = 0.2f;

    int soundHandle = -1;
    // Seconds the fire still burns; 0: until it is put out.
    float fireTime = 0.0f;

private:
    void light(const Message& message, bool fast);
    // The fire stops emitting and dies down (finish) or vanishes at once (kill).
    void putOut(bool atOnce);
    // Starts or fades the crackle to follow the fire.
    void followFireWithSound();
};
