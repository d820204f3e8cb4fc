/*
 * Turns an atlas picture and an XML description into frame textures. Both creators first obtain
 * the atlas, owned by the sheet or held by the resource manager, and then call ReadDescription,
 * which fills the frames map and gives framesByIndex one empty slot per frame. Lookups read that
 * map: by name they build a new texture for the caller, by index they build one on first request
 * and keep it.
 */
#include "Render/Sheet.h"

#include "Core/Resources/ResourceFactory.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/StringUtils.h"
#include "Render/Images/ImageScratch.h"
#include "Render/PartialTexture.h"
#include "Render/Images/PixelType.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <cstring>

namespace Render {

namespace {

// Folds ASCII letters alone, whatever the C locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
unsigned char foldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Every measure of a frame lies between 0 and the largest coordinate, or the frame is refused:
// the hit test and the drawing add and scale them as ints.
bool frameInRange(const std::string& what, const SheetFrame& f)
{
    for (const int value : {f.x, f.y, f.width, f.height, f.innerX, f.innerY, f.frameWidth, f.frameHeight})
        if (!Core::checkRange(what, value, 0, Core::kLargestCoordinate))
            return false;
    return true;
}

} // namespace

// Names that differ only in case are one key: "Run" and "run" compare as neither less than the
// other.
bool FrameNameLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = foldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = foldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // When the common part is equal the shorter name comes first, "run" before "run1"; equal
    // lengths give false, as std::map needs for equivalent keys.
    return a.size() < b.size();
}

Sheet::~Sheet()
{
    // Frame textures go before the atlas they were made with. Slots never asked for are null,
    // which delete accepts; textures from getFrameTexture are not in this list, so their callers
    // delete them.
    for (PartialTexture* frame : framesByIndex)
        delete frame;
    if (ownsAtlas)
        delete atlas;
}

Sheet* Sheet::Create(Element* element, const std::string& defaultGroup)
{
    if (!Xml::hasAttribute(element, "path") || !Xml::hasAttribute(element, "xml"))
        return nullptr;
    const std::string group = Xml::getStringAttribute(element, "group", defaultGroup);
    const bool upload = Xml::getBoolAttribute(element, "upload", true);
    const bool compress = Xml::getBoolAttribute(element, "compress", false);
    const bool biteMask = Xml::getBoolAttribute(element, "biteMask", false);
    const int pixelType = Xml::hasAttribute(element, "pixelType")
                              ? ParsePixelType(Xml::getStringAttribute(element, "pixelType").c_str())
                              : 0;

    auto* sheet = new Sheet();
    sheet->texturePath = Xml::getStringAttribute(element, "path");
    sheet->id = Xml::getStringAttribute(element, "id");
    // Since upload defaults to true, the manager's path needs both upload="false" and a non-empty
    // group.
    if (upload || group.empty())
        sheet->makeImmediateAtlas(group, compress, biteMask, pixelType);
    else
        sheet->declareAtlas(group, compress, biteMask, pixelType);
    sheet->ReadDescription(Xml::getStringAttribute(element, "xml"));
    // The sheet is returned even if the atlas came out null or the description gave no frames; a
    // null result means a missing attribute only.
    return sheet;
}

Sheet* Sheet::CreateFromFiles(const std::string& xmlPath, const std::string& texturePath, const std::string& group,
                              bool compress, bool biteMask, int pixelType)
{
    auto* sheet = new Sheet();
    sheet->texturePath = texturePath;
    if (group.empty())
        sheet->makeImmediateAtlas(std::string(), compress, biteMask, pixelType);
    else
        sheet->declareAtlas(group, compress, biteMask, pixelType);
    sheet->ReadDescription(xmlPath);
    return sheet;
}

// Loaded and uploaded now, kept on the device for the whole run, outside the manager's tables.
void Sheet::makeImmediateAtlas(const std::string& group, bool compress, bool biteMask, int pixelType)
{
    ResourceFactory& factory = currentResourceFactory();
    atlas = factory.CreateTexture(texturePath);
    if (atlas == nullptr)
        return;
    ownsAtlas = true;
    atlas->hitMaskEnabled = biteMask;
    atlas->setPixelType(pixelType);
    atlas->setCompress(compress);
    atlas->id = texturePath;
    atlas->group = group;
    // The settings above are in place before the reload, which is given only the texture. The lock
    // object lives to the end of the function, so it spans the reload.
    ImageScratchLock lock = lockImageScratch();
    factory.ReloadTexture(atlas);
}

