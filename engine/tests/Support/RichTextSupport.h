#pragma once
// Fonts for rich-text tests: every printable ASCII character is one cell of a fixed width, a
// space advances by its own width, so text widths can be worked out by counting characters. The
// fonts have no texture: styles name them directly (style.font), the layout only needs widths.
#include <string>
#include <vector>

#include "Core/Util/LocaleSettings.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"

namespace richtext {

// With a cyrillicWidth, the Cyrillic capitals and small letters (U+0410 to U+044F) are glyphs of
// that width too; nothing else has a glyph.
inline Render::Font* makeMonoFont(const std::string& name, int glyphWidth, int spaceWidth, int height, int track = 0,
                                  int cyrillicWidth = 0)
{
    Render::FontDescription d;
    d.name = name;
    d.height = height;
    d.spaceWidth = spaceWidth;
    d.track = track;
    for (int c = 33; c < 127; ++c)
        d.glyphLines.push_back({c, 0, glyphWidth, 0, 0, 0});
    if (cyrillicWidth > 0)
        for (int c = 0x410; c < 0x450; ++c)
            d.glyphLines.push_back({c, 0, cyrillicWidth, 0, 0, 0});
    Render::fillFontEntry(d);
    return Render::findFont(name);
}

// Fresh font table, no digit grouping, no extra space, default locale; the same afterwards.
class FontState
{
public:
    FontState() { reset(); }
    ~FontState() { reset(); }

private:
    static void reset()
    {
        Render::clearFonts();
        Render::setDigitGroupSeparator("");
        Render::setExtraSpaceWidth(0);
        Core::LocaleSettings::reset();
    }
};

inline std::vector<std::string> lineTexts(const TText& text)
{
    std::vector<std::string> texts;
    for (const TLine& line : text.getLines())
        texts.push_back(line.getText());
    return texts;
}

inline std::vector<int> lineWidths(const TText& text)
{
    std::vector<int> widths;
    for (const TLine& line : text.getLines())
        widths.push_back(line.size().x);
    return widths;
}

} // namespace richtext
