/*
 * Scores how much of each picture in a level file stays visible and collects the points that show
 * it. Build loads the textures, reads the pictures, counts their opaque pixels, scans the play
 * area and then combines the counts into a score. The scan maps field points back into the
 * pictures in file order, so the earlier picture lies in front. ToXml writes the finished map.
 */
#include "Levels/ComplexityMap.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelFileNodes.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kContrastFactor = 0.6f; // nothing measures contrast: every picture gets the low factor
// Texture points this far out are no point of any picture (and stay clear of int overflow).
constexpr float kFarAway = 1.0e8f;

bool isPickupType(const std::string& type)
{
    return type == "ShowHint" || type == "TermoHint" || type == "PhotoHint" || type == "Coin";
}

// The steps at the edges: 1499 gives 0.4, 1500 gives 0.7, 5000 and 10000 give 1, and 10001 gives
// 2.6.
float sizeFactor(int size)
{
    if (size < 1500)
        return 0.4f;
    if (size < 5000)
        return 0.7f;
    if (size <= 10000)
        return 1.0f;
    return 2.6f;
}

int drawnWidth(const ComplexityMap::Picture& p)
{
    return p.texture ? p.texture->getBitmapRect().width : 0;
}

int drawnHeight(const ComplexityMap::Picture& p)
{
    return p.texture ? p.texture->getBitmapRect().height : 0;
}

} // namespace

// Defined here, where Render::Texture is a complete type; the header merely declares it, and
// unique_ptr cannot delete an incomplete type.
ComplexityMap::ComplexityMap() = default;
ComplexityMap::~ComplexityMap() = default;

// Backslashes become slashes first, so the search finds either kind. "levels/a/b.xml" gives
// "levels/complex/a/b_complex.xml", a bare "b.xml" gives "levels/complex/b_complex.xml", and a
// path under four characters gives an empty name.
std::string ComplexityMap::FileName(const std::string& levelPath)
{
    if (levelPath.size() < 4)
        return std::string();
    std::string name = levelPath.substr(0, levelPath.size() - 4) + "_complex.xml";
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::size_t slash = name.find('/');
    return "levels/complex" + (slash == std::string::npos ? "/" + name : name.substr(slash));
}

float ComplexityMap::Complexity(int visibleCount, int opaqueCount, int width, int height, float xZoom, float yZoom)
{
    // An opaqueCount of zero or less gives share 0 and so avoids the division. A 100 by 60 picture
    // at zoom 1 has size 6000; half visible it scores 1 * 0.6 * 0.5 = 0.3. A 200 by 100 one
    // reaches 1.56 when fully visible and is cut to 1, and one with nothing visible gets 0.1.
    const float share = opaqueCount < 0.01f ? 0.0f : static_cast<float>(visibleCount) / static_cast<float>(opaqueCount);
    // Zooms come from the level file: the drawn sides clamp and their product saturates.
    const int size = math::saturatingMul(math::toIntClamped(static_cast<float>(width) * xZoom),
                                         math::toIntClamped(static_cast<float>(height) * yZoom));
    const float complexity = sizeFactor(size) * kContrastFactor * share;
    if (complexity > 1.0f)
        return 1.0f;
    return complexity < 0.01f ? 0.1f : complexity;
}

int ComplexityMap::SamplePointCount(int opaqueCount)
{
    if (opaqueCount <= 9999)
        return 5;
    return opaqueCount < 15000 ? 10 : 15;
}

bool ComplexityMap::Build(const std::string& levelFile, bool boundingBoxes)
{
    // The pictures and textureIds hold plain pointers to what textures owns, so they are emptied
    // before it.
    pictures.clear();
    textureIds.clear();
    textures.clear();
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(levelFile) ? document.root() : nullptr;
    if (!root)
        return false;
    // Textures come first because readPictures resolves each textureId against the loaded ones.
    loadTextures(root);
    readPictures(root);
    for (Picture& picture : pictures)
        countOpaque(picture);
    scan(boundingBoxes);
    for (Picture& p : pictures)
        p.complexity = Complexity(p.visibleCount, p.opaqueCount, drawnWidth(p), drawnHeight(p), p.xZoom, p.yZoom);
    return true;
}

