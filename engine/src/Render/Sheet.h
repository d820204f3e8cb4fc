#pragma once
// A sprite sheet: one atlas picture holding many frames, and the description of where each frame
// lies. Frames may be trimmed: the atlas keeps only a frame's non-empty region, with its place in
// the full frame, and the frame textures (PartialTexture) draw and hit-test as if the whole frame
// were there.
//
// Description file: root "Frames" with optional "frameWidth", "frameHeight" (defaults of every
// frame), "atlasWidth", "atlasHeight" (the atlas size the measures were written for); one "frame"
// child per frame with "x", "y", "width", "height" (the region in the atlas, y from the top),
// "innerX", "innerY" (the region in the full frame, y from the top), optional "frameWidth",
// "frameHeight" and "path" (the frame's name, extension dropped; frames without one are named by
// their number: "0", "1", ...).
//
// Sheets are made while resource descriptions are read (loader thread, resource manager's lock)
// and live for the rest of the run. Frame lookups happen on the main thread.
#include <map>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {

class Texture;
class PartialTexture;

struct SheetFrame
{
    int x = 0;             // stored region in the atlas, y from the atlas's top
    int y = 0;
    int width = 0;
    int height = 0;
    int innerX = 0;        // stored region inside the full frame, y from the frame's top
    int innerY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

// Frame names compare case-insensitively: A to Z fold to a to z, then unsigned bytes.
struct FrameNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class Sheet
{
public:
    using Element = rapidxml::xml_node<char>;

    Sheet() = default;
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // From a "sheet" element: "path" (atlas picture) and "xml" (description) required, "group"
    // (defaultGroup when absent), "upload" (default true), "compress", "biteMask" (atlas hit mask),
    // "id", "pixelType". Null when "path" or "xml" is missing. With upload true or no group the
    // atlas is loaded and uploaded at once and belongs to the sheet; otherwise it is declared to the
    // resource manager in that group and loaded with it.
    static Sheet* Create(Element* element, const std::string& defaultGroup);
    // The same from two paths; an empty group gives the immediate atlas.
    static Sheet* CreateFromFiles(const std::string& xmlPath, const std::string& texturePath, const std::string& group,
                                  bool compress, bool biteMask, int pixelType);

    // Fills the frames from a description file (disk). A missing file or another root element
    // gives a sheet without frames.
    void ReadDescription(const std::string& xmlPath);

    bool hasFrame(const std::string& name) const;
    // A new frame texture (the caller owns it), rescaled when the atlas picture is not the declared
    // size; null for an unknown name.
    PartialTexture* getFrameTexture(const std::string& name) const;
    // The n-th frame in name order, made once and kept by the sheet, with the measures as written;
    // null when n is out of range.
    PartialTexture* getFrameByIndex(unsigned n);
    unsigned getFrameCount() const { return static_cast<unsigned>(frames.size()); }

    std::vector<PartialTexture*> framesByIndex;
    std::map<std::string, SheetFrame, FrameNameLess> frames;
    Texture* atlas = nullptr;
    std::string texturePath;
    std::string id;
    int atlasWidth = 0;    // 0 when the description does not declare it
    int atlasHeight = 0;

private:
    void makeImmediateAtlas(const std::string& group, bool compress, bool biteMask, int pixelType);
    void declareAtlas(const std::string& group, bool compress, bool biteMask, int pixelType);

    bool ownsAtlas = false;
};

} // namespace Render
