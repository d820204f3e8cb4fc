#pragma once
// The base of the rich-text tree: a text (TText) holds lines (TLine), a line holds words (TWord),
// and each of them carries its own TextStyle.
#include "Render/Text/TextStyle.h"
#include "math/IPoint.h"

class TElement
{
public:
    TElement() = default;
    explicit TElement(const TextStyle& style) : style(style) {}
    virtual ~TElement() = default;

    // (x, y) is the left end of the element's bottom line, in logical units (y up).
    virtual void Draw(float x, float y) = 0;
    // Field by field: every field of this element's style that equals from's becomes to's.
    virtual void ReplaceStyle(const TextStyle& from, const TextStyle& to);
    virtual const TextStyle& getStyle() const = 0;
    virtual IPoint getSize() = 0;
    virtual void Update() = 0;

    // The style font's line height × its scale, truncated; 0 without a font.
    int getFontHeight() const;

protected:
    TextStyle style;
};