// Measured now, loaded when its group is uploaded.
void Sheet::declareAtlas(const std::string& group, bool compress, bool biteMask, int pixelType)
{
    Core::ResourceManagerImpl& manager = Core::ResourceManagerImpl::instance();
    manager.addTexture(texturePath, texturePath, group, false, biteMask);
    atlas = manager.getTexture(texturePath, true);
    if (atlas == nullptr)
        return;
    atlas->setPixelType(pixelType);
    atlas->setCompress(compress);
    atlas->LoadInfo(texturePath);
}

void Sheet::ReadDescription(const std::string& xmlPath)
{
    // Both creators call this once, on a new sheet. The sizes start again from 0, while frames
    // already in the map stay.
    atlasWidth = atlasHeight = 0;
    Xml::ReadOnlyDocument document;
    Xml::RapidNode* root = document.load(xmlPath) ? document.root() : nullptr;
    if (root != nullptr && std::strcmp(root->name(), "Frames") == 0) {
        const int defaultWidth = Xml::getIntAttribute(root, "frameWidth", 0);
        const int defaultHeight = Xml::getIntAttribute(root, "frameHeight", 0);
        atlasWidth = Xml::getIntAttribute(root, "atlasWidth", 0);
        atlasHeight = Xml::getIntAttribute(root, "atlasHeight", 0);
        // A declared atlas size rescales every measure (0: none); out of range it is ignored.
        if (!Core::checkRange(xmlPath + " atlasWidth", atlasWidth, 0, Core::kLargestPictureSide))
            atlasWidth = 0;
        if (!Core::checkRange(xmlPath + " atlasHeight", atlasHeight, 0, Core::kLargestPictureSide))
            atlasHeight = 0;
        for (Xml::RapidNode* node = root->first_node("frame"); node != nullptr; node = node->next_sibling("frame")) {
            // A missing measure reads as 0: the frame then simply has no stored region.
            SheetFrame frame;
            frame.x = Xml::getIntAttribute(node, "x");
            frame.y = Xml::getIntAttribute(node, "y");
            frame.width = Xml::getIntAttribute(node, "width");
            frame.height = Xml::getIntAttribute(node, "height");
            frame.innerX = Xml::getIntAttribute(node, "innerX");
            frame.innerY = Xml::getIntAttribute(node, "innerY");
            frame.frameWidth = Xml::getIntAttribute(node, "frameWidth", defaultWidth);
            frame.frameHeight = Xml::getIntAttribute(node, "frameHeight", defaultHeight);
            // An unnamed frame takes the count of frames kept so far: after two it is "2". A
            // refused frame or a repeated name does not raise the count.
            const std::string name = Xml::hasAttribute(node, "path")
                                         ? removeExtension(Xml::getStringAttribute(node, "path"))
                                         : intToString(static_cast<int>(frames.size()));
            // A repeated name, in whatever case, replaces the earlier measures and leaves one
            // entry, so the last such frame in the file wins.
            if (!name.empty() && frameInRange(xmlPath + " frame " + name, frame))
                frames[name] = frame;
        }
    }
    framesByIndex.resize(frames.size(), nullptr);
}

bool Sheet::hasFrame(const std::string& name) const
{
    return frames.find(name) != frames.end();
}

PartialTexture* Sheet::getFrameTexture(const std::string& name) const
{
    const auto found = frames.find(name);
    if (found == frames.end())
        return nullptr;
    const SheetFrame& f = found->second;
    auto* texture = new PartialTexture(atlas, f.x, f.y, f.width, f.height, f.innerX, f.innerY, f.frameWidth,
                                       f.frameHeight, atlasWidth, atlasHeight);
    texture->path = name;
    return texture;
}

PartialTexture* Sheet::getFrameByIndex(unsigned n)
{
    if (n >= framesByIndex.size())
        return nullptr;
    if (framesByIndex[n] == nullptr) {
        // The index follows name order, not file order, and names compare as text: with unnamed
        // frames "0" to "10", index 2 is "10" and index 3 is "2". The walk is linear but is not
        // repeated once the slot is filled.
        auto it = frames.begin();
        for (unsigned i = 0; i < n && it != frames.end(); ++i)
            ++it;
        if (it == frames.end())
            return nullptr;
        const SheetFrame& f = it->second;
        // Zero atlas sizes mean no rescaling here, unlike getFrameTexture, which passes the
        // declared ones.
        framesByIndex[n] = new PartialTexture(atlas, f.x, f.y, f.width, f.height, f.innerX, f.innerY, f.frameWidth,
                                              f.frameHeight, 0, 0);
    }
    return framesByIndex[n];
}

} // namespace Render
