// A texture element of a resource description (sizes, prescales, hit mask) loaded over a small
// picture with an alpha channel, with an ".alphamap" file from the second part of the input,
// then hit-tested and drawn.
#include "FuzzSupport.h"
#include "Render/Images/PngWriter.h"
#include "Render/Texture.h"
#include "Xml/Depth.h"

#include <rapidxml.hpp>

#include <vector>

namespace {

void writePicture()
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 8; ++i)
        pixels.insert(pixels.end(), {std::uint8_t(i), std::uint8_t(2 * i), 7, std::uint8_t(i * 17)});
    Render::writePng("pic.png", pixels, 16, 8, true);
    Render::writePng("solid.png", pixels, 16, 8, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool pictures = (writePicture(), true);
    (void)pictures;
    auto [element, mask] = fuzz::splitInput(data, size);
    fuzz::writeFile("pic.alphamap", mask);
    element.push_back('\0');
    try {
        rapidxml::xml_document<> document;
        Xml::throwIfTooDeepForRapidXml(element.data()); // as the engine's description reader does
        document.parse<0>(element.data());
        const rapidxml::xml_node<>* node = document.first_node();
        if (node == nullptr)
            return 0;
        Render::Texture texture;
        texture.ReadDescription(node);
        const rapidxml::xml_attribute<>* path = node->first_attribute("path");
        texture.Load(path != nullptr ? path->value() : "pic.png");
        const int w = texture.width, h = texture.height;
        for (const int y : {-1, 0, 1, 3, h / 2, h - 1, h, h + 1})
            for (const int x : {-1, 0, 1, 5, w / 2, w - 1, w, w + 1})
                texture.isTransparentAt(x, y);
        texture.Draw(3, 4);
        texture.DrawPart(IPoint(1, 2), 0.5f, 0.25f);
        texture.Release();   // as the resource manager does before a texture goes
    } catch (const rapidxml::parse_error&) {
    }
    return 0;
}
