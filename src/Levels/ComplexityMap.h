#pragma once
// The complexity map of a hidden-object level: for each picture of the level file how hard it is
// to find (0.1 to 1) and a few points inside its picture where sparkles may appear. Computed from
// the level file alone: the play area is scanned point by point, each point belongs to the first
// picture (file order) that is opaque there, and an object's visible share is combined with its
// size. Pickups (own "type" "ShowHint", "TermoHint", "PhotoHint", "Coin") hide nothing.
//
// Pictures are decoded on the CPU (no device texture) and freed with the map. The level screen
// writes maps for "needComplex" levels in DevMode; tools/complexmaker writes the shipped ones.
#include "math/IPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

class ComplexityMap
{
public:
    static constexpr int kAlphaLimit = 64;
    // The scan covers field points kScanLeft <= x < kScanRight, 0 <= y < kScanHeight.
    static constexpr int kScanLeft = 157;
    static constexpr int kScanRight = 800 - 157;
    static constexpr int kScanHeight = 600;

    struct Picture
    {
        std::string objectId;
        std::string textureId;
        int x = 0;
        int y = 0;
        float xZoom = 1.0f;
        float yZoom = 1.0f;
        float angle = 0.0f;
        bool pickup = false;
        int opaqueCount = 0;
        int visibleCount = 0;
        std::vector<IPoint> visiblePoints;
        float complexity = 0.1f;
        Render::Texture* texture = nullptr;
        float cosine = 1.0f; // of the turn back into the picture (-angle)
        float sine = 0.0f;
    };

    ComplexityMap();
    ~ComplexityMap();
    ComplexityMap(const ComplexityMap&) = delete;
    ComplexityMap& operator=(const ComplexityMap&) = delete;

    // The complexity file of a level file: "levels/NAME.xml" -> "levels/complex/NAME_complex.xml"
    // (the path less its last four characters, "_complex.xml", and from its first "/" on, behind
    // "levels/complex").
    static std::string FileName(const std::string& levelPath);

    // Reads the level file (levelFile: where to read it; texture paths are data paths) and
    // computes the map. An unreadable level gives no pictures and false. boundingBoxes skips a
    // picture whose turned and zoomed box misses the point (same answer, fewer tests).
    bool Build(const std::string& levelFile, bool boundingBoxes = true);
    // The file's text: "root", a "picture" ("complex", "name") per picture, up to 15 "PointInTex"
    // each, drawn at random from the visible points. No XML declaration.
    std::string ToXml() const;

    const std::vector<Picture>& getPictures() const { return pictures; }

    // The complexity of a picture from its counts and drawn size.
    static float Complexity(int visibleCount, int opaqueCount, int width, int height, float xZoom, float yZoom);
    // How many sparkle points a picture of that opaque count writes.
    static int SamplePointCount(int opaqueCount);

private:
    struct Box
    {
        int left, bottom, right, top;
    };
    void loadTextures(rapidxml::xml_node<char>* levelRoot);
    void readPictures(rapidxml::xml_node<char>* levelRoot);
    void countOpaque(Picture& picture) const;
    void scan(bool boundingBoxes);
    // The texture point the field point (x, y) shows of the picture; false when it shows none.
    static bool texturePoint(const Picture& picture, int x, int y, IPoint& point);
    static Box boxOf(const Picture& picture);

    std::vector<std::unique_ptr<Render::Texture>> textures;
    std::vector<std::pair<std::string, Render::Texture*>> textureIds;
    std::vector<Picture> pictures;
};
