#pragma once
// The splash pictures before the game loads: up to three full-screen pictures, each fading in from
// black over half a second, shown until 3.5 s after it began, fading out again; then one empty
// fade-in and the sequence ends. A click on a fully shown picture starts its fade-out at once; a
// click during a fade changes nothing. Ending clears the application's splash-running flag, which
// ends the splash phase (see MyApplication::RunSplashes).
//
// The pictures are "splash1.jpg" ... "splash3.jpg" in the branding folder (the global string
// "screenbrandingPath"), with optional "splashN_left.jpg" and "splashN_right.jpg" for the side areas
// of a wide display; without both, the picture's outer tenth is mirrored over the side areas.
#include "GUI/Widget.h"

#include <array>

namespace Render {
class Texture;
}

class SplashesWidget : public GUI::Widget
{
public:
    // The number of splashes ("numOfSplashes"; 0 in screensaver mode); 0 to 3 mean something, a
    // larger count adds black periods after the third picture.
    static int splashCount;
    static constexpr int kFinalFade = 100; // after the last picture: the empty fade-in
    static constexpr int kEnded = 101;
    static constexpr float kShowTime = 3.5f;
    static constexpr float kSideWidth = 208.0f;

    SplashesWidget(const std::string& name, const TiXmlElement* element);
    ~SplashesWidget() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    // "Release": every picture gives its device texture back (the phase is over).
    void AcceptMessage(const Message& message) override;

    int currentSplash() const { return current; }
    bool isFading() const { return fading; }
    bool isFadingIn() const { return fadingIn; }
    bool isFadingOut() const { return fadingOut; }
    float getFadeProgress() const { return fadeProgress; }
    // The overlay's black alpha now: 0 when no fade runs.
    int overlayAlpha() const;

private:
    static Render::Texture* loadPicture(const std::string& path, bool logMissing);
    void logShown() const;
    void drawSides(Render::Texture* picture);
    void drawOverlay();

    std::array<Render::Texture*, 3> pictures {};
    // For each splash its right, then its left picture.
    std::array<Render::Texture*, 6> sidePictures {};
    int current = 0;
    float displayTime = 0.0f;
    float fadeProgress = 0.0f;
    bool fading = true;
    bool fadingOut = false;
    bool fadingIn = true;
};
