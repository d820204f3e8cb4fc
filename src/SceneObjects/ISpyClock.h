#pragma once
// A wall clock (type "Clock") showing the player's local time: its face ("clock", else its own
// picture) with an hour, a minute and a second hand turning about ("tx", "ty") of the picture. The
// hands are the textures "h", "m" and "s" (each starting "addY" below the pivot) when all three are
// given, else thin dark lines of "Radius" (hour 3 and minute 1 shorter), scaled by "scale_strelki"
// and tilted by "angle_y" about the vertical axis; a "center" attribute puts the resource picture
// "center" over the pivot as a cap. The time is read at every hand, so the hands jump once a second.
//
// A missing "tx", "ty", "addY" (or "Radius" for line hands) reads as 0 and is logged once. A found
// clock would never fly to its customer, so a clock is never ordered.
#include "Platform/LocalTime.h"
#include "SceneObjects/ISpyPurchase.h"
#include "math/FPoint.h"

class ISpyClock : public ISpyPurchase
{
public:
    enum Hand
    {
        HourHand = 0,
        MinuteHand = 1,
        SecondHand = 2,
    };

    ISpyClock(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void UpdateFlight(float dt) override { lastDt = dt; }
    bool CanBeOrdered() const override { return false; }

    // Degrees clockwise from 12 o'clock: hour ⌊(H + minute / 60) × 30⌋ with H above 12 reduced by 12,
    // minute and second 6 a step.
    static int handAngle(Hand hand, const Platform::LocalTime& time);
    // The length of a line hand.
    float lineLength(Hand hand) const;
    bool hasLineHands() const { return lineHands; }

private:
    // Refreshes localTime from the platform's local time.
    void GetLocalTime();
    void drawHand(Hand hand);
    void drawTextureHand(Render::Texture* hand);
    void drawLineHand(float length);
    void drawCap();

    FPoint pivot;
    Render::Texture* centerTexture = nullptr;
    float tiltY = 0.0f;
    Render::Texture* hourTexture = nullptr;
    Render::Texture* minuteTexture = nullptr;
    Render::Texture* secondTexture = nullptr;
    Render::Texture* faceTexture = nullptr;
    Platform::LocalTime localTime;
    float addY = 0.0f;
    float handScale = 1.0f;
    bool lineHands = true;
    float radius = 0.0f;
    float lastDt = 0.0f;
};
