// Loading a font description: the glyph texture through the resource factory, then the
// description file. Kept apart from the drawing: it needs the factory, not the device.
#include <climits>
#include <map>
#include <mutex>
#include <utility>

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

// Several declarations may letter from one picture file (in other sizes, tracks, spacing): they
// share one texture while any of them holds it, not a copy on the device each.
std::shared_ptr<Texture> sharedFontTexture(const std::string& path, int pixelType)
{
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, std::weak_ptr<Texture>> loaded;
    std::lock_guard<std::mutex> guard(lock);
    std::weak_ptr<Texture>& known = loaded[{path, pixelType}];
    if (std::shared_ptr<Texture> shared = known.lock())
        return shared;
    ResourceFactory& factory = currentResourceFactory();
    Texture* made = factory.CreateTexture(path);
    if (!made)
        return nullptr;
    made->setPixelType(pixelType);
    factory.ReloadTexture(made);
    std::shared_ptr<Texture> shared(made, releaseFontTexture);
    known = shared;
    return shared;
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
        texture = sharedFontTexture(path, pixelType);
        if (texture) {
            textureWidth = texture->getTextureRect().width;
            textureHeight = texture->getTextureRect().height;
            bitmapHeight = texture->getBitmapRect().height;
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
