// Sprite-sheet descriptions: frames read, made into frame textures over an atlas and hit-tested.
#include "FuzzSupport.h"
#include "Render/PartialTexture.h"
#include "Render/Sheet.h"
#include "Render/Texture.h"

#include <memory>

// Reads the input as a sheet description, then fetches frames by name and by position, putting
// both textures through the same hit tests and UV scaling.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("sheet.xml", data, size);
    Render::Texture atlas;
    atlas.width = atlas.allocWidth = 512;
    atlas.height = atlas.allocHeight = 256;
    Render::Sheet sheet;
    sheet.ReadDescription("sheet.xml");
    sheet.atlas = &atlas;
    int index = 0;
    for (const auto& [name, frame] : sheet.frames) {
        // The texture fetched by name is freed here each pass; the one fetched by index is not.
        std::unique_ptr<Render::PartialTexture> texture(sheet.getFrameTexture(name));
        Render::PartialTexture* byIndex = sheet.getFrameByIndex(index++);
        for (Render::PartialTexture* t : {texture.get(), byIndex}) {
            // A height of 10 gives rows -1, 0, 5, 9, 10 and 11, straddling both edges.
            for (const int y : {-1, 0, t->height / 2, t->height - 1, t->height, t->height + 1})
                for (const int x : {-1, 0, t->width / 2, t->width - 1, t->width, t->width + 1})
                    t->isTransparentAt(x, y);
            FRect xy(0, 8, 0, 8), uv(0, 1, 0, 1);
            t->scaleUVRect(xy, uv);
        }
        // index is already advanced, so at most 65 frames are visited.
        if (index > 64)
            break;
    }
    return 0;
}
