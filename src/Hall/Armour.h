#pragma once
// The suit of armour: bought, it appears in its "before" look (a heap of parts); once its story
// entry has been shown it is built before the player's eyes (its build effect plays for tPause
// seconds with nothing else drawn) and then stands in its "after" look.
#include "GUI/EffectsContainer.h"
#include "Hall/TarnelAppearObject.h"

class Armour : public TarnelAppearObject
{
public:
    Armour(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    // Nothing while it is being built; else the aura, then the current look over it.
    void DrawHighlighted(float sceneTime) override;
    void Update(float dt) override;
    // The shared appear clock; at its end the build starts when the story allows it.
    void UpdateAppearing(float dt) override;
    void AcceptMessage(const Message& message) override;
    // Only the purchase's pause (no tPause: that is the build's length); the "before" look.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // The build effect for tPause seconds, then the "after" look; with no time to build (tPause 0
    // or less) the "after" look at once.
    void StartBuild();
    // The picture of the current look; the "before" picture while no "after" one was given.
    Render::Texture* currentLook() const;

    EffectsContainer ownEffects;
    std::string beforeTexID;
    std::string afterTexID;
    Render::Texture* afterTexture = nullptr;   // the resource manager's
    std::string buildEffect;
    IPoint posBEffect;
    float buildCountdown = 0.0f;

private:
    void finishBuild();
};
