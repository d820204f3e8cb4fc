// Rich text as texts and layer files hold it: style runs ("{scale=2 color=#ff0000}...{}"), line
// breaks, wrapping at a width, markers; the second part of the input is the attribute string.
// The XML form of a text is tried on the whole input too.
#include "FuzzSupport.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"
#include "Xml/TinyXml.h"

namespace {

// A font of fixed-width glyphs for every printable ASCII character.
void makeFont()
{
    Render::FontDescription d;
    d.name = "mono";
    d.height = 20;
    d.spaceWidth = 10;
    for (int c = 33; c < 127; ++c)
        d.glyphLines.push_back({c, 0, 10, 0, 0, 0});
    Render::fillFontEntry(d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool font = (makeFont(), true);
    (void)font;
    const auto [body, attributes] = fuzz::splitInput(data, size);
    TextStyle style;
    style.font = Render::findFont("mono");
    style.width = 200;
    TText text(body, attributes, &style);
    text.getSize();
    TText copy(text);
    copy.getSize();

    Xml::TiXmlDocument document;
    document.Parse(body.c_str());
    if (document.RootElement() != nullptr) {
        TText fromXml(document.RootElement());
        fromXml.getSize();
    }
    return 0;
}
