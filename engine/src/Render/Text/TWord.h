#pragma once
// One run of rich text in one style: its text never changes after construction; its measured size
// and its glyph quads (kept in its own vertex buffer) are redone only when its style or its extra
// space changes.
#include <cstdint>
#include <memory>
#include <string>

#include "Render/Text/TElement.h"

class VertexBuffer;

class TWord : public TElement
{
public:
    // Style = base (defaults when null) with the attribute string applied; the digits of numbers
    // are grouped when grouping is on (style runs' braces skipped). Measured at once.
    TWord(const std::string& text, const std::string& attributes, const TextStyle* base);
    // A copy has its own glyph vertices and device buffer.
    TWord(const TWord& other);
    TWord& operator=(const TWord& other);
    TWord(TWord&& other) noexcept;
    TWord& operator=(TWord&& other) noexcept;
    ~TWord() override;

    void Draw(float x, float y) override;
    // The base replacement, then measured again.
    void ReplaceStyle(const TextStyle& from, const TextStyle& to) override;
    const TextStyle& getStyle() const override { return style; }
    IPoint getSize() override { return measured; }
    const IPoint& size() const { return measured; }
    void Update() override {}

    // Width and height in logical units with the style's scales and shift; (0, 0) without a font.
    // The glyphs are built again on the next draw.
    void measure();
    // Added to every space of the word (justification); kept in 8 bits.
    void setExtraSpace(int value);
    int getExtraSpace() const { return extraSpace; }
    const std::string& getText() const { return text; }

private:
    std::string text;
    IPoint measured;
    std::unique_ptr<VertexBuffer> glyphs;  // null only in a word moved from
    bool needsRebuild = true;
    std::int8_t extraSpace = 0;
};
