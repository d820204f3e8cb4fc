#pragma once
// One of the running quest's text lines on the left quest panel (0..110 up from the screen's bottom):
// added by the script under an id, stacked downwards from near the panel's top in order of addition,
// each bursting once and fading in over a second. Three lines fit: started at mid-panel, the third
// ran below the window.
#include <functional>
#include <string>
#include <vector>

#include "math/IPoint.h"

struct TextStyle;

namespace Quest {

class TextLine
{
public:
    TextLine(std::string id, std::string text) : id(std::move(id)), text(std::move(text)) {}

    // The top of the first line: 10 below the left quest panel's top.
    static constexpr float kFirstTop = 100.0f;

    // The top of the line on the screen.
    float DrawY() const { return kFirstTop - offset; }

    std::string id;
    std::string text;
    float offset = 0.0f;  // the heights of the lines before it
    float alpha = 0.0f;
};

// The look of every line: the default style, 132 wide (to the panel's right border), left, top,
// "Myriad_Pro14": the quests' lines are one row each.
TextStyle textLineStyle();
// The laid-out size of a line's text in that style.
IPoint measureTextLine(const std::string& text);

using TextLineSize = std::function<IPoint(const TextLine&)>;
using TextLineBurst = std::function<void(float x, float y)>;
// Stacks the lines (each offset is the heights before it), bursts a new line once at its middle and
// fades every line in.
void LayOutTextLines(std::vector<TextLine>& lines, float dt, const TextLineSize& sizeOf, const TextLineBurst& burst);

// The plain text of a text resource; an unknown id gives the directory's empty text.
std::string plainText(const std::string& textId);

} // namespace Quest
