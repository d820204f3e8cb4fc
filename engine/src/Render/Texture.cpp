/*
 * Turns pictures into drawable textures: decodes them, works out their sizes and passes uploads,
 * binds and draws to the render device. Each loader takes the same path: the picture's size goes
 * to setLogicalSize, may be raised to powers of two, and ends in setAllocationAndScales. The
 * drawing methods then read width, height, uScale and vScale, and the hit test reads width and
 * height. A resource description is read before its picture is measured, because the size steps
 * apply its overrides and prescales. Decoded pixels sit in a scratch area that textures share, so
 * a load and its upload belong under one lock, as in loadAndUpload.
 */
#include "Render/Texture.h"

#include "Core/Files/FileUtils.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
#include "Render/Draw2D.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"
#include "Render/LiveTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <mutex>
#include <unordered_set>

namespace Render {

namespace {

// Every texture alive, for the memory figures (who holds pictures, who holds device memory).
struct LiveTextures
{
    // Guards the set; noteBorn, noteGone and forEachLiveTexture each hold it while they touch it.
    std::mutex lock;
    std::unordered_set<const Texture*> all;
};

// The set is made on first use, so a texture built during static initialisation already finds it.
LiveTextures& liveTextures()
{
    // Never destroyed: textures owned by static objects go after static destructors ran.
    static LiveTextures* const live = new LiveTextures;
    return *live;
}

// Only the address is stored, so a constructor can call this before any subclass part exists.
void noteBorn(const Texture* texture)
{
    LiveTextures& live = liveTextures();
    std::lock_guard<std::mutex> guard(live.lock);
    live.all.insert(texture);
}

void noteGone(const Texture* texture)
{
    LiveTextures& live = liveTextures();
    std::lock_guard<std::mutex> guard(live.lock);
    live.all.erase(texture);
}

} // namespace

// The lock is held during the whole walk and is not recursive: visit must not create or destroy a
// texture, nor call this function again, or the thread blocks on itself. The order of the visits
// is unspecified.
void forEachLiveTexture(const std::function<void(const Texture&)>& visit)
{
    LiveTextures& live = liveTextures();
    std::lock_guard<std::mutex> guard(live.lock);
    for (const Texture* texture : live.all)
        visit(*texture);
}

Texture::Texture()
{
    noteBorn(this);
}

Texture::Texture(const std::string& picturePath, bool hitMask, int limit)
    : path(picturePath), hitMaskEnabled(hitMask), alphaLimit(limit)
{
    noteBorn(this);
    // Non-virtual on purpose: a subclass is not built yet while this runs.
    if (!picturePath.empty())
        Texture::Load(picturePath);
    // Set even when no picture was found, so the texture can still be identified by the path it
    // was asked for.
    id = picturePath;
}

Texture::~Texture()
{
    // Comes first, and waits for a running forEachLiveTexture, so that no visitor is handed a
    // texture whose fields are being destroyed.
    noteGone(this);
    Core::ScreenTextures::instance().remove(this);
    // Without a device (before it is made, after it is gone) there is nothing of it to free.
    if (device == nullptr)
        return;
    if (dynamic)
        device->UnregisterTexture(this);
    // A texture deleted while bound would leave the device comparing and writing through a freed
    // pointer at the next bind, and its device texture would stay on the device for good.
    device->ForgetTexture(this);
}

// --- Texture-coordinate mapping ------------------------------------------------------------------

bool Texture::hasUVScale()
{
    return uvScaled;
}

// Maps a point from the picture's own 0..1 range onto the padded device texture. With a picture
// 100 wide in an allocation of 128, uScale is 0.78125, so u = 1 becomes 0.78125, the picture's
// right edge.
void Texture::scaleUV(FPoint& uv)
{
    if (!uvScaled)
        return;
    uv.x *= uScale;
    uv.y *= vScale;
}

void Texture::scaleUVRectQuad(math::Vector3&, math::Vector3&, math::Vector3&, math::Vector3&, FRect& uv)
{
    if (!uvScaled)
        return;
    uv.xStart *= uScale;
    uv.xEnd *= uScale;
    uv.yStart *= vScale;
    uv.yEnd *= vScale;
}

// The qualified call skips virtual dispatch, so a subclass that overrides only the quad form does
// not change this one. One dummy can stand in for all four corners because the base form ignores
// them.
void Texture::scaleUVRect(FRect&, FRect& uv)
{
    math::Vector3 unused;
    Texture::scaleUVRectQuad(unused, unused, unused, unused, uv);
}

// --- Device ------------------------------------------------------------------------------------------

void Texture::Upload(bool freeImage)
{
    device->Upload(this);
    // The pixels may go only after the device call above has taken them.
    if (freeImage)
        image.freePixels();
}

void Texture::UpdateRegion(int level, int x, int y, int w, int h)
{
    device->UpdateTextureRegion(this, level, x, y, w, h);
}

void Texture::Bind(int stage, int mode)
{
    device->BindTexture(this, stage, mode);
}

// Goes straight to the device, so a subclass's Bind does not run here. It uses stage 0 with mode
// 2, where the drawing methods below pass mode 0.
void Texture::BindAsGlyphMask()
{
    device->BindTexture(this, 0, 2);
}

void Texture::Release()
{
    device->ReleaseTexture(this);
}

void Texture::setFilter(int bilinear)
{
    filter = bilinear;
    // Raised after the value is stored: both are atomics, so a thread that sees the flag set here
    // also sees this filter or a later one.
    filterSet = true;
}

void Texture::setAddressMode(int mode)
{
    addressMode = mode;
    addressModeSet = true;
}

// Use this rather than writing the field: the destructor relies on the flag to know whether the
// device still has the texture registered.
void Texture::setDynamic(bool value)
{
    dynamic = value;
    if (value)
        device->RegisterTexture(this);
    else
        device->UnregisterTexture(this);
}

void Texture::refresh()
{
    device->RefreshTexture(this);
}

void Texture::setCompress(bool value)
{
    compress = value;
}

// Takes effect at the next load, where loadPicture converts the decoded pixels to this type;
// pixels already decoded stay as they are.
void Texture::setPixelType(int type)
{
    pixelType = type;
}

void Texture::loadAndUpload()
{
    // Held until the upload is done, so no other decode can overwrite the scratch pixels in
    // between. loadPicture takes the same lock again inside, so it has to be re-entrant on one
    // thread.
    ImageScratchLock lock = lockImageScratch();
    Load("");
    Upload(true);
}

// --- Sizes -------------------------------------------------------------------------------------------

void Texture::setLogicalSize(int imageWidth, int imageHeight)
{
    // Each side is overridden on its own, and 0 means no override: a 100 × 50 picture with
    // widthOverride 64 becomes 64 × 50.
    width = widthOverride != 0 ? widthOverride : imageWidth;
    height = heightOverride != 0 ? heightOverride : imageHeight;
}

// Needs setLogicalSize to have run just before: it reads width and height and then prescales them
// in place, so a second run on its own would prescale them twice. Example: a 100 × 60 picture in
// 128 × 64 gives scales 0.78125 and 0.9375; with prescaleX 0.5, width then becomes 50 and
// allocWidth 64.
void Texture::setAllocationAndScales(int allocW, int allocH)
{
    allocWidth = allocW;
    allocHeight = allocH;
    // An empty picture has nothing to scale to: it keeps scale 1 rather than dividing by zero.
    uScale = allocWidth > 0 ? static_cast<float>(width) / static_cast<float>(allocWidth) : 1.0f;
    vScale = allocHeight > 0 ? static_cast<float>(height) / static_cast<float>(allocHeight) : 1.0f;
    // Leaving the flag set when a later picture fills its allocation does no harm, since the
    // mapping then multiplies by 1.
    if (uScale != 1.0f || vScale != 1.0f)
        uvScaled = true;
    // The scales are taken before this step, so truncation to whole pixels (5 × 0.5 gives 2) does
    // not disturb them.
    if (prescaleX != 1.0f) {
        width = static_cast<int>(prescaleX * static_cast<float>(width));
        allocWidth = static_cast<int>(prescaleX * static_cast<float>(allocWidth));
    }
    if (prescaleY != 1.0f) {
        height = static_cast<int>(prescaleY * static_cast<float>(height));
        allocHeight = static_cast<int>(prescaleY * static_cast<float>(allocHeight));
    }
}

// Must run between the two size steps, while width and height are still without prescale; the
// prescales are passed separately. A mask file beside the picture wins over building one, and a
// compressed picture without such a file gets no mask from this call.
void Texture::loadOrBuildHitMask(ImageBuffer& target, const std::string& picturePath, bool compressed)
{
    const std::string maskFile = removeExtension(picturePath) + ".alphamap";
    if (Core::fileExists(maskFile))
        target.loadHitMask(maskFile, width, height, prescaleX, prescaleY);
    else if (!compressed)
        target.buildHitMask(alphaLimit, width, height, prescaleX, prescaleY);
}

// --- Loading -----------------------------------------------------------------------------------------

void Texture::Load(const std::string& picturePath)
{
    const std::string p = picturePath.empty() ? path : picturePath;
    if (p.empty())
        return;
    // The first path loaded becomes the stored one. Loading another path later shows that picture
    // but does not replace the stored path, so a reload returns to the first.
    if (path.empty())
        path = p;
    loadPicture(p);
}

void Texture::loadPicture(const std::string& p)
{
    ImageScratchLock lock = lockImageScratch();
    // A missing file must leave an empty picture, not the size a declaration measured earlier:
    // the device would otherwise upload that many bytes of whatever the scratch area holds.
    image.clearPicture();
    image.Load(p);
    pictureMissing = image.width == 0 || image.height == 0;
    setLogicalSize(static_cast<int>(image.width), static_cast<int>(image.height));
    // The mask comes before conversion and padding, so it is made from the picture as decoded.
    if (hitMaskEnabled)
        loadOrBuildHitMask(image, p, image.isCompressed());
    image.convertPixelType(pixelType);
    if (device->NeedsPow2Textures())
        image.padToPowerOfTwo();
    // Padding has enlarged the image's sides where needed, so these are the device sizes, while
    // width and height still describe the picture: 128 × 64 against 100 × 60, for instance.
    setAllocationAndScales(static_cast<int>(image.width), static_cast<int>(image.height));
}

// Applies the same size steps as loadPicture, but converts no pixels and makes no hit mask: the
// source's pixel type is taken over as it stands.
void Texture::SetImage(const ImageBuffer& source)
{
    image.width = source.width;
    image.height = source.height;
    image.bytesPerPixel = source.bytesPerPixel;
    image.dataSize = source.dataSize;
    image.fourCC = source.fourCC;
    image.mipCount = source.mipCount;
    image.pixelType = source.pixelType;
    image.hasAlpha = source.hasAlpha;
    image.pixels = source.pixels;
    setLogicalSize(static_cast<int>(image.width), static_cast<int>(image.height));
    if (device->NeedsPow2Textures())
        image.padToPowerOfTwo();
    setAllocationAndScales(static_cast<int>(image.width), static_cast<int>(image.height));
}

void Texture::LoadInfo(const std::string& picturePath)
{
    image.LoadInfo(picturePath);
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    setLogicalSize(w, h);
    // There are no pixels to pad here, so the padded size is calculated instead. Layout code can
    // thus use the allocation and scales before the picture is decoded.
    if (device->NeedsPow2Textures())
        setAllocationAndScales(math::nextPowerOfTwo(w), math::nextPowerOfTwo(h));
    else
        setAllocationAndScales(w, h);
}

// Both overloads lead into one template that is instantiated in this source file, so the header
// needs only forward declarations of the two XML libraries.
void Texture::ReadDescription(const TiXmlElement* element)
{
    readDescription(element);
}

void Texture::ReadDescription(const rapidxml::xml_node<char>* element)
{
    readDescription(element);
}

template <class Node>
void Texture::readDescription(const Node* element)
{
    auto has = [element](const char* name) { return Xml::hasAttribute(element, name); };
    auto text = [element](const char* name) { return Xml::getStringAttribute(element, name); };

    const std::string picturePath = text("path");
    // A missing attribute, or any text other than exactly NEAREST, gives bilinear.
    filter = Xml::getStringAttribute(element, "filter", "BILINEAR") == "NEAREST" ? 0 : 1;

    // The presence of alphaLimit is what switches the hit mask on. When absent, the mask goes off
    // but the old limit stays, just as compress, the prescales and the size overrides keep their
    // values; mipmaps and pixelType fall back to 1 and 0.
    hitMaskEnabled = false;
    if (has("alphaLimit")) {
        alphaLimit = ParseInt(text("alphaLimit").c_str());
        hitMaskEnabled = true;
    }
    mipLevels = has("mipmaps") ? ParseInt(text("mipmaps").c_str()) : 1;
    if (has("compress"))
        compress = ParseBool(text("compress").c_str());
    pixelType = has("pixelType") ? ParsePixelType(text("pixelType").c_str()) : 0;

    // Sizes and scales are checked here, where they enter: the size computation multiplies and
    // truncates them to int, and the hit mask allocates by them.
    const std::string where = "Texture " + picturePath + ": ";
    // Tells whether target was written; an absent or out-of-range value leaves it alone.
    auto readPrescale = [&](const char* name, float& target) {
        if (!has(name))
            return false;
        const float value = ParseFloat(text(name).c_str());
        if (!Core::checkRange(where + name, value, 0.0f, Core::kLargestPrescale))
            return false;
        target = value;
        return true;
    };
    float both = 1.0f;
    if (readPrescale("prescale", both))
        prescaleX = prescaleY = both;
    // The single-axis values come after the common one so that they win: prescale 0.5 with
    // prescale_x 0.25 gives 0.25 across and 0.5 down.
    readPrescale("prescale_x", prescaleX);
    readPrescale("prescale_y", prescaleY);

    // A value of 0 passes the check and means that the picture's own side is used.
    auto readOverride = [&](const char* name, int& target) {
        if (!has(name))
            return;
        const int value = ParseInt(text(name).c_str());
        if (Core::checkRange(where + name, value, 0, Core::kLargestPictureSide))
            target = value;
    };
    readOverride("width", widthOverride);
    readOverride("height", heightOverride);

    // Has to be last, as measuring applies the overrides and prescales read above.
    LoadInfo(picturePath);
}

// --- Hit test --------------------------------------------------------------------------------------

bool Texture::isTransparentAt(int x, int y)
{
    // The far edges (x = width, y = height) still count as inside.
    if (x < 0 || y < 0 || x > width || y > height)
        return true;
    if (!hitMaskEnabled)
        return false;
    return image.isTransparentAt(x, y);
}

// --- Drawing -----------------------------------------------------------------------------------------

void Texture::Draw(int x, int y)
{
    Bind(0, 0);
    // Stopping at uScale and vScale leaves the padding out: the picture's size is filled with the
    // picture alone.
    DrawRectXYWH(x, y, width, height, 0.0f, uScale, 0.0f, vScale);
}

void Texture::DrawAtPoint(const IPoint& p)
{
    Bind(0, 0);
    // The qualifier is needed because the plain name would find the member function of the same
    // name.
    Render::DrawRectUV(IRect(p.x, p.y, width, height), 0.0f, uScale, 0.0f, vScale);
}

void Texture::DrawAtF(const FPoint& p)
{
    Bind(0, 0);
    DrawRectFUV(p.x, p.y, static_cast<float>(width), static_cast<float>(height), FRect(0.0f, uScale, 0.0f, vScale));
}

void Texture::DrawSized(const IPoint& p, const IRect& size)
{
    Bind(0, 0);
    DrawRect(size.MovedTo(p.x, p.y));
}

// The coordinates are passed on without uScale and vScale, so they refer to the whole device
// texture, padding included; scaleUVRect can map them beforehand.
void Texture::DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2)
{
    Bind(0, 0);
    Render::DrawRectUV(r, u1, u2, v1, v2);
}

