#pragma once
// What the garden's rain drops and puddles ask of the garden they live in: whether it rains, how
// strongly, and the state of a garden purchase (the ground under a drop decides its splash). The
// garden registers itself; without one it never rains and nothing is bought.
class GardenRainLink
{
public:
    virtual ~GardenRainLink() = default;
    virtual bool IsRain() = 0;
    // 0 to 1.
    virtual float GetRainIntensity() = 0;
    virtual int GetPurchaseState(int index) const = 0;
};

// The registered garden, or a dry one.
GardenRainLink& gardenRainLink();
// Null unregisters.
void setGardenRainLink(GardenRainLink* garden);
