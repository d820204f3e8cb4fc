/*
 * Stacks the quest panel's text lines by measured height and fades them in; measuring takes its
 * style from the same function as drawing, so that the two agree.
 */
#include "Quests/QuestTextLine.h"

#include <algorithm>

#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"

namespace Quest {

TextStyle textLineStyle()
{
    TextStyle style;
    style.width = 132;
    style.align = TEXT_ALIGN_LEFT;
    style.valign = TEXT_VALIGN_TOP;
    style.setFont("Myriad_Pro14");
    return style;
}

IPoint measureTextLine(const std::string& text)
{
    const TextStyle style = textLineStyle();
    TText laidOut(text, "", &style);
    return laidOut.getSize();
}

void LayOutTextLines(std::vector<TextLine>& lines, float dt, const TextLineSize& sizeOf, const TextLineBurst& burst)
{
    float running = 0.0f;
    for (TextLine& line : lines) {
        const IPoint size = sizeOf(line);
        line.offset = running;
        running += static_cast<float>(size.y);
        // Exactly 0 only before the first fade step: the burst comes once.
        if (line.alpha == 0.0f)
            burst(static_cast<float>(size.x / 2 + 20), line.DrawY() - static_cast<float>(size.y / 2));
        if (line.alpha < 1.0f)
            line.alpha = std::clamp(line.alpha + dt, 0.0f, 1.0f);
    }
}

std::string plainText(const std::string& textId)
{
    TText* text = TextDirectory::findText(textId);
    return text ? text->getText() : std::string();
}

} // namespace Quest
