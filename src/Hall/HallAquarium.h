#pragma once
// The hall's aquarium: a tank with grass swaying on a 5 × 5 grid (the bottom row still, higher rows
// more, the sway fading in over the first second), fish swimming their paths, an optional effect
// (bubbles) between the fish and the front glass. The settings are in the child "AddParameters":
// "texTop", "texGrass", "posTop", "posGrass", "effect" and one "Fish" per fish (AquariumFish.h).
// "trigger2" and a reset with appearance bring in the fish whose story has been shown;
// "triggerSet" shows or hides them at once.
#include <memory>
#include <vector>

#include "Estate/GardenStaticTexture.h"
#include "Hall/AquariumFish.h"
#include "Render/DistortionGrid.h"

class HallAquarium : public GardenStaticTexture
{
public:
    HallAquarium(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    float localTimeScale = 1.0f;
    std::string texTopID;
    Render::Texture* texTop = nullptr;     // the resource manager's
    std::string texGrassID;
    Render::Texture* texGrass = nullptr;   // the resource manager's
    IPoint posTop;
    IPoint posGrass;
    std::string effectName;
    EffectsContainer aquariumEffects;
    Render::DistortionGrid grassGrid {5, 5, true};
    std::vector<std::unique_ptr<AquariumFish>> fish;

private:
    void drawFish();
};
