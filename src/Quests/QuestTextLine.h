#pragma once
// One of the running quest's text lines at the left of the quest panel: added by the script under an
// id, stacked upwards from y 55 in order of addition, each bursting once and fading in over a second.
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

    // The top of the line on the screen.
    float DrawY() const { return 55.0f - offset; }

    std::string id;
    std::string text;
    float offset = 0.0f;  // the heights of the lines before it
    float alpha = 0.0f;
};

// The look of every line: the default style, 120 wide, left, top, "Myriad_Pro16".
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