void Texture::DrawRectUVRect(const IRect& r, const FRect& uv)
{
    Bind(0, 0);
    Render::DrawRectUVRect(r, uv);
}

void Texture::DrawRectF(float x, float y, float w, float h, const FRect& uv)
{
    Bind(0, 0);
    DrawRectFUV(x, y, w, h, uv);
}

// The device rectangle AW × AH with the fraction us × fx, vs × fy of it is the picture's own
// fraction (fx, fy) at its normal size.
void Texture::DrawPart(const IPoint& p, float fx, float fy)
{
    Bind(0, 0);
    // For a picture 100 wide in 128, fx = 0.5 gives 0.78125 × 0.5 = 0.390625 of 128, which is 50
    // pixels: half the picture.
    DrawRectPart(IRect(p.x, p.y, allocWidth, allocHeight), uScale * fx, vScale * fy);
}

void Texture::DrawPartF(const FPoint& p, float fx, float fy)
{
    Bind(0, 0);
    DrawRectPartF(p.x, p.y, static_cast<float>(allocWidth), static_cast<float>(allocHeight), uScale * fx,
                  vScale * fy);
}

// Shifts x and y in place by the padding that the turn moves to the left or below. For 100 × 60 in
// 128 × 64 the padding is 28 and 4: one turn lowers y by 28, two lower x by 28 and y by 4, three
// lower x by 4. Any other value of turns shifts nothing.
void Texture::turnedOrigin(float& x, float& y, int turns) const
{
    const float padX = static_cast<float>(allocWidth - width);
    const float padY = static_cast<float>(allocHeight - height);
    switch (turns) {
    // After a quarter turn the texture's width runs along y, so the horizontal padding is taken
    // from y.
    case 1:
        y -= padX;
        break;
    case 2:
        // Half a turn puts the padding below and to the left of the picture: both move.
        x -= padX;
        y -= padY;
        break;
    case 3:
        x -= padY;
        break;
    default:
        break;
    }
}

void Texture::DrawTurned(const IPoint& p, int turns)
{
    Bind(0, 0);
    float x = static_cast<float>(p.x);
    float y = static_cast<float>(p.y);
    turnedOrigin(x, y, turns);
    // The full allocation is drawn, since the origin already allows for the padding: with 28
    // pixels of horizontal padding, p = (10, 10) turned once starts at (10, -18).
    DrawRectTurned(IRect(static_cast<int>(x), static_cast<int>(y), allocWidth, allocHeight), turns);
}

void Texture::DrawAtTurned(const FPoint& p, int turns)
{
    Bind(0, 0);
    float x = p.x;
    float y = p.y;
    turnedOrigin(x, y, turns);
    DrawRectTurnedF(x, y, static_cast<float>(allocWidth), static_cast<float>(allocHeight), turns);
}

} // namespace Render