void ComplexityMap::loadTextures(rapidxml::xml_node<char>* root)
{
    forEachLevelNode(root, "Resources", "texture2D", [this](rapidxml::xml_node<char>* node) {
        const std::string id = Xml::getStringAttribute(node, "id");
        const std::string path = ISpyField::safeDataPath(Xml::getStringAttribute(node, "path"));
        if (id.empty() || path.empty())
            return;
        auto texture = std::make_unique<Render::Texture>();
        texture->path = path;
        texture->hitMaskEnabled = true;
        texture->alphaLimit = kAlphaLimit;
        texture->Load(path); // decoded here only: the scan needs the hit mask, never a device texture
        // The list keeps a plain pointer to a texture that textures owns; growing that vector
        // moves the unique_ptr, not the texture.
        textureIds.emplace_back(id, texture.get());
        textures.push_back(std::move(texture));
    });
}

void ComplexityMap::readPictures(rapidxml::xml_node<char>* root)
{
    forEachLevelNode(root, "objects", "picture", [this](rapidxml::xml_node<char>* node) {
        Picture p;
        p.objectId = Xml::getStringAttribute(node, "objectId");
        p.textureId = Xml::getStringAttribute(node, "textureId");
        p.x = Xml::getIntAttribute(node, "x", 0);
        p.y = Xml::getIntAttribute(node, "y", 0);
        p.xZoom = Xml::getFloatAttribute(node, "xZoom", 1.0f);
        p.yZoom = Xml::getFloatAttribute(node, "yZoom", 1.0f);
        p.angle = Xml::getFloatAttribute(node, "angle", 0.0f);
        p.pickup = isPickupType(Xml::getStringAttribute(node, "type"));
        // The minus makes this the turn back: an angle of 90 gives cosine 0 and sine -1.
        const float radians = -(p.angle / 180.0f * kPi);
        p.cosine = std::cos(radians);
        p.sine = std::sin(radians);
        for (const auto& [id, texture] : textureIds)
            if (id == p.textureId)
            {
                p.texture = texture;
                break;
            }
        // Without its texture a picture has no pixels: it hides nothing and scores the lowest.
        if (!p.texture)
            logError("ComplexityMap", "No texture " + p.textureId + " for the picture " + p.objectId);
        pictures.push_back(std::move(p));
    });
}

void ComplexityMap::countOpaque(Picture& picture) const
{
    if (!picture.texture)
        return;
    const int w = drawnWidth(picture);
    const int h = drawnHeight(picture);
    long long opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            opaque += picture.texture->isTransparentAt(x, y) ? 0 : 1;
    // Scaling by the zooms turns texture pixels into an estimate of drawn ones, comparable with
    // the field points the scan counts: 1000 opaque pixels at zoom 2 by 2 become 4000.
    picture.opaqueCount = math::toIntClamped(static_cast<float>(opaque) * picture.xZoom * picture.yZoom);
}

// Undoes the drawing: takes the field point relative to the picture's centre, turns it back,
// divides by the zoom and subtracts the corner. For a 40 by 20 picture at (100, 100), zoom 2 and
// angle 0, the centre is (120, 110) and field point (140, 110) gives texture point (30, 10).
// Points beyond the texture's edges go to isTransparentAt too, so the scan relies on it calling
// them transparent.
bool ComplexityMap::texturePoint(const Picture& p, int x, int y, IPoint& point)
{
    if (!p.texture)
        return false;
    const int cx = p.x + drawnWidth(p) / 2;
    const int cy = p.y + drawnHeight(p) / 2;
    const float dx = static_cast<float>(x - cx);
    const float dy = static_cast<float>(y - cy);
    const float tx = static_cast<float>(cx) + (dx * p.cosine - dy * p.sine) / p.xZoom;
    const float ty = static_cast<float>(cy) + (dx * p.sine + dy * p.cosine) / p.yZoom;
    // A zero zoom divides to infinity or NaN: such a picture shows nothing.
    if (!(std::fabs(tx) < kFarAway) || !(std::fabs(ty) < kFarAway))
        return false;
    point = IPoint(static_cast<int>(std::lround(tx)) - p.x, static_cast<int>(std::lround(ty)) - p.y);
    return !p.texture->isTransparentAt(point.x, point.y);
}

