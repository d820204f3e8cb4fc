// Font description files ("<font>.txt": sizes and one glyph line per character), entered into the
// font table and used to measure and lay out text.
#include "FuzzSupport.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    Render::FontDescription description;
    description.name = "fuzz";
    description.readDescription(std::string(reinterpret_cast<const char*>(data), size), 64, "fuzz");
    Render::fillFontEntry(description);
    TextStyle style;
    style.font = Render::findFont("fuzz");
    style.width = 120;
    TText text("Hello, w\xC3\xB6rld {scale=2}AVA{} 12345 \xE4\xB8\xAD\xE6\x96\x87", "", &style);
    text.getSize();
    Render::clearFonts();
    return 0;
}
