#pragma once
// What the garden wall and the hall's walls share: after its pause the wall is revealed sideways
// (from the left with "FromLeft"="1", else from the right) at `timeScale` per second, its jingle
// ("buy_sound") plays once per appearance, and a particle effect ("nameEff"; "NoEff" for none) runs
// along a path of "Key" points once the scaled progress passes "pauseEff". The settings come from an
// element with these attributes: the garden's settings file or the hall wall's own "AddParameters".
#include "Estate/GardenStaticTexture.h"
#include "math/SplinePath.h"

class RevealedWall : public GardenStaticTexture
{
public:
    void DrawAppearing() override;
    void UpdateAppearing(float dt) override;
    // Pause-taking; a running path effect vanishes at once; the jingle may play again.
    void Reset(bool appear, float pause) override;

    ParticleEffect* pathEffectRunning = nullptr;   // held by `effects`
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    float timeScale = 1.0f;
    float timeScaleEff = 1.2f;
    float pauseEff = 0.0f;
    std::string nameEff = "NoEff";
    std::string buySound;
    bool soundPlayed = true;
    bool fromLeft = false;

    static constexpr const char* kNoEffect = "NoEff";

protected:
    RevealedWall(const rapidxml::xml_node<char>& node, std::string name);
    // Reads the settings element; "timeScale" defaults to 200 units of the picture per second.
    void ReadWallSettings(const rapidxml::xml_node<char>& settings);
    // The reveal of the picture at the progress with the given soft edge, in the current transform.
    void DrawReveal(float edgeWidth);
    // 200 units of the picture per second; one reveal per second without a picture.
    float WidthTimeScale() const;

private:
    void movePathEffect(float scaled);
};
