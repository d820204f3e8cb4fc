#pragma once
// The engine's 2-D picture: the decoded image, the device texture made from it and the geometry to
// draw it (logical size, the power-of-two allocation on the device and the texture-coordinate scale
// between the two). It also answers pixel hit tests from an optional 1-bit hit mask.
//
// Life of a texture: created (size known, no pixels) → loaded (pixels decoded into the shared
// scratch area, ImageScratch.h) → uploaded (device texture made) → bound and drawn → released
// (device texture gone; sizes and hit mask stay) → reloaded with its group. Whoever loads must
// upload before anything else decodes: hold lockImageScratch() across Load and Upload.
//
// The fields are public: the render device reads and writes the device markers (bound, uploaded,
// deviceTexture, ...) and owners set hitMaskEnabled and friends before a load.
#include "Render/Images/ImageBuffer.h"
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/Vector3.h"

#include <atomic>
#include <string>

class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {

class DeviceTexture;

class Texture
{
public:
    // Defaults everywhere: no path, no device texture, size 0, empty image.
    Texture();
    // Loads the picture at once when path is not empty; id = path. The caller uploads right after.
    Texture(const std::string& path, bool hitMaskEnabled = false, int alphaLimit = 1);
    // Frees the device texture (unless released already) and leaves the device no record of this
    // texture: neither as a dynamic one nor as the bound one.
    virtual ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // --- Texture-coordinate mapping from the picture's own 0..1 range onto the device texture
    virtual bool hasUVScale();
    virtual void scaleUV(FPoint& uv);
    // Corners c0 bottom-left, c1 bottom-right, c2 top-left, c3 top-right; the base form leaves them.
    virtual void scaleUVRectQuad(math::Vector3& c0, math::Vector3& c1, math::Vector3& c2, math::Vector3& c3, FRect& uv);
    virtual void scaleUVRect(FRect& xy, FRect& uv);

    // --- Device
    // Makes the device texture from the scratch pixels; freeImage drops any own copy of the pixels.
    virtual void Upload(bool freeImage = true);
    virtual void UpdateRegion(int level, int x, int y, int width, int height);
    virtual void Bind(int stage = 0, int mode = 0);
    virtual void BindAsGlyphMask();
    virtual void Release();

    // --- Loading
    // Decodes the picture (path, else the stored path) and computes all sizes; see Texture.cpp.
    virtual void Load(const std::string& path);
    // Takes over a picture decoded elsewhere (its pixels are in the scratch area).
    virtual void SetImage(const ImageBuffer& source);
    // Size and alpha flag only, from the image-size cache or the file header.
    virtual void LoadInfo(const std::string& path);

    // --- Drawing: each binds (virtually) and draws in the colour stack's current colour.
    virtual void DrawAtTurned(const FPoint& p, int turns);
    virtual void DrawAtF(const FPoint& p);
    virtual void DrawRectF(float x, float y, float w, float h, const FRect& uv);
    virtual void DrawRectUVRect(const IRect& r, const FRect& uv);
    virtual void DrawRectUV(const IRect& r, float u1, float u2, float v1, float v2);
    virtual void DrawTurned(const IPoint& p, int turns);
    // The whole device texture (padding included) stretched over size moved to p.
    virtual void DrawSized(const IPoint& p, const IRect& size);
    virtual void DrawAtPoint(const IPoint& p);
    virtual void Draw(int x, int y);
    // The bottom-left fraction (fx, fy) of the picture at its normal scale.
    virtual void DrawPartF(const FPoint& p, float fx, float fy);
    virtual void DrawPart(const IPoint& p, float fx, float fy);

    // Logical pixels, origin bottom-left. Outside the picture is transparent; inside, the hit mask
    // answers when one is enabled, else everything is opaque.
    virtual bool isTransparentAt(int x, int y);

    virtual void setCompress(bool value);
    virtual void setPixelType(int type);

    // Reads a texture element of a resource description ("path", "filter", "alphaLimit",
    // "mipmaps", "compress", "pixelType", "prescale", "prescale_x", "prescale_y", "width",
    // "height") and measures the picture.
    void ReadDescription(const TiXmlElement* element);
    void ReadDescription(const rapidxml::xml_node<char>* element);

    IRect getBitmapRect() const { return IRect(0, 0, width, height); }
    IRect getTextureRect() const { return IRect(0, 0, allocWidth, allocHeight); }
    void setFilter(int bilinear);
    void setAddressMode(int mode);
    int getAddressMode() const { return addressMode; }
    // Dynamic textures are re-created by the device after a reset; their owners refill them.
    void setDynamic(bool value);
    bool needsUpload() const { return !(deviceTexture != nullptr && uploaded); }
    // Copies the scratch pixels into the existing device texture.
    void refresh();
    // Load of the stored path and Upload (freeing the pixel copy) as one step under the scratch
    // lock: the reload of a group and the device's upload on first bind.
    void loadAndUpload();
    bool hitTest(int x, int y) { return !isTransparentAt(x, y); }
    bool hitTest(const IPoint& p) { return hitTest(p.x, p.y); }

    // --- Fields
    std::string id;
    std::string group;
    std::string path;
    bool boundOnce = false;     // set by the device on a stage-0 bind
    bool bound = false;         // the device's marker of the texture bound at stage 0
    bool uploaded = false;
    // The last load found no picture at the path. A bind then does not search the disk again
    // (a missing background would be looked for, and logged, on every frame); an explicit load
    // (a group upload) still does.
    bool pictureMissing = false;
    DeviceTexture* deviceTexture = nullptr;   // made by the device's upload
    int deviceBytes = 0;        // extra device memory (a combined texture's alpha texture)
    // 1 bilinear, 0 nearest. Atomic: a lookup on the loader thread may ask for bilinear while the
    // main thread draws the texture.
    std::atomic<int> filter {1};
    std::atomic<bool> filterSet {true};
    int addressMode = 1;        // 1 clamp, anything else wrap
    bool addressModeSet = true;
    int colourOp = 1;           // mode-0 combiner: 1 texture × vertex colour, else texture + vertex colour
    int allocWidth = 0;
    int allocHeight = 0;
    int width = 0;
    int height = 0;
    float uScale = 1.0f;        // width / allocWidth, before prescale
    float vScale = 1.0f;
    bool uvScaled = false;      // once set never cleared
    bool dynamic = false;
    bool compress = false;
    int mipLevels = 1;
    int pixelType = 0;
    int widthOverride = 0;
    int heightOverride = 0;
    float prescaleX = 1.0f;
    float prescaleY = 1.0f;
    bool hitMaskEnabled = false;
    int alphaLimit = 1;
    ImageBuffer image;

protected:
    // Size computation shared by the loaders. imageWidth × imageHeight is the picture's size,
    // allocW × allocH the device texture's.
    void setLogicalSize(int imageWidth, int imageHeight);
    void setAllocationAndScales(int allocW, int allocH);
    // The hit mask of a freshly decoded picture (alphamap file, else built from its alpha).
    void loadOrBuildHitMask(ImageBuffer& target, const std::string& picturePath, bool compressed);
    // Position of a quarter-turned draw so that the used part of the padded texture lands on p.
    void turnedOrigin(float& x, float& y, int turns) const;

private:
    void loadPicture(const std::string& path);
    template <class Node>
    void readDescription(const Node* element);
};

} // namespace Render
