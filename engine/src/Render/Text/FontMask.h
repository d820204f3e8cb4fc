#pragma once
// The shop's name for binding a font as a glyph mask: the glyphs take the current colour and only
// the texture's alpha (Render::BindFontAsMask).
#include "Render/Text/Font.h"

#include <string>

namespace Render {

inline void BindFontMask(const std::string& name)
{
    BindFontAsMask(name);
}

} // namespace Render
