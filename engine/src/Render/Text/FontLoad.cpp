// Loading a font description: the glyph texture through the resource factory, then the
// description file. Kept apart from the drawing: it needs the factory, not the device.
#include <climits>

#include "Core/Resources/ResourceFactory.h"
#include "Render/Text/FontDescription.h"
#include "Render/Images/ImageBuffer.h"
#include "Render/Texture.h"

namespace Render {

namespace {

// A font owns its texture (aliases share it): the last holder frees the device texture too.
void releaseFontTexture(Texture* texture)
{
    if (!texture->needsUpload())
        currentResourceFactory().ReleaseTexture(texture);
    delete texture;
}

int toInt(std::uint32_t value)
{
    return value > std::uint32_t(INT_MAX) ? INT_MAX : int(value);
}

} // namespace

void FontDescription::Load(const std::string& path, bool upload, int pixelType)
{
    int bitmapHeight = 0;
    texture.reset();
    if (upload) {
        ResourceFactory& factory = currentResourceFactory();
        if (Texture* made = factory.CreateTexture(path)) {
            made->setPixelType(pixelType);
            factory.ReloadTexture(made);
            texture = std::shared_ptr<Texture>(made, releaseFontTexture);
            textureWidth = made->getTextureRect().width;
            textureHeight = made->getTextureRect().height;
            bitmapHeight = made->getBitmapRect().height;
        }
    } else {
        // Measured only: the font can be measured but not drawn.
        ImageBuffer header;
        header.LoadInfo(path);
        textureWidth = toInt(header.width);
        textureHeight = toInt(header.height);
        bitmapHeight = textureHeight;
    }
    readDescriptionFile(path, bitmapHeight);
}

} // namespace Render
