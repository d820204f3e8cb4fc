/*
 * Handles two device textures through an interface that works on one per object: the inherited
 * deviceTexture is pointed at the colour or the alpha half just before each device call. Load
 * sends the colour picture to the device, then decodes the alpha picture, builds the hit mask from
 * it if enabled and uploads it as well. Bind and Release then repeat the switching for each half,
 * and the entry points for uploading or replacing pixels do nothing.
 */
#include "Render/CombinedTexture.h"

#include "Core/Util/StringUtils.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"
#include "Render/RenderDeviceInterface.h"

namespace Render {

CombinedTexture::~CombinedTexture()
{
    alphaImage = ImageBuffer();
    // Both device textures go here; the base destructor then only drops the device's records.
    // One released already has neither, and is not released twice.
    if (device != nullptr && (colourTexture != nullptr || alphaTexture != nullptr))
        CombinedTexture::Release();
    deviceTexture = nullptr;
}

void CombinedTexture::Upload(bool)
{
}

void CombinedTexture::UpdateRegion(int, int, int, int, int)
{
}

void CombinedTexture::SetImage(const ImageBuffer&)
{
}

void CombinedTexture::Bind(int, int)
{
    deviceTexture = colourTexture;
    // A released texture is reloaded by the device here; its Load sets colourTexture again.
    device->BindTexture(this, 0, 0);
    // Tested only after the colour bind, because a reload inside that bind can set alphaTexture
    // too.
    if (alphaTexture != nullptr) {
        deviceTexture = alphaTexture;
        device->BindTexture(this, 1, BIND_ALPHA_FROM_TEXTURE);
    }
}

void CombinedTexture::BindAsGlyphMask()
{
    if (alphaTexture != nullptr)
        deviceTexture = alphaTexture;
    device->BindTextureAsMask(this);
}

void CombinedTexture::Release()
{
    // The device frees whatever deviceTexture points at, so each half is put there in turn.
    deviceTexture = colourTexture;
    device->ReleaseTexture(this);
    if (alphaTexture != nullptr) {
        deviceTexture = alphaTexture;
        device->ReleaseTexture(this);
    }
    colourTexture = nullptr;
    alphaTexture = nullptr;
    deviceTexture = nullptr;
}

void CombinedTexture::Load(const std::string& picturePath)
{
    const std::string p = picturePath.empty() ? path : picturePath;
    if (p.empty())
        return;
    // The first explicit path is remembered, so a later Load with an empty argument finds the same
    // picture.
    if (path.empty())
        path = p;

    // Held until the function returns, since both pictures decode into the shared scratch area.
    ImageScratchLock lock = lockImageScratch();
    image.clearPicture();
    image.Load(p);
    if ((image.pixelType == Pixel8888 || image.pixelType == Pixel888) && pixelType == PixelDefault)
        pixelType = Pixel888;
    // Set before padding: a 300 x 200 picture keeps that logical size even if it is padded to 512
    // x 256.
    setLogicalSize(static_cast<int>(image.width), static_cast<int>(image.height));
    image.convertPixelType(pixelType);
    const bool pow2 = device->NeedsPow2Textures();
    if (pow2)
        image.padToPowerOfTwo();
    const bool colourCompressed = image.isCompressed();
    const int allocW = static_cast<int>(image.width);
    const int allocH = static_cast<int>(image.height);
    device->Upload(this);
    colourTexture = deviceTexture;

    // The alpha picture decodes into the same scratch area: the colour pixels are on the device now.
    alphaImage.clearPicture();
    alphaImage.Load(removeExtension(p) + "!a");
    const int alphaType = alphaImage.pixelType == Pixel8888 ? PixelAlpha : alphaImage.pixelType;
    // The mask is made before the conversion and padding below, so it sees the alpha picture as
    // decoded.
    if (hitMaskEnabled && alphaImage.pixelType != PixelDefault)
        loadOrBuildHitMask(alphaImage, p, colourCompressed);
    alphaImage.convertPixelType(alphaType);
    if (pow2)
        alphaImage.padToPowerOfTwo();
    alphaTexture = nullptr;
    if (alphaImage.pixelType != PixelDefault) {
        int bytes = 0;
        device->UploadAlphaTexture(alphaImage, alphaTexture, bytes, filter == 1, addressMode == 1);
        // Added to the colour texture's bytes, not put in their place.
        deviceBytes += bytes;
    }
    deviceTexture = colourTexture;
    setAllocationAndScales(allocW, allocH);
}

bool CombinedTexture::isTransparentAt(int x, int y)
{
    if (x < 0 || y < 0 || x > width || y > height)
        return true;
    // Without a hit mask the picture counts as solid throughout its rectangle.
    if (!hitMaskEnabled)
        return false;
    return alphaImage.isTransparentAt(x, y);
}

bool hasAlphaCompanion(const std::string& path)
{
    // For "ui/panel.png" the search is for "ui/panel!a" in any picture form.
    std::string alphaBase = removeExtension(path) + "!a";
    std::string ignored;
    return FindTextureFile(alphaBase, ignored) != TextureFileNone;
}

Texture* createTextureForPath(const std::string& path)
{
    Texture* texture = hasAlphaCompanion(path) ? new CombinedTexture() : new Texture();
    texture->path = path;
    return texture;
}

} // namespace Render
