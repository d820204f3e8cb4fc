/*
 * Draws a layer rectangle from a shared texture resource, from a picture file or in plain colour.
 * The constructor settles which kind it is; Upload and Release then bring the pixels in and out,
 * and the uploaded flag turns a repeated call into a no-op. Resources are handled by their whole
 * group, while a file's texture is created here and deleted by the destructor. The centre x, y
 * comes from the picture's size, so a file texture gets it only in Upload.
 */
#include "Anim/Layered/LoTexture.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/InputLimits.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/Images/ImageScratch.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace {

// A size from the file, or 0 when it is out of range (logged).
float readSize(const TiXmlElement* element, const char* attribute)
{
    const float value = Xml::getFloatAttribute(element, attribute, 0.0f);
    const float largest = float(Core::kLargestCoordinate);
    return Core::checkRange(std::string("Layer texture ") + attribute, value, -largest, largest) ? value : 0.0f;
}

} // namespace

LoTexture::LoTexture(const TiXmlElement* element)
{
    width = readSize(element, "width");
    height = readSize(element, "height");
    if (!Xml::hasAttribute(element, "texture")) {
        // The rectangle is drawn around x, y, so half the size puts its corner at the origin: 40
        // by 20 gives the centre (20, 10).
        x = width / 2.0f;
        y = height / 2.0f;
        return;
    }
    hasTexture = true;
    const std::string source = Xml::getStringAttribute(element, "texture");
    if (!source.empty() && source[0] == '#') {
        // Set before the lookup and kept even if that finds nothing, so Upload never takes a
        // resource name for a file path.
        isResource = true;
        texture = Core::ResourceManagerImpl::instance().getTexture(source, true);
        if (texture) {
            const IRect drawn = texture->getBitmapRect();
            x = drawn.width / 2.0f;
            y = drawn.height / 2.0f;
        }
    } else {
        path = source;
    }
}

LoTexture::~LoTexture()
{
    if (!isResource && texture) {
        // The device can be gone by the time the object dies; the texture is then deleted without
        // being released first.
        if (Render::device)
            texture->Release();
        delete texture;
    }
}

void LoTexture::Upload()
{
    if (uploaded)
        return;
    uploaded = true;
    if (!hasTexture)
        return;
    if (isResource) {
        if (texture)
            Core::ResourceManagerImpl::instance().UploadResourceGroup(texture->group);
        return;
    }
    // The picture is decoded into the shared scratch area: load and upload as one step.
    Render::ImageScratchLock lock = Render::lockImageScratch();
    // Release keeps the Texture object of a file, so a later Upload loads into the same one and
    // pointers from getTexture stay good.
    if (texture)
        texture->Load(path);
    else
        texture = new Render::Texture(path);
    texture->Upload(true);
    const IRect drawn = texture->getBitmapRect();
    // Done on each upload that follows a Release, replacing whatever x and y held.
    x = drawn.width / 2.0f;
    y = drawn.height / 2.0f;
}

void LoTexture::Release()
{
    if (!uploaded)
        return;
    uploaded = false;
    if (!hasTexture || !texture)
        return;
    if (isResource)
        Core::ResourceManagerImpl::instance().ReleaseResourceGroup(texture->group);
    else
        texture->Release();
}

void LoTexture::Command(const std::string& command)
{
    if (command == "WrapH")
        wrapH = true;
    else if (command == "WrapV")
        wrapV = true;
    else if (command == "Additive")
        additive = true;
    else if (command == "Alpha")
        additive = false;
}

void LoTexture::Draw()
{
    if (additive)
        Render::device->SetBlendMode(Render::BLEND_ADD);
    if (texture)
        drawTextured();
    else
        drawPlain();
    // The blend mode is device state and would otherwise carry over to whatever is drawn next.
    if (additive)
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

// The whole device texture at its allocated size, placed so that the picture's own part is
// centred on the rotation centre (mirrored about it when wrapped).
void LoTexture::drawTextured()
{
    texture->Bind(0, 0);
    const IRect allocated = texture->getTextureRect();
    const IRect drawn = texture->getBitmapRect();
    // Example at scale 1: a 100 wide picture in a 128 wide texture gives sizeX 128 and offsetX
    // 100, so the rectangle runs from -50 to 78 and the picture fills -50 to 50. Wrapped, it runs
    // from 50 to -78 and the picture is mirrored in place. With rotX 10 the start is -60, which
    // the translation by 10 makes up for, so an unturned picture stays where it was and only the
    // turning point moves.
    float sizeX = allocated.width * scale * scaleX;
    float sizeY = allocated.height * scale * scaleY;
    float offsetX = (drawn.width + 2.0f * rotX) * scale * scaleX;
    float offsetY = (drawn.height + 2.0f * rotY) * scale * scaleY;
    if (wrapH) {
        sizeX = -sizeX;
        offsetX = -offsetX;
    }
    if (wrapV) {
        sizeY = -sizeY;
        offsetY = -offsetY;
    }
    Render::BeginColor(color);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::DrawRectF(-offsetX / 2.0f, -offsetY / 2.0f, sizeX, sizeY);
    Render::device->PopMatrix();
    Render::EndColor();
}

void LoTexture::drawPlain()
{
    // Texturing is switched off for this rectangle alone; drawTextured relies on finding it
    // enabled.
    Render::device->EnableTexturing(false);
    Render::BeginColor(color);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::DrawRectF(-width / 2.0f, -height / 2.0f, width, height);
    Render::device->PopMatrix();
    Render::EndColor();
    Render::device->EnableTexturing(true);
}
