#pragma once
// A hall purchase that arrives on stage when bought: instead of simply showing up it plays the
// staged appearance named after it in "AppearObject_Settings.xml" (layers that fade in or are
// revealed, move and grow, with effects), starting its buy jingle as the layers begin. When the
// appearance ends the object shows its ordinary look. The hall starts an appearance with
// Reset(true, ...) when the purchase is bought.
//
// The kinds (Furniture, Dog_Miska, GardenPhone, Armour) each own the effect container that the
// "out" layers put their effects in, so those effects go on after the appearance has ended.
#include <deque>
#include <string>

#include "Estate/GardenObject.h"
#include "Hall/AppearLayer.h"
#include "math/Vector3.h"

class EffectsContainer;

class TarnelAppearObject : public GardenObject
{
public:
    // outerEffects: the kind's own container (not yet constructed: only its address is kept).
    TarnelAppearObject(const rapidxml::xml_node<char>& node, EffectsContainer* outerEffects, std::string name);

    // The object's entry of the settings file becomes its layers; no file or no entry leaves it
    // without layers (reported once per object name).
    void LoadAppearSettings();
    // The same from an already parsed settings document's root (tests, the fuzz target).
    void LoadAppearSettings(const rapidxml::xml_node<char>& root);

    void Draw() override;
    // The layers in the appear centre's transform; an object without layers shows its picture.
    void DrawAppearing() override;
    // The aura, glowing with alphaAura.
    void DrawHighlighted(float sceneTime) override;
    void DrawBlinking() override;
    void Update(float dt) override;
    // The jingle on the first call after a Reset, then the layers.
    void UpdateAppearing(float dt) override;
    void MouseMove(const IPoint& pos) override;
    IRect GetRect() override;
    // "trigger2", "triggerSet" and the developer's "KeyPress"; children are not asked.
    void AcceptMessage(const Message& message) override;
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // The file of the staged appearances.
    static constexpr const char* kSettingsFile = "AppearObject_Settings.xml";

    bool jinglePlayed = true;
    std::string buySound;
    math::Vector3 appearCentre;
    std::deque<AppearLayer> layers;
    EffectsContainer* outerEffects = nullptr;
    float alphaAura = 1.0f;
    float time = 0.0f;
    // The settings file held an entry for this object.
    bool hasAppearEntry = false;

protected:
    // The appear clock the kinds share: the purchase's pause (nothing drawn), then the progress at
    // buyTimeScale with the layers; the appearance ends once the progress is past 1. True on the
    // frame it ends.
    bool StepAppearClock(float dt);
    // The layers, but nothing while the purchase's pause runs.
    void DrawAppearingAfterPause();
    void restartLayers();
    // The trigger's story entry has not been shown yet (an object without trigger has none pending).
    bool storyPending() const;
    // The aura at `factor` of its pulsing glow, additive, in the object's place.
    void drawAura(float sceneTime, float factor);
    void pushPlace();
    void popPlace();
    // "KeyPress" with Shift held in developer mode: the arrows move the appear centre by one unit.
    void nudgeAppearCentre(const Message& message);
    // The hover test against a picture at an offset from the object.
    bool pictureUnderMouse(Render::Texture* picture, const IPoint& offset, const IPoint& pos);
    // The trigger state the story gives: pending while the entry has not been shown.
    void reevaluateTrigger();
};
