#pragma once
// One text of a newspaper page: the text resource and where it stands on the page.
#include "math/IPoint.h"

class TText;

class NewspaperText
{
public:
    NewspaperText(TText* text, const IPoint& position) : text(text), position(position) {}

    // In the page's own coordinates (its lower-left corner at the origin).
    void Draw() const;

    TText* getText() const { return text; }
    const IPoint& getPosition() const { return position; }

private:
    // The resource manager's.
    TText* text = nullptr;
    IPoint position;
};
