#pragma once
// The values every tutorial shares, read from "Tutorial_Settings.xml" by each tutorial as it is
// constructed: the four animation curves (evaluated at t in [0, 1]), the default timers of a step,
// the skip panel's place and the pictures of the speech window, the click hint, the arrows and the
// skip panel.
#include "math/SplinePath.h"

#include <string>

namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

class TutorialSettings
{
public:
    static constexpr const char* kFileName = "Tutorial_Settings.xml";

    // The one set of values of the program.
    static TutorialSettings& get();

    // Reads the curves, the timers (a timer the file lacks keeps its current value), the skip panel's
    // place (400 when the file gives none, or none that can be used) and looks up the pictures. False, nothing changed, when the file cannot be read (logged); a tutorial then makes
    // no skip button.
    bool Read(const std::string& fileName = kFileName);
    // The built-in values: empty curves, default timers, no pictures (for tests and reloads).
    void Reset();

    // The attribute of a "timers" element as seconds, or fallback when absent. A text that is not a
    // number of seconds at least 0 (the tutorial divides by some timers and would never get past a
    // negative or NaN one) is logged with where it was found and gives fallback.
    static float readTimer(const rapidxml::xml_node<char>& timers, const char* attribute, float fallback,
                           const std::string& where);

    SplinePath<float> dialogAppear;
    SplinePath<float> dialogHide;
    SplinePath<float> avatarAppear;
    SplinePath<float> avatarHide;

    // Where the skip panel hangs from the top of the screen: its centre across ("skip_panel" x, from
    // 0 to 800), so that a game can keep it clear of its own top panels. The skip button stands on it.
    static constexpr int kDefaultSkipPanelCentreX = 400;
    int skipPanelCentreX = kDefaultSkipPanelCentreX;

    // Default timers of a step, in seconds.
    float wait = 0.0f;
    float appearAvatar = 0.5f;
    float appearText = 0.5f;
    float show = 4.0f;
    float hideText = 0.5f;
    float hideAll = 0.5f;

    // Owned by the resource manager; null until Read finds the file.
    Render::Texture* hintWindow = nullptr;      // "#HintWindow", the speech window's frame
    Render::Texture* hintWindowShade = nullptr; // "#HintWindowShade", its shadow
    Render::Texture* circleFrame = nullptr;     // "#circle_frame", the avatar's round frame
    Render::Texture* nextClick = nullptr;       // "#NextClick", the click-to-continue hint
    Render::Texture* nextClickButton = nullptr; // "#NextClickButton", its glow
    Render::Texture* arrow = nullptr;           // "#ARROW", both halves: arrow and shadow
    Render::Texture* cancelPanel = nullptr;     // "#CancelPanel", the skip panel (clamped)
};