ComplexityMap::Box ComplexityMap::boxOf(const Picture& p)
{
    const int w = drawnWidth(p);
    const int h = drawnHeight(p);
    // In the empty box left lies beyond right, so no x passes the test in scan. This agrees with
    // texturePoint, which rejects a picture of zero zoom.
    if (!p.texture || !std::isfinite(p.xZoom * p.yZoom) || p.xZoom == 0.0f || p.yZoom == 0.0f)
        return {1, 1, 0, 0}; // empty
    // The picture's rectangle, a pixel wider on each side for the rounding, turned forward and
    // zoomed about its centre: every field point that can reach a texture pixel lies inside.
    const float cx = static_cast<float>(p.x + w / 2);
    const float cy = static_cast<float>(p.y + h / 2);
    float left = kFarAway, right = -kFarAway, bottom = kFarAway, top = -kFarAway;
    // For a 40 by 20 picture at (100, 100) with zoom 2 and no turn, u is 98 and then 142, fx runs
    // from 76 to 164, and the box from 75 to 165.
    for (const float u : {static_cast<float>(p.x - 2), static_cast<float>(p.x + w + 2)})
        for (const float v : {static_cast<float>(p.y - 2), static_cast<float>(p.y + h + 2)})
        {
            const float zx = (u - cx) * p.xZoom;
            const float zy = (v - cy) * p.yZoom;
            // The inverse of the turn by -angle: cosine stays, sine changes sign.
            const float fx = cx + zx * p.cosine + zy * p.sine;
            const float fy = cy - zx * p.sine + zy * p.cosine;
            left = std::min(left, fx);
            right = std::max(right, fx);
            bottom = std::min(bottom, fy);
            top = std::max(top, fy);
        }
    // Clamping before the cast keeps the value within int, with room for the extra pixel added
    // below.
    const auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -kFarAway, kFarAway)); };
    return {clampInt(std::floor(left)) - 1, clampInt(std::floor(bottom)) - 1, clampInt(std::ceil(right)) + 1,
            clampInt(std::ceil(top)) + 1};
}

void ComplexityMap::scan(bool boundingBoxes)
{
    std::vector<Box> boxes;
    // Without bounding boxes each picture gets one that no scan point misses. A box and its
    // picture share their index.
    for (const Picture& p : pictures)
        boxes.push_back(boundingBoxes ? boxOf(p) : Box {-2147483647, -2147483647, 2147483647, 2147483647});
    for (int x = kScanLeft; x < kScanRight; ++x)
        for (int y = 0; y < kScanHeight; ++y)
            for (std::size_t i = 0; i < pictures.size(); ++i)
            {
                const Box& box = boxes[i];
                if (x < box.left || x > box.right || y < box.bottom || y > box.top)
                    continue;
                Picture& picture = pictures[i];
                IPoint point;
                if (!texturePoint(picture, x, y, point))
                    continue;
                // The point counts for this picture. After a pickup the search goes on, so a coin
                // listed before a vase leaves the point to both, while a coin listed after the
                // vase gets nothing there.
                ++picture.visibleCount;
                picture.visiblePoints.push_back(point);
                if (!picture.pickup)
                    break; // a pickup never hides what lies behind it
            }
}

std::string ComplexityMap::ToXml() const
{
    TiXmlDocument document;
    auto* root = document.LinkEndChild(new TiXmlElement("root"))->ToElement();
    for (const Picture& p : pictures)
    {
        auto* element = root->LinkEndChild(new TiXmlElement("picture"))->ToElement();
        element->SetAttribute("complex", FloatToString(p.complexity).c_str());
        element->SetAttribute("name", p.objectId.c_str());
        // Shuffling a copy keeps visiblePoints in scan order, and each call may choose other
        // points. A picture with fewer visible points than its quota writes them all.
        std::vector<IPoint> points = p.visiblePoints;
        math::shuffle(points);
        const std::size_t n = std::min(points.size(), static_cast<std::size_t>(SamplePointCount(p.opaqueCount)));
        for (std::size_t i = 0; i < n; ++i)
        {
            auto* point = element->LinkEndChild(new TiXmlElement("PointInTex"))->ToElement();
            point->SetAttribute("x", points[i].x);
            point->SetAttribute("y", points[i].y);
        }
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}
