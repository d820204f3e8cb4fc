/*
 * Reads the water's settings from XML and draws them as three scrolling layers of one picture.
 * Loading fills a separate object and replaces the live one only when everything was found, so a
 * failed load leaves the surface as it was. Update advances the time from which Draw works out
 * each layer's offset; without a texture Draw does nothing. Draw changes matrices, blending and
 * colour on the shared render device and has to put them back before it returns.
 */
#include "Estate/WaterSurface.h"

#include <cstdio>

#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/TinyXml.h"
#include "math/FRect.h"

namespace {

// The texture address mode that repeats the picture (1 clamps).
constexpr int kWaterWrapAddressing = 0;

// A required float attribute ("%f"); false when absent or not a number.
bool requiredWaterFloat(const TiXmlElement& element, const char* name, float& out, std::string& problem)
{
    const char* text = element.Attribute(name);
    // sscanf stops at the first character that does not fit, so "1.5x" is accepted as 1.5.
    if (!text || std::sscanf(text, "%f", &out) != 1) {
        problem = std::string("no number \"") + name + "\"";
        return false;
    }
    return true;
}

// Reads a child element with two whole-number attributes; `out` is written only when both are
// there.
bool requiredWaterPoint(const TiXmlElement& water, const char* name, IPoint& out, std::string& problem)
{
    const TiXmlElement* point = water.FirstChildElement(name);
    int px = 0;
    int py = 0;
    if (!point || point->QueryIntAttribute("x", &px) != TIXML_SUCCESS ||
        point->QueryIntAttribute("y", &py) != TIXML_SUCCESS) {
        problem = std::string("no \"") + name + "\" with \"x\" and \"y\"";
        return false;
    }
    out = IPoint(px, py);
    return true;
}

// A missing part counts as 255, and others are clamped before the cast, which would otherwise
// wrap: 300 gives 255, not 44, and -5 gives 0.
unsigned char waterColourPart(const TiXmlElement& colour, const char* name)
{
    int part = 255;
    colour.QueryIntAttribute(name, &part);
    return static_cast<unsigned char>(part < 0 ? 0 : part > 255 ? 255 : part);
}

} // namespace

bool WaterSurface::Load()
{
    Xml::TiXmlDocument document;
    // Stands when LoadFile fails, because LoadFrom is then not called; otherwise LoadFrom
    // overwrites it with its own reason.
    std::string problem = "it could not be read";
    if (document.LoadFile(kSettingsFile) && LoadFrom(document.RootElement(), problem))
        return true;
    logOnce(std::string("Pond water: \"") + kSettingsFile + "\" is incomplete (" + problem + "); the pond shows nothing");
    return false;
}

bool WaterSurface::LoadFrom(const TiXmlElement* root, std::string& problem)
{
    const TiXmlElement* water = root ? root->FirstChildElement("Water") : nullptr;
    if (!water) {
        problem = "no \"Water\" element";
        return false;
    }
    // Collects the values apart from the live object. Its time starts at 0, so a successful load
    // also restarts the scrolling, and the speed read here replaces one given to SetSpeed.
    WaterSurface read;
    const char* textureId = water->Attribute("tex");
    const TiXmlElement* colour = water->FirstChildElement("Color");
    int alphaByte = 0;
    if (!textureId) {
        problem = "no \"tex\"";
        return false;
    }
    if (!colour) {
        problem = "no \"Color\"";
        return false;
    }
    const char* alphaText = water->Attribute("Alpha");
    if (!alphaText || std::sscanf(alphaText, "%d", &alphaByte) != 1) {
        problem = "no number \"Alpha\"";
        return false;
    }
    // The chain stops at the first failure, so `problem` names the first value missing in this
    // order.
    if (!requiredWaterFloat(*water, "sX1", read.sX1, problem) || !requiredWaterFloat(*water, "sY1", read.sY1, problem) ||
        !requiredWaterFloat(*water, "sX2", read.sX2, problem) || !requiredWaterFloat(*water, "sY2", read.sY2, problem) ||
        !requiredWaterFloat(*water, "sX3", read.sX3, problem) || !requiredWaterFloat(*water, "sY3", read.sY3, problem) ||
        !requiredWaterFloat(*water, "Scale", read.scale, problem) ||
        !requiredWaterFloat(*water, "Speed", read.speed, problem) ||
        !requiredWaterPoint(*water, "Point1", read.point1, problem) ||
        !requiredWaterPoint(*water, "Point2", read.point2, problem) ||
        !requiredWaterPoint(*water, "Point3", read.point3, problem) ||
        !requiredWaterPoint(*water, "Point4", read.point4, problem))
        return false;
    read.color = Color(waterColourPart(*colour, "r"), waterColourPart(*colour, "g"), waterColourPart(*colour, "b"),
                       static_cast<unsigned char>(alphaByte));
    read.texture = getSceneTexture(textureId);
    if (!read.texture) {
        problem = std::string("no picture \"") + textureId + "\"";
        return false;
    }
    // Both settings go onto the texture object itself, which this class does not own. Wrapping is
    // needed because the offsets grow with time and leave the 0 to 1 range.
    read.texture->setFilter(1);
    read.texture->setAddressMode(kWaterWrapAddressing);
    *this = read;
    return true;
}

void WaterSurface::Draw(const FPoint& position)
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    // Stays in force for all three layers and is closed by EndColor at the end.
    Render::BeginColor(color);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    // Saved while the world matrix is selected, so the move to the scene position can be undone.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    // From here on the matrix calls act on texture coordinates: the quad stands still while the
    // picture slides over it.
    Render::device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    Render::device->MapBoundTextureUVRect(uv);
    const math::Vector3 corners[4] = {math::Vector3(static_cast<float>(point1.x), static_cast<float>(point1.y), 0.0f),
                                      math::Vector3(static_cast<float>(point2.x), static_cast<float>(point2.y), 0.0f),
                                      math::Vector3(static_cast<float>(point3.x), static_cast<float>(point3.y), 0.0f),
                                      math::Vector3(static_cast<float>(point4.x), static_cast<float>(point4.y), 0.0f)};
    // The fixed parts keep the layers from lying on top of each other at time 0. With sX1 = 0.1
    // and time = 2 the first layer's x offset is 0.1 * 2 + 0.7 = 0.9.
    const FPoint offsets[3] = {FPoint(sX1 * time + 0.7f, sY1 * time + 3.5f), FPoint(sX2 * time + 2.6f, sY2 * time + 1.0f),
                               FPoint(sX3 * time, sY3 * time)};
    for (const FPoint& offset : offsets) {
        // Each layer starts from the same matrix; without the push and pop the offsets and scales
        // would pile up from layer to layer.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(offset.x, offset.y, 0.0f));
        Render::device->ScaleUniform(scale);
        Render::DrawQuad(corners[0], corners[1], corners[2], corners[3], uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
        Render::device->PopMatrix();
    }
    // Still in texture mode: clears the texture matrix for whatever is drawn next.
    Render::device->LoadIdentity();
    // The mode has to be switched back before the pop below, which belongs to the push made on the
    // world matrix.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
    Render::EndColor();
}
