#pragma once
// One laid-out line of rich text: its words left to right. The layout (TText) fills lines run by
// run with addRun, which breaks a run where it no longer fits the wrap width.
#include <cstdint>
#include <string>
#include <vector>

#include "Render/Text/TElement.h"
#include "Render/Text/TWord.h"

class TLine : public TElement
{
public:
    // An empty line in the base style (defaults when null) with the attributes applied.
    TLine(const std::string& text, const std::string& attributes, const TextStyle* base);

    // Each word at (x, y), left to right.
    void Draw(float x, float y) override;
    // Every word, then the line's own style.
    void ReplaceStyle(const TextStyle& from, const TextStyle& to) override;
    const TextStyle& getStyle() const override { return style; }
    // The words' widths summed and the tallest word; without words (0, the font height).
    IPoint getSize() override { return size(); }
    IPoint size() const;
    void Update() override;

    // Adds a run of text in base style + attributes. Without a wrap width the whole run is one
    // word. Otherwise as much as fits the width, up to a space, becomes a word; the rest is left
    // in remainder (without the space it broke at) and the result is false. A piece wider than
    // the width on an empty line keeps the line to itself; a "punctuation" run is never moved to
    // the next line on its own.
    bool addRun(const std::string& text, const std::string& attributes, const TextStyle& base, std::string& remainder);

    // Handed to every word (justification).
    void setExtraSpace(int value);
    // The words' texts joined.
    std::string getText() const;
    const std::vector<TWord>& getWords() const { return words; }

private:
    std::vector<TWord> words;
    std::int8_t extraSpace = 0;
};
