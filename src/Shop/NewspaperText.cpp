/*
 * Draws a page's text at its position, skipping null texts.
 */
#include "Shop/NewspaperText.h"

#include "Render/Text/TText.h"

void NewspaperText::Draw() const
{
    if (text)
        text->Draw(static_cast<float>(position.x), static_cast<float>(position.y));
}
