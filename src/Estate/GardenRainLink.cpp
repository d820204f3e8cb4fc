/*
 * Holds one non-owning pointer to the current garden and answers with a single shared dry garden
 * while it is null, so callers get a usable reference either way.
 */
#include "Estate/GardenRainLink.h"

namespace {

class DryGarden : public GardenRainLink
{
public:
    bool IsRain() override { return false; }
    float GetRainIntensity() override { return 0.0f; }
    int GetPurchaseState(int) const override { return 0; }
};

// Main thread only, as the garden.
GardenRainLink* registeredRainGarden = nullptr;

} // namespace

GardenRainLink& gardenRainLink()
{
    static DryGarden dry;
    return registeredRainGarden ? *registeredRainGarden : dry;
}

void setGardenRainLink(GardenRainLink* garden) { registeredRainGarden = garden; }
